#include "Widgetry/Localization/OverrideFile.h"

#include "Basis/System/IO/BoundedFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>

namespace Zorv {
namespace Localization {

OverrideFile::OverrideFile(QString const& path) : readable_(false)
{
    if (!QFileInfo::exists(path))
        return;
    refusal_ = CheckFile(path);
    if (!refusal_.isEmpty())
        return;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    QStringList const keys = settings.allKeys();
    if (settings.status() != QSettings::NoError)
    {
        refusal_ = "not a well-formed INI file";
        return;
    }
    QMap<QString, QString> raw;
    for (QString const& key : keys)
    {
        QVariant const value = settings.value(key);
        if (value.type() == QVariant::StringList)
        {
            if (raw.isEmpty())
                raw = ReadRawValues(path);
            texts_.insert(key, Unquote(raw.value(key)));
        }
        else
        {
            texts_.insert(key, value.toString());
        }
    }
    readable_ = true;
}

bool OverrideFile::Find(QString const& textKey, QString* text) const
{
    int const split = textKey.indexOf('_');
    QString const key = split < 0 ? textKey : textKey.left(split) + "/" + textKey.mid(split + 1);
    auto const it = texts_.constFind(key);
    if (it == texts_.constEnd())
        return false;
    *text = *it;
    return true;
}

QString OverrideFile::CheckFile(QString const& path)
{
    // A folder or a FIFO is never read, and the file only within its size.
    System::IO::BoundedFileRead const read(path, MaxSize);
    switch (read.GetOutcome())
    {
    case System::IO::BoundedFileRead::Outcome::CannotOpen:
        return "cannot be read: " + read.GetOpenError();
    case System::IO::BoundedFileRead::Outcome::NotRegular:
        return "not a regular file";
    case System::IO::BoundedFileRead::Outcome::TooLarge:
        return QString("larger than %1 bytes").arg(MaxSize);
    case System::IO::BoundedFileRead::Outcome::Read:
        break;
    }
    QByteArray const& content = read.GetBytes();
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(content.constData(), content.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return "not valid UTF-8";
    return QString();
}

QMap<QString, QString> OverrideFile::ReadRawValues(QString const& path)
{
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString prefix;
    while (!stream.atEnd())
    {
        QString const line = stream.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
        {
            QString const section = line.mid(1, line.size() - 2).trimmed();
            prefix = section.compare("General", Qt::CaseInsensitive) == 0 ? QString() : section + "/";
            continue;
        }
        int const equals = line.indexOf('=');
        if (equals > 0 && !line.startsWith(';'))
            values.insert(prefix + line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

QString OverrideFile::Unquote(QString const& raw)
{
    QString text;
    for (int i = 0; i < raw.size(); ++i)
    {
        QChar const c = raw.at(i);
        if (c == '"')
            continue;
        if (c != '\\' || i + 1 == raw.size())
        {
            text += c;
            continue;
        }
        QChar const escaped = raw.at(++i);
        switch (escaped.unicode())
        {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        default:
            text += escaped;
        }
    }
    return text;
}

} // namespace Localization
} // namespace Zorv
