// The network-name table ("networks.xml") with arbitrary content: a bad or
// deeply nested document adds nothing and never ends the program.
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

using Zorv::Network::Private::Facilities::GsmUtils;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArray content(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    GsmUtils::LoadNetworkNames(buffer);
    GsmUtils::GetNetworkNameByNetworkId(26201);
    return 0;
}
