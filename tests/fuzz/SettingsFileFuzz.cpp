// The settings file reader over arbitrary text; whatever it reads must be
// written and read back to the same values.
#include "Basis/System/SettingsFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Zorv::System::SettingsFileFormat;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QMap<QString, QString> values;
    if (!SettingsFileFormat::Parse(QByteArray(reinterpret_cast<char const*>(data), static_cast<int>(size)), values))
        return 0;
    QMap<QString, QString> again;
    if (!SettingsFileFormat::Parse(SettingsFileFormat::Format(values), again) || again != values)
        std::abort();
    return 0;
}
