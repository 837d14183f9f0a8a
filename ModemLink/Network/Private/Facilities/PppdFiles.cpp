#include "ModemLink/Network/Private/Facilities/PppdFiles.h"

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

char const* const PppdFiles::InterfaceName = "velanta-ppp";
char const* const PppdFiles::ChatProgram = "/usr/sbin/chat";
char const* const PppdFiles::DefaultNumber = "*99#";

QString PppdFiles::QuoteOption(QString const& value)
{
    return '"' + QString(value).replace('\\', "\\\\") + '"';
}

QString PppdFiles::QuoteChat(QString const& value)
{
    QString quoted;
    for (QChar const character : value)
    {
        if (character == '\\')
            quoted += "\\\\";
        else if (character == '^')
            quoted += "\\136";
        else
            quoted += character;
    }
    return '"' + quoted + '"';
}

bool PppdFiles::IsPlainPath(QString const& path)
{
    static QRegularExpression const plain("^/[A-Za-z0-9/._-]+$");
    return plain.match(path).hasMatch();
}

QByteArray PppdFiles::MakeOptions(QString const& tty, QString const& userName, QString const& password,
                                  QString const& chatPath)
{
    QStringList lines{QuoteOption(tty),
                      "nodetach",
                      "up_sdnotify",
                      QString("ifname ") + InterfaceName,
                      "noauth",
                      "defaultroute",
                      "usepeerdns",
                      "maxfail 1"};
    if (!userName.isEmpty())
        lines << "user " + QuoteOption(userName);
    if (!password.isEmpty())
        lines << "password " + QuoteOption(password);
    lines << QString("connect \"%1 -f %2\"").arg(ChatProgram, chatPath);
    return (lines.join('\n') + '\n').toUtf8();
}

QByteArray PppdFiles::MakeChat(QString const& number)
{
    QStringList const lines{"ABORT \"NO CARRIER\"",
                            "ABORT \"NO DIALTONE\"",
                            "ABORT \"BUSY\"",
                            "ABORT \"ERROR\"",
                            "TIMEOUT 30",
                            "\"\" \"AT\"",
                            "OK " + QuoteChat("ATD" + (number.isEmpty() ? QString(DefaultNumber) : number)),
                            "CONNECT \"\""};
    return (lines.join('\n') + '\n').toUtf8();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
