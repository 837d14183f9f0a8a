#include "tools/FakePppd/OptionsFile.h"

#include <QFile>

namespace Zorv {
namespace Tools {

namespace {

QStringList const Flags{"nodetach", "up_sdnotify", "noauth", "defaultroute", "usepeerdns"};
QStringList const ValueOptions{"ifname", "maxfail", "user", "password", "connect"};

} // namespace

QStringList OptionsFile::SplitWords(QByteArray const& text, QString* error)
{
    QStringList words;
    QByteArray word;
    bool inWord = false;
    char quote = 0;
    for (int i = 0; i < text.size(); ++i)
    {
        char const c = text.at(i);
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
            else if (c == '\\' && i + 1 < text.size())
                word += text.at(++i);
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'')
        {
            quote = c;
            inWord = true;
        }
        else if (c == '#' && !inWord)
        {
            while (i < text.size() && text.at(i) != '\n')
                ++i;
        }
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            if (inWord)
                words << QString::fromUtf8(word);
            word.clear();
            inWord = false;
        }
        else
        {
            if (c == '\\' && i + 1 < text.size())
                word += text.at(++i);
            else
                word += c;
            inWord = true;
        }
    }
    if (quote != 0)
        *error = "unterminated quoted string";
    if (inWord)
        words << QString::fromUtf8(word);
    return words;
}

QString OptionsFile::Read(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "can't open options file " + path;
    QString error;
    QStringList const words = SplitWords(file.readAll(), &error);
    if (!error.isEmpty())
        return error;
    for (int i = 0; i < words.size(); ++i)
    {
        QString const& word = words.at(i);
        if (word.startsWith('/'))
        {
            device_ = word;
            journal_ << "device " + word;
        }
        else if (Flags.contains(word))
        {
            flags_ << word;
            journal_ << word;
        }
        else if (ValueOptions.contains(word))
        {
            if (i + 1 >= words.size())
                return "option '" + word + "' requires an argument";
            QString const value = words.at(++i);
            values_[word] = value;
            journal_ << word + " " + (word == "password" ? QString("present") : value);
        }
        else
        {
            return "unrecognized option '" + word + "'";
        }
    }
    return QString();
}

} // namespace Tools
} // namespace Zorv
