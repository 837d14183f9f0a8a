#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace Zorv {
namespace Tools {

// One modem port: a pseudo-terminal whose slave side is linked under the
// port's name. The fake keeps a slave descriptor of its own, so a client may
// close and reopen the port; unplugging closes the master, which hangs up
// every open client, and removes the link.
class PtyPort : public QObject
{
    Q_OBJECT

public:
    PtyPort(QString const& role, QString const& linkPath);
    ~PtyPort() override;

    QString const& GetRole() const { return role_; }
    QString const& GetLinkPath() const { return linkPath_; }
    QString GetDevicePath() const { return devicePath_; }
    bool IsPlugged() const { return master_ >= 0; }

    // An error text, empty on success.
    QString Plug();
    void Unplug();
    // Bytes for the client; dropped while unplugged.
    void Write(QByteArray const& bytes);

signals:
    void BytesReceived(QByteArray bytes);

private:
    void OnReadable();

    QString role_;
    QString linkPath_;
    QString devicePath_;
    int master_;
    int slave_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace Tools
} // namespace Zorv
