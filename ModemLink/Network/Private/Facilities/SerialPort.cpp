/*
 * Drives a terminal device through a non-blocking descriptor, with poll doing the waiting. Fill
 * moves what the device has into pending_, and ReadLine cuts lines from there, so bytes that
 * arrive behind a line feed are kept for the next call. Writes bypass that buffer and go straight
 * to the device. Open comes first; ApplyLineSettings and SetExclusive then act on the open
 * descriptor.
 */
#include "ModemLink/Network/Private/Facilities/SerialPort.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const ChunkBytes = 4096;

// Returns poll's own result: positive when ready, 0 on timeout, negative on error. A signal
// restarts the wait at its full length.
int PollOnce(int fd, short events, int waitMilliseconds, short* revents)
{
    pollfd descriptor{fd, events, 0};
    int result;
    do
        result = ::poll(&descriptor, 1, waitMilliseconds);
    while (result < 0 && errno == EINTR);
    *revents = descriptor.revents;
    return result;
}

} // namespace

SerialPort::SerialPort() : fd_(-1) {}

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(QString const& path)
{
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier and makes reads and writes return
    // EAGAIN instead of blocking, which Fill and WriteAll rely on.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A reply to a command of the last opening may still wait in the queue;
    // read now, it would answer the first command of this one.
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
    return fd_ >= 0;
}

void SerialPort::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Bytes buffered from this opening must not be taken for input of the next one.
    pending_.clear();
}

QStringList SerialPort::ApplyLineSettings()
{
    termios wanted{};
    if (::tcgetattr(fd_, &wanted) != 0)
        return {QStringLiteral("line settings")};
    ::cfmakeraw(&wanted);
    ::cfsetispeed(&wanted, B115200);
    ::cfsetospeed(&wanted, B115200);
    // CSIZE is a field of several bits, so it is cleared before CS8 is put in.
    wanted.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
    wanted.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS;
    // One byte makes a read return; poll does the waiting.
    wanted.c_cc[VMIN] = 1;
    wanted.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &wanted);

    // tcsetattr reports success when it could make even one of the changes, so the settings are
    // read back and compared one by one.
    termios taken{};
    if (::tcgetattr(fd_, &taken) != 0)
        return {QStringLiteral("line settings")};
    QStringList refused;
    if (::cfgetispeed(&taken) != B115200 || ::cfgetospeed(&taken) != B115200)
        refused << QStringLiteral("115200 baud");
    if ((taken.c_cflag & (CSIZE | PARENB | CSTOPB)) != CS8)
        refused << QStringLiteral("8N1");
    if ((taken.c_cflag & CRTSCTS) == 0)
        refused << QStringLiteral("hardware flow control");
    if ((taken.c_lflag & (ICANON | ECHO | ISIG)) != 0 || (taken.c_oflag & OPOST) != 0 || taken.c_cc[VMIN] != 1)
        refused << QStringLiteral("raw mode");
    return refused;
}

bool SerialPort::SetExclusive()
{
    return ::ioctl(fd_, TIOCEXCL) == 0;
}

int SerialPort::BytesAvailable()
{
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0)
        return -1;
    // Counts both places a byte can wait: with 3 in pending_ and 5 in the kernel's queue the
    // answer is 8.
    return pending_.size() + waiting;
}

int SerialPort::Fill(int waitMilliseconds)
{
    short revents = 0;
    int const ready = PollOnce(fd_, POLLIN, waitMilliseconds, &revents);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return 0;
    // POLLIN is looked at before the hang-up flags, so data that came in ahead of a hang-up is
    // still read.
    if ((revents & POLLIN) == 0)
    {
        // Hung up or failed with nothing left to read.
        errno = (revents & POLLHUP) != 0 ? EIO : EBADF;
        return -1;
    }
    char chunk[ChunkBytes];
    ssize_t count;
    do
        count = ::read(fd_, chunk, sizeof chunk);
    while (count < 0 && errno == EINTR);
    if (count > 0)
    {
        pending_.append(chunk, static_cast<int>(count));
        return 1;
    }
    if (count < 0 && errno == EAGAIN)
        return 0;
    // End of file on a terminal: the other side is gone.
    if (count == 0)
        errno = EIO;
    return -1;
}

int SerialPort::ReadLine(char* buffer, int maxBytes, int waitMilliseconds)
{
    if (fd_ < 0)
    {
        errno = EBADF;
        return -1;
    }
    // The wait starts anew with each Fill, so a slow line may take longer in total than
    // waitMilliseconds.
    while (!pending_.contains('\n') && pending_.size() < maxBytes)
    {
        int const filled = Fill(waitMilliseconds);
        if (filled < 0)
            return -1;
        if (filled == 0)
            break;
    }
    // With "OK\r\nA" pending, the line feed is at index 3, so 4 bytes go out and "A" stays.
    // Without a line feed indexOf gives -1 and length 0, and everything pending is handed over, up
    // to maxBytes. No terminating zero is added.
    int length = pending_.indexOf('\n') + 1;
    if (length <= 0 || length > maxBytes)
        length = qMin(maxBytes, pending_.size());
    std::copy(pending_.constData(), pending_.constData() + length, buffer);
    pending_.remove(0, length);
    return length;
}

// The stall limit applies to each wait for room, not to the whole transfer. After -1 a part of the
// data may already have gone out; empty data returns 0 at once.
int SerialPort::WriteAll(QByteArray const& data, int stallMilliseconds)
{
    int written = 0;
    while (written < data.size())
    {
        ssize_t const count = ::write(fd_, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (count > 0)
        {
            written += static_cast<int>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN)
            return -1;
        short revents = 0;
        int const ready = PollOnce(fd_, POLLOUT, stallMilliseconds, &revents);
        if (ready < 0)
            return -1;
        if (ready == 0)
        {
            errno = ETIMEDOUT;
            return -1;
        }
        // poll reports these flags unasked, so a positive result alone does not mean there is room
        // to write.
        if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            errno = EIO;
            return -1;
        }
    }
    return written;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
