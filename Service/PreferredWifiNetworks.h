#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Zorv {

// The operator's list of Wi-Fi networks worth offering
// ("PreferredWifiNetworks/PreferredWifiNetworks.csv" in the content
// directory): one network a line, its name, a comma and its password.
class PreferredWifiNetworks
{
public:
    struct Network
    {
        QString name;
        QString password;
    };

    static QString const RELATIVE_PATH;

    // Lines end at CR or LF, blank ones are dropped, the text ends at a NUL.
    // UTF-8 (a leading byte-order mark skipped), or Latin-1 when the bytes
    // are not UTF-8. Nothing is trimmed; a line without a comma has no password.
    static QList<Network> Parse(QByteArray bytes);
    // An unreadable file lists nothing.
    static QList<Network> Read(QString const& contentDir);
};

} // namespace Zorv
