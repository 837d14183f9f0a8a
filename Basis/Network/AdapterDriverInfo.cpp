#include "Basis/Network/AdapterDriverInfo.h"

#include <cstring>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Network {

namespace {

// Text fields of the reply are zero-padded but need not end in a zero byte.
QString FieldText(char const* field, size_t size)
{
    return QString::fromLatin1(field, static_cast<int>(strnlen(field, size))).trimmed();
}

} // namespace

bool AdapterDriverInfo::TryRead(QString const& name, AdapterDriverInfo& info)
{
    QByteArray const ascii = name.toLatin1();
    if (ascii.isEmpty() || ascii.size() >= IFNAMSIZ)
        return false;
    int const fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ethtool_drvinfo driver{};
    driver.cmd = ETHTOOL_GDRVINFO;
    ifreq request{};
    std::memcpy(request.ifr_name, ascii.constData(), ascii.size());
    request.ifr_data = reinterpret_cast<char*>(&driver);
    bool const ok = ioctl(fd, SIOCETHTOOL, &request) == 0;
    close(fd);
    if (!ok)
        return false;
    info.driverVersion = FieldText(driver.version, sizeof(driver.version));
    info.firmwareVersion = FieldText(driver.fw_version, sizeof(driver.fw_version));
    return true;
}

} // namespace Network
} // namespace Zorv
