/*
 * Opens a pseudo-terminal, links its slave device under a chosen path and moves bytes between the
 * master side and Qt. Plug builds the descriptors, the link and the read notifier in that order;
 * Unplug takes them down from whatever stage was reached, so the error paths and the destructor
 * share it. A master_ of -1 is the unplugged state that IsPlugged and Write go by. Input comes
 * from the event loop through OnReadable, while Write works in the caller and may block it.
 */
#include "tools/FakeModem/PtyPort.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace Zorv {
namespace Tools {

PtyPort::PtyPort(QString const& role, QString const& linkPath)
    : role_(role), linkPath_(linkPath), master_(-1), slave_(-1)
{
}

PtyPort::~PtyPort()
{
    Unplug();
}

QString PtyPort::Plug()
{
    if (IsPlugged())
        return QString();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    {
        // The text is taken before Unplug, whose system calls could overwrite errno.
        QString const error = QString::fromLocal8Bit(std::strerror(errno));
        Unplug();
        return "cannot create a pseudo-terminal: " + error;
    }
    char name[128] = {};
    ::ptsname_r(master_, name, sizeof name);
    devicePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ >= 0 && ::tcgetattr(slave_, &raw) == 0)
    {
        // No echo or line editing by the terminal itself: the modem answers.
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    // QFile::link does not replace an existing file, so a link left by an earlier run would make
    // it fail.
    QFile::remove(linkPath_);
    if (!QFile::link(devicePath_, linkPath_))
    {
        Unplug();
        return "cannot link " + linkPath_;
    }
    notifier_.reset(new QSocketNotifier(master_, QSocketNotifier::Read));
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyPort::OnReadable);
    return QString();
}

void PtyPort::Unplug()
{
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    if (master_ >= 0)
        QFile::remove(linkPath_);
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = -1;
    slave_ = -1;
}

void PtyPort::Write(QByteArray const& bytes)
{
    int written = 0;
    // A write may take only part: if 4 of 10 bytes go, the next one starts at offset 4. EINTR
    // matches no branch and so retries.
    while (IsPlugged() && written < bytes.size())
    {
        ssize_t const count = ::write(master_, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (count > 0)
            written += static_cast<int>(count);
        else if (count < 0 && errno == EAGAIN)
        {
            // Nobody drains the port: wait a little, then drop what does not fit.
            pollfd descriptor{master_, POLLOUT, 0};
            // The second is counted anew for each wait, so a slow reader can hold the caller
            // longer in total.
            if (::poll(&descriptor, 1, 1000) <= 0)
                return;
        }
        else if (count < 0 && errno != EINTR)
            return;
    }
}

void PtyPort::OnReadable()
{
    char buffer[4096];
    // One call takes at most 4096 bytes and the notifier fires again for the rest, so a command
    // may arrive in several pieces.
    ssize_t const count = ::read(master_, buffer, sizeof buffer);
    if (count > 0)
        emit BytesReceived(QByteArray(buffer, static_cast<int>(count)));
}

} // namespace Tools
} // namespace Zorv
