#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Zorv {
namespace Network {
namespace Private {

// What the Wi-Fi device reads from nmcli's terse output, which is read as UTF-8.
// A line without the expected fields is passed over; names keep replacements
// for bytes that are not UTF-8 and for control characters.
class WifiToolOutput
{
public:
    // Lines read from one output: a crowded place lists a few hundred
    // networks, one line per access point.
    static constexpr int MAX_LINES = 4096;

    struct AccessPoint
    {
        bool active = false;
        QString ssid;
        QString bssid;
        // NetworkManager's signal quality, limited to 0..100.
        int percent = 0;
    };

    struct Scan
    {
        // Each non-empty SSID once, in the order listed.
        QStringList networks;
        // The best signal of every line, hidden networks included; -1 without lines.
        int bestPercent = -1;
    };

    // "DEVICE:TYPE" lines: the first device of type "wifi", or empty.
    static QString FindWifiInterface(QByteArray const& output);
    // "WIFI" of the radio query: on, off, or no value for anything else.
    static std::optional<bool> ReadRadioEnabled(QByteArray const& output);
    // "ACTIVE:SSID:BSSID:SIGNAL" lines.
    static QList<AccessPoint> ReadAccessPoints(QByteArray const& output);
    static Scan Summarize(QList<AccessPoint> const& accessPoints);
    // The access point the interface is associated with.
    static std::optional<AccessPoint> FindActive(QList<AccessPoint> const& accessPoints);

private:
    static QList<QStringList> ReadLines(QByteArray const& output, int fieldCount);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
