// Manifest and manifest-signature text as it comes from a content directory.
#include "Basis/Security/SecureFileSystemConfiguration.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArray text(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QByteArray name, signature, digest;
    while (Zorv::Security::SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest))
    {
        // Decoding never makes an entry's text longer.
        if (QByteArray::fromBase64(signature).size() > signature.size() ||
            QByteArray::fromHex(digest).size() > digest.size())
            std::abort();
    }
    return 0;
}
