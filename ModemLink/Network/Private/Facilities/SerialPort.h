#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// A serial line on a terminal device, read by polling: a line read waits a
// given time for a byte and returns what it has. Never the controlling
// terminal; takes no lock file. Failures come back as -1 with errno set.
class SerialPort
{
public:
    SerialPort();
    ~SerialPort();
    SerialPort(SerialPort const&) = delete;
    SerialPort& operator=(SerialPort const&) = delete;

    bool Open(QString const& path);
    bool IsOpen() const { return fd_ >= 0; }
    // For a readiness watch; -1 while closed.
    int GetDescriptor() const { return fd_; }
    void Close();

    // 115200 baud, 8 data bits, no parity, 1 stop bit, RTS/CTS, raw. The names
    // of the settings the device did not take; the port stays usable.
    QStringList ApplyLineSettings();
    // Keeps every later open of the device out (but the superuser's).
    bool SetExclusive();

    // Bytes read and waiting; -1 when the line cannot be asked (hung up).
    int BytesAvailable();
    // Up to maxBytes bytes, through the first line feed. Waits up to
    // waitMilliseconds for each byte while no line feed has come; 0 when none
    // came; -1 on a read error or a hang-up.
    int ReadLine(char* buffer, int maxBytes, int waitMilliseconds);
    // Every byte or a failure: a write the device does not take on for
    // stallMilliseconds is -1 with errno ETIMEDOUT.
    int WriteAll(QByteArray const& data, int stallMilliseconds);

private:
    // 1 bytes came, 0 the wait ran out, -1 failure.
    int Fill(int waitMilliseconds);

    int fd_;
    QByteArray pending_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
