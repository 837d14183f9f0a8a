#include "TextTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <algorithm>

namespace {

QString const KeepMark = "(keeps English)";

bool DecodeUtf8(QByteArray const& bytes, QString& text)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// "\n" is the only escape: a table cannot hold a raw line feed.
bool DecodeEscapes(QString const& quoted, QString& text, QString& reason)
{
    text.clear();
    for (int i = 0; i < quoted.size(); ++i)
    {
        QChar const c = quoted.at(i);
        if (c == '\\')
        {
            if (i + 1 < quoted.size() && quoted.at(i + 1) == 'n')
            {
                text += '\n';
                ++i;
                continue;
            }
            reason = "a backslash is only allowed in the line feed escape \\n";
            return false;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        {
            reason = QString("control character U+%1 in the text").arg(c.unicode(), 4, 16, QChar('0'));
            return false;
        }
        text += c;
    }
    return true;
}

// A word is a maximal run of letters; one that has both Latin and Cyrillic
// letters is nearly always a look-alike typo ("ЕB" with a Cyrillic Е).
QString FindMixedScriptWord(QString const& text)
{
    QString word;
    bool latin = false;
    bool cyrillic = false;
    for (uint const c : text.toUcs4())
    {
        if (QChar::isLetter(c))
        {
            word += QString::fromUcs4(&c, 1);
            latin = latin || QChar::script(c) == QChar::Script_Latin;
            cyrillic = cyrillic || QChar::script(c) == QChar::Script_Cyrillic;
            continue;
        }
        if (latin && cyrillic)
            return word;
        word.clear();
        latin = cyrillic = false;
    }
    return latin && cyrillic ? word : QString();
}

QSet<QString> Placeholders(QString const& text)
{
    static QRegularExpression const placeholder("%(\\d+|n)");
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

QString Listed(QSet<QString> const& placeholders)
{
    if (placeholders.isEmpty())
        return "none";
    QStringList sorted = placeholders.values();
    sorted.sort();
    return sorted.join(' ');
}

} // namespace

bool TextTable::Read(QString const& path, bool allowKeepMark, QStringList& faults)
{
    path_ = path;
    rows_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        faults << QString("%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    QList<QByteArray> const lines = file.readAll().split('\n');
    bool good = true;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (!ReadRow(lines.at(i), i + 1, allowKeepMark, faults))
            good = false;
    }
    return good;
}

bool TextTable::ReadRow(QByteArray const& bytes, int line, bool allowKeepMark, QStringList& faults)
{
    QString content;
    if (!DecodeUtf8(bytes, content))
    {
        faults << Fault(line, "not valid UTF-8");
        return false;
    }
    if (content.isEmpty() || content.startsWith('#'))
        return true;
    static QRegularExpression const rowShape("^(\\S+) +(.*)$");
    QRegularExpressionMatch const row = rowShape.match(content);
    if (!row.hasMatch())
    {
        faults << Fault(line, "a row is a key, a blank and its text in double quotes");
        return false;
    }
    TextRow text;
    text.key = row.captured(1);
    text.line = line;
    static QRegularExpression const identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!identifier.match(text.key).hasMatch())
    {
        faults << Fault(line, QString("key \"%1\" is not an identifier").arg(text.key));
        return false;
    }
    if (TextRow const* first = Find(text.key))
    {
        faults << Fault(line, QString("duplicate key %1 (first at line %2)").arg(text.key).arg(first->line));
        return false;
    }
    QString const rest = row.captured(2);
    QString reason;
    if (rest == KeepMark)
    {
        text.keepsEnglish = true;
        if (!allowKeepMark)
            reason = "only a translation can keep the English text";
    }
    else if (rest.size() < 2 || !rest.startsWith('"') || !rest.endsWith('"'))
        reason = "the text must stand in double quotes";
    else if (DecodeEscapes(rest.mid(1, rest.size() - 2), text.text, reason))
    {
        QString const word = FindMixedScriptWord(text.text);
        if (!word.isEmpty())
            reason = QString("the word \"%1\" mixes Latin and Cyrillic letters").arg(word);
    }
    if (!reason.isEmpty())
    {
        faults << Fault(line, reason);
        return false;
    }
    rows_ << text;
    return true;
}

TextRow const* TextTable::Find(QString const& key) const
{
    for (TextRow const& row : rows_)
    {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

void TextTable::CheckTranslation(TextTable const& english, TextTable const& translation, QStringList& faults)
{
    CheckTranslation(english, {}, translation, faults);
}

void TextTable::CheckTranslation(TextTable const& english, QList<TextTable const*> const& further,
                                 TextTable const& translation, QStringList& faults)
{
    QList<TextTable const*> originals = {&english};
    originals += further;
    for (TextRow const& row : translation.rows_)
    {
        TextTable const* table = nullptr;
        TextRow const* original = nullptr;
        for (int i = 0; i < originals.size() && original == nullptr; ++i)
        {
            table = originals.at(i);
            original = table->Find(row.key);
        }
        if (original == nullptr)
        {
            QStringList paths;
            for (TextTable const* each : originals)
                paths << each->path_;
            faults << translation.Fault(row.line, QString("key %1 is not in %2").arg(row.key, paths.join(" or ")));
            continue;
        }
        if (!row.keepsEnglish)
            translation.CheckPlaceholders(row, *table, *original, faults);
    }
    for (TextRow const& row : english.rows_)
    {
        if (translation.Find(row.key) == nullptr)
            faults << english.Fault(row.line, QString("key %1 has no row in %2").arg(row.key, translation.path_));
    }
}

void TextTable::CheckRedefinitions(TextTable const& base, TextTable const& table, QStringList& faults)
{
    for (TextRow const& row : table.rows_)
    {
        if (TextRow const* original = base.Find(row.key))
            table.CheckPlaceholders(row, base, *original, faults);
    }
}

void TextTable::CheckPlaceholders(TextRow const& row, TextTable const& table, TextRow const& original,
                                  QStringList& faults) const
{
    QSet<QString> const expected = Placeholders(original.text);
    QSet<QString> const found = Placeholders(row.text);
    if (found != expected)
    {
        faults << Fault(row.line, "placeholders " + Listed(found) + " differ from " + Listed(expected) + " of " +
                                      table.path_ + ":" + QString::number(original.line));
    }
}

void TextTable::CheckPluralForms(int formCount, QStringList& faults) const
{
    for (TextRow const& row : rows_)
    {
        if (row.keepsEnglish || !row.text.contains("%n"))
            continue;
        QStringList const forms = row.text.split('|');
        if (forms.size() != formCount)
            faults << Fault(row.line, QString("a text with %n needs %1 plural forms split by |, not %2")
                                          .arg(formCount)
                                          .arg(forms.size()));
        else if (std::any_of(forms.begin(), forms.end(), [](QString const& form) { return !form.contains("%n"); }))
            faults << Fault(row.line, "every plural form needs its %n");
    }
}

QString TextTable::Fault(int line, QString const& reason) const
{
    return path_ + ":" + QString::number(line) + ": " + reason;
}
