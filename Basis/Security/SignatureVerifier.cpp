/*
 * Checks one signature over data that arrives in pieces, using OpenSSL's digest verification
 * calls. The state is carried by ok_: the constructor sets it once key and context are ready, and
 * a failed or cancelled update clears it for good. Finish answers false when it is clear, so
 * callers may ignore the results of the updates and look at Finish alone.
 */
#include "Basis/Security/SignatureVerifier.h"

#include "Basis/Security/FileBlocks.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Security {

SignatureVerifier::SignatureVerifier(QSslKey const& key, QCryptographicHash::Algorithm algorithm)
    : key_(ToPublicKey(key)), context_(EVP_MD_CTX_new()), ok_(false)
{
    if (!key_)
        return;
    if (!context_)
    {
        LOG_ERROR("EVP_MD_CTX_new returned NULL");
        return;
    }
    EVP_MD const* digest = algorithm == QCryptographicHash::Sha1 ? EVP_sha1() : EVP_md5();
    ok_ = EVP_DigestVerifyInit(context_.get(), nullptr, digest, nullptr, key_.get()) == 1;
}

bool SignatureVerifier::Update(char const* data, qint64 length)
{
    if (ok_ && EVP_DigestVerifyUpdate(context_.get(), data, static_cast<size_t>(length)) != 1)
    {
        LOG_ERROR("EVP_DigestVerifyUpdate returned 0 (error)");
        ok_ = false;
    }
    return ok_;
}

bool SignatureVerifier::UpdateFrom(QIODevice& device, System::Delegate<bool()> const& isCanceled)
{
    if (ok_ && !ReadInBlocks(device, [this](char const* data, qint64 length) { return Update(data, length); },
                             isCanceled))
        ok_ = false;
    return ok_;
}

bool SignatureVerifier::Finish(QByteArray const& signature)
{
    if (!ok_)
        return false;
    // Cleared before the final step, so a verifier gives one verdict: any later Update or Finish
    // returns false.
    ok_ = false;
    return EVP_DigestVerifyFinal(context_.get(), reinterpret_cast<unsigned char const*>(signature.constData()),
                                 static_cast<size_t>(signature.size())) == 1;
}

} // namespace Security
} // namespace Zorv
