#include "Basis/System/XmlDeclarationCost.h"

namespace Zorv {
namespace System {

namespace {

QLatin1String const EntityDeclaration("<!ENTITY");
// Digits of a character's number past its leading zeros: Unicode needs at most seven.
int const CharacterReferenceDigits = 7;

bool StartsEntityName(QString const& text, int position)
{
    if (position >= text.size())
        return false;
    QChar const character = text.at(position);
    return character.isLetter() || character == '_' || character == ':';
}

// The five entities every reader knows stand for one character each.
bool IsPredefinedAt(QString const& text, int position)
{
    for (char const* name : {"lt;", "gt;", "amp;", "apos;", "quot;"})
    {
        if (text.midRef(position, static_cast<int>(qstrlen(name))) == QLatin1String(name))
            return true;
    }
    return false;
}

// References to declared general or parameter entities: '&' or '%' before a name.
qint64 EntityReferences(QString const& text)
{
    qint64 references = 0;
    for (int i = 0; i < text.size(); ++i)
    {
        QChar const character = text.at(i);
        references += (character == '%' || character == '&') && StartsEntityName(text, i + 1) &&
                      (character == '%' || !IsPredefinedAt(text, i + 1));
    }
    return references;
}

// Whether an entity's text refers to another entity, itself or through a
// character reference to '&' or '%', which the text holds once declared.
bool RefersToEntities(QStringRef const& value)
{
    QString const text = value.toString();
    if (EntityReferences(text) != 0)
        return true;
    for (int at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), at + 2))
    {
        bool const hex = text.midRef(at + 2, 1) == QLatin1String("x");
        // The readers take any number of leading zeros; past them a character's
        // number and its ';' fit a short look, which keeps the search linear.
        int first = at + 2 + (hex ? 1 : 0);
        while (first < text.size() && text.at(first) == '0')
            ++first;
        QStringRef const digits = text.midRef(first, CharacterReferenceDigits + 1);
        int const end = digits.indexOf(';');
        bool valid = false;
        uint const code = end < 0 ? 0 : digits.left(end).toUInt(&valid, hex ? 16 : 10);
        if (valid && (code == '&' || code == '%'))
            return true;
    }
    return false;
}

// The quoted text of the entity declared at from; null for an external one.
QStringRef DeclaredText(QString const& text, int from)
{
    int i = from + EntityDeclaration.size();
    while (i < text.size() && (text.at(i).isSpace() || text.at(i) == '%'))
        ++i;
    // A name holds no markup: stopping at it keeps each look short of the next declaration.
    while (i < text.size() && !text.at(i).isSpace() && text.at(i) != '"' && text.at(i) != '\'' && text.at(i) != '<' &&
           text.at(i) != '>')
        ++i;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i >= text.size() || (text.at(i) != '"' && text.at(i) != '\''))
        return QStringRef();
    int const end = text.indexOf(text.at(i), i + 1);
    return end < 0 ? text.midRef(i + 1) : text.midRef(i + 1, end - i - 1);
}

// The attributes declared in the attribute list declarations: each one's
// default is a quoted value or '#' REQUIRED or IMPLIED ("#FIXED" and its value
// count twice).
int AttributeDeclarations(QString const& text)
{
    QLatin1String const list("<!ATTLIST");
    int declared = 0;
    // The next list is looked for past the end of this one, which keeps the count linear.
    for (int at = text.indexOf(list), i = 0; at >= 0; at = text.indexOf(list, i))
    {
        for (i = at + list.size(); i < text.size() && text.at(i) != '>'; ++i)
        {
            QChar const character = text.at(i);
            if (character == '#')
                ++declared;
            else if (character == '"' || character == '\'')
            {
                ++declared;
                int const end = text.indexOf(character, i + 1);
                i = end < 0 ? text.size() : end;
            }
        }
        if (declared > XmlDeclarationCost::MaxAttributeDeclarations)
            return declared;
    }
    return declared;
}

} // namespace

QString XmlDeclarationCost::Fault(QString const& text)
{
    int const attributes = AttributeDeclarations(text);
    if (attributes > MaxAttributeDeclarations)
        return "more than " + QString::number(MaxAttributeDeclarations) + " attributes declared";
    // The streaming parser looks at each declared attribute for every tag.
    if (static_cast<qint64>(attributes) * text.count('<') > MaxExpansion)
        return "attributes declared that tags would be checked against more than " + QString::number(MaxExpansion) +
               " times";
    int declarations = 0;
    int longest = 0;
    for (int at = text.indexOf(EntityDeclaration); at >= 0; at = text.indexOf(EntityDeclaration, at + 1))
    {
        if (++declarations > MaxEntities)
            return "more than " + QString::number(MaxEntities) + " entities declared";
        QStringRef const value = DeclaredText(text, at);
        if (RefersToEntities(value))
            return "an entity whose text refers to other entities";
        longest = qMax(longest, value.size());
    }
    if (declarations == 0)
        return QString();
    if (EntityReferences(text) * longest > MaxExpansion)
        return "entity references that add more than " + QString::number(MaxExpansion) + " characters";
    return QString();
}

} // namespace System
} // namespace Zorv
