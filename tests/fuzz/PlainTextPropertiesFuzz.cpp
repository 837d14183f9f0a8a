// Parses arbitrary text as key=value lines, reads every key back with each
// getter and builds the query text; values must never add pairs to the query.
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/StringUtils.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Zorv::System::PlainTextProperties;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<int>(size));
    PlainTextProperties properties(text);
    QStringList keys;
    for (QString const& line : Zorv::System::StringUtils::SplitLines(text, Qt::SkipEmptyParts))
    {
        QString const key = line.section('=', 0, 0);
        if (line.contains('=') && properties.Contains(key) && !keys.contains(key))
            keys.append(key);
    }
    bool keysPlain = true;
    for (QString const& key : keys)
    {
        properties.GetInt32(key, 0);
        properties.GetInt64(key, 0);
        properties.GetFloat(key, 0);
        keysPlain = keysPlain && !key.contains('&');
    }
    QString const query = properties.GetHttpUrlParameters(true);
    if (keysPlain && !keys.isEmpty() && query.split('&').size() != keys.size())
        std::abort();
    return 0;
}
