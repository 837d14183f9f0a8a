/*
 * Maps a path inside a signed folder to its size cap by case-sensitive comparison.
 */
#include "Basis/Security/SignatureFileLimits.h"

namespace Zorv {
namespace Security {

qint64 SignatureFileLimits::MaxBytesOf(QString const& relativePath)
{
    if (relativePath == QLatin1String("META-INF/MANIFEST"))
        return MAX_MANIFEST_BYTES;
    if (relativePath == QLatin1String("META-INF/MANIFEST.SIG"))
        return MAX_SIGNATURE_LIST_BYTES;
    QLatin1String const certificates("META-INF/certs/");
    // Only direct children count: META-INF/certs/a.pem is capped, while META-INF/certs/ itself and
    // META-INF/certs/x/a.pem give -1.
    if (relativePath.startsWith(certificates) && relativePath.size() > certificates.size() &&
        !relativePath.midRef(certificates.size()).contains('/'))
        return MAX_CERTIFICATE_FILE_BYTES;
    return -1;
}

} // namespace Security
} // namespace Zorv
