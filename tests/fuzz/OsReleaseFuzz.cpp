// The operating system's identification file with arbitrary content.
#include "Basis/System/OsRelease.h"

#include <cstddef>
#include <cstdint>

using Zorv::System::OsRelease;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QMap<QString, QString> const values =
        OsRelease::Parse(QByteArray(reinterpret_cast<char const*>(data), static_cast<int>(size)));
    // Without a VERSION_ID entry, value() gives a null string, so the version reader meets a
    // missing version as well as a malformed one.
    OsRelease::VersionFromId(values.value("VERSION_ID"));
    return 0;
}
