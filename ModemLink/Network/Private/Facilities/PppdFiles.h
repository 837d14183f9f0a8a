#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The two files one pppd run reads: its options and the chat script that dials
// the modem. Values are quoted for their reader; the caller refuses values with
// framing characters first.
class PppdFiles
{
public:
    // The link's network interface: a fixed name of ours.
    static char const* const InterfaceName;
    static char const* const ChatProgram;
    static char const* const DefaultNumber;

    // Empty user name and password are left out.
    static QByteArray MakeOptions(QString const& tty, QString const& userName, QString const& password,
                                  QString const& chatPath);
    // An empty number dials the default.
    static QByteArray MakeChat(QString const& number);

    // A word of the options file: double quotes, backslash escaped.
    static QString QuoteOption(QString const& value);
    // A string of a chat script: double quotes, with chat's escapes and its
    // control-character prefix written as octal so that they stay themselves.
    static QString QuoteChat(QString const& value);
    // A path the connect line's shell may take as one plain word.
    static bool IsPlainPath(QString const& path);
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
