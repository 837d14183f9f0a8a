#pragma once

#include <QString>

namespace Zorv {
namespace Security {

// The bounds of the files a signed folder's signature is made of, which its
// check reads whole: the unpack of content refuses one whose archive declares
// it larger, and the check refuses one that is larger on disk.
struct SignatureFileLimits
{
    // A listed file takes some 450 bytes of manifest with a 2048-bit key, so
    // 8 MiB lists about 18,000 files, as many as a content archive may hold;
    // the build's own manifests are under a KiB.
    static constexpr qint64 MAX_MANIFEST_BYTES = 8LL * 1024 * 1024;
    // The manifest's own signatures, a few hundred bytes for each signer.
    static constexpr qint64 MAX_SIGNATURE_LIST_BYTES = 64 * 1024;
    // A signer's certificate in PEM is under two kilobytes; a file many times
    // that size is no certificate.
    static constexpr qint64 MAX_CERTIFICATE_FILE_BYTES = 64 * 1024;
    // The longest genuine line is a name of a path of up to 4096 bytes, or the
    // Base64 signature of a 16384-bit key (2732 bytes).
    static constexpr int MAX_LINE_BYTES = 8 * 1024;
    // One signature of the manifest for each signer, a few more while keys
    // change: entries beyond these are not tried.
    static constexpr int MAX_MANIFEST_SIGNATURES_TRIED = 16;
    // One certificate for each signer, as above: a folder of more is refused.
    static constexpr int MAX_CERTIFICATES = 16;

    // The cap of the file at this path relative to the signed folder, or -1
    // for a file the signature is not made of.
    static qint64 MaxBytesOf(QString const& relativePath);
};

} // namespace Security
} // namespace Zorv
