#include "tools/FakePppd/TunInterface.h"

#include <QFile>
#include <QStringList>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Tools {

namespace {

// Far more than a namespace's name.
int const NamespaceNameMaxBytes = 64;

// What /proc/self/ns/net reads as: the name of this process's network namespace.
QByteArray OwnNetworkName()
{
    char name[NamespaceNameMaxBytes] = {};
    ssize_t const length = ::readlink("/proc/self/ns/net", name, sizeof name);
    return length > 0 ? QByteArray(name, static_cast<int>(length)) : QByteArray();
}

bool SetAddress(int socketFd, char const* name, unsigned long request, char const* address)
{
    ifreq request_{};
    std::strncpy(request_.ifr_name, name, IFNAMSIZ - 1);
    auto* in = reinterpret_cast<sockaddr_in*>(&request_.ifr_addr);
    in->sin_family = AF_INET;
    return ::inet_pton(AF_INET, address, &in->sin_addr) == 1 && ::ioctl(socketFd, request, &request_) == 0;
}

bool SetUp(int socketFd, char const* name)
{
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    if (::ioctl(socketFd, SIOCGIFFLAGS, &request) != 0)
        return false;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    return ::ioctl(socketFd, SIOCSIFFLAGS, &request) == 0;
}

} // namespace

TunInterface::~TunInterface()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TunInterface::IsPrivateNetworkAllowed(QString const& namedNetworkFile)
{
    // Only the namespace named for the run, and only while it holds nothing
    // but its loopback: a container's namespace looks as fresh, but its links
    // are shared by every test it runs, and the machine's are not ours at all.
    QFile named(namedNetworkFile);
    QByteArray const own = OwnNetworkName();
    if (::geteuid() != 0 || own.isEmpty() || !named.open(QIODevice::ReadOnly) ||
        named.read(NamespaceNameMaxBytes).trimmed() != own)
        return false;
    QFile devices("/proc/self/net/dev");
    if (!devices.open(QIODevice::ReadOnly))
        return false;
    QStringList names;
    for (QByteArray const& line : devices.readAll().split('\n').mid(2))
    {
        if (line.contains(':'))
            names << QString::fromLatin1(line.left(line.indexOf(':')).trimmed());
    }
    return names == QStringList{"lo"};
}

QString TunInterface::Create(QString const& name, char const* localAddress, char const* peerAddress)
{
    QByteArray const encoded = name.toLatin1();
    fd_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return QString("cannot open /dev/net/tun: ") + std::strerror(errno);
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(request.ifr_name, encoded.constData(), IFNAMSIZ - 1);
    if (::ioctl(fd_, TUNSETIFF, &request) != 0)
        return QString("cannot create the TUN interface: ") + std::strerror(errno);
    int const socketFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool const done = socketFd >= 0 && SetUp(socketFd, "lo") &&
                      SetAddress(socketFd, encoded.constData(), SIOCSIFADDR, localAddress) &&
                      SetAddress(socketFd, encoded.constData(), SIOCSIFDSTADDR, peerAddress) &&
                      SetUp(socketFd, encoded.constData());
    QString const error = done ? QString() : QString("cannot configure ") + name + ": " + std::strerror(errno);
    if (socketFd >= 0)
        ::close(socketFd);
    return error;
}

} // namespace Tools
} // namespace Zorv
