#pragma once

#include "Basis/Security/OpenSslHandles.h"
#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QSslKey>

namespace Zorv {
namespace Security {

// One signature check fed piece by piece: SHA-1 for Sha1, MD5 otherwise.
class SignatureVerifier
{
public:
    SignatureVerifier(QSslKey const& key, QCryptographicHash::Algorithm algorithm);

    bool Update(char const* data, qint64 length);
    // Feeds the device to its end in blocks (FileBlocks.h); false, the check
    // failed, when isCanceled, asked between them, says so.
    bool UpdateFrom(QIODevice& device, System::Delegate<bool()> const& isCanceled = {});
    bool Finish(QByteArray const& signature);

private:
    PublicKeyPointer key_;
    DigestContextPointer context_;
    bool ok_;
};

} // namespace Security
} // namespace Zorv
