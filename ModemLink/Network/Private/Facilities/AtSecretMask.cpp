#include "ModemLink/Network/Private/Facilities/AtSecretMask.h"

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

QString const Masked = QStringLiteral("***");

// The command's name, and the first argument that holds a code: every argument
// from there on but the facility-lock command's class is masked.
QRegularExpression const SecretCommand(R"(^(\s*AT(?:(\+CPIN=)|(\^CARDLOCK=)|(\+CLCK=)|(\+CPWD=)))(.*)$)",
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);

// The names of the commands that carry codes, as SecretCommand matches them.
char const* const SecretCommandNames[] = {"+CPIN=", "^CARDLOCK=", "+CLCK=", "+CPWD="};

// A look at the line's start that spares every other command the expression.
bool CanHoldSecret(QString const& line)
{
    int start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    QStringView const command = QStringView(line).mid(start);
    if (!command.startsWith(QLatin1String("AT"), Qt::CaseInsensitive))
        return false;
    for (char const* name : SecretCommandNames)
    {
        if (command.mid(2).startsWith(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int FirstCodeArgument(QRegularExpressionMatch const& match)
{
    if (match.capturedLength(4) > 0)
        return 2;
    if (match.capturedLength(5) > 0)
        return 1;
    return 0;
}

int LastCodeArgument(QRegularExpressionMatch const& match, int count)
{
    return match.capturedLength(4) > 0 ? 2 : count - 1;
}

QString MaskArgument(QString const& argument)
{
    QString const trimmed = argument.trimmed();
    if (trimmed.isEmpty())
        return argument;
    bool const quoted = trimmed.startsWith('"');
    return quoted ? "\"" + Masked + "\"" : Masked;
}

// The arguments of a secret command and which of them are codes.
QStringList SplitArguments(QRegularExpressionMatch const& match, int* first, int* last)
{
    QStringList arguments = match.captured(6).split(',');
    *first = FirstCodeArgument(match);
    *last = LastCodeArgument(match, arguments.size());
    return arguments;
}

} // namespace

QString AtSecretMask::MaskCommand(QString const& line)
{
    if (!CanHoldSecret(line))
        return line;
    QRegularExpressionMatch const match = SecretCommand.match(line);
    if (!match.hasMatch())
        return line;
    int first = 0;
    int last = 0;
    QStringList arguments = SplitArguments(match, &first, &last);
    for (int i = first; i <= last && i < arguments.size(); ++i)
        arguments[i] = MaskArgument(arguments[i]);
    return match.captured(1) + arguments.join(',');
}

void AtSecretMask::SetCommand(QString const& command)
{
    codes_.clear();
    if (!CanHoldSecret(command))
        return;
    QRegularExpressionMatch const match = SecretCommand.match(command);
    if (!match.hasMatch())
        return;
    int first = 0;
    int last = 0;
    QStringList const arguments = SplitArguments(match, &first, &last);
    for (int i = first; i <= last && i < arguments.size(); ++i)
    {
        QString code = arguments[i].trimmed();
        code.remove('"');
        if (!code.isEmpty())
            codes_.append(code);
    }
}

QString AtSecretMask::Mask(QString const& line) const
{
    QString masked = MaskCommand(line);
    for (QString const& code : codes_)
        masked.replace(code, Masked);
    return masked;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
