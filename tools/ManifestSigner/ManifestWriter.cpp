/*
 * Signs a directory in one pass: SignDirectory lists the tree, has a block of text made for each
 * file from its bytes, joins the blocks into a manifest, then treats that manifest as one more
 * file to sign. Signing goes through OpenSSL with the key held as PEM text. The constructor
 * prepares the certificate and its digest once, and every block repeats that digest. Inside the
 * class an empty byte array means failure; only SignDirectory turns it into a message for the
 * caller.
 */
#include "tools/ManifestSigner/ManifestWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSslCertificate>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace Zorv {
namespace Tools {

namespace {

// write() returns the number of bytes it took, so a short write counts as a failure too. Truncate
// drops the rest of a longer file left by an earlier run.
bool WriteFile(QString const& path, QByteArray const& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

ManifestWriter::ManifestWriter(QByteArray const& privateKeyPem, QByteArray const& certificatePem)
    : privateKeyPem_(privateKeyPem)
{
    QSslCertificate const certificate(certificatePem, QSsl::Pem);
    // The certificate alone, whatever text the given file has around it: a
    // file of the signature holds its certificate and nothing more.
    certificatePem_ = certificate.toPem();
    // Text that holds no certificate leaves this empty, and SignDirectory takes that as its sign
    // to stop before it touches the directory.
    certificateDigestHex_ = certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha1).toHex();
}

QStringList ManifestWriter::ListSignedFiles(QString const& directory)
{
    QDir const root(directory);
    QStringList names;
    QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QString const name = root.relativeFilePath(it.next());
        // Only the first part of the path counts: "META-INF/MANIFEST" is left out, so signing a
        // directory again does not sign the old results, while "lib/META-INF/x" is kept.
        bool const inMetaInf =
            name.contains('/') && name.section('/', 0, 0).compare("META-INF", Qt::CaseInsensitive) == 0;
        if (!inMetaInf)
            names.append(name);
    }
    // The iterator promises no order; sorting gives the same tree the same manifest order on each
    // run.
    names.sort();
    return names;
}

QByteArray ManifestWriter::Sign(QByteArray const& data) const
{
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(privateKeyPem_.constData(), privateKeyPem_.size()),
                                            BIO_free);
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                       EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 0;
    // With no output buffer EVP_DigestSign signs nothing and only reports the largest size a
    // signature can have; the second call below does the signing.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<unsigned char const*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1)
        return QByteArray();
    QByteArray signature(static_cast<int>(length), '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<unsigned char const*>(data.constData()), static_cast<size_t>(data.size())) != 1)
        return QByteArray();
    // The second call set length to the bytes really written, which may be fewer than the size
    // asked for first.
    signature.resize(static_cast<int>(length));
    return signature;
}

QByteArray ManifestWriter::Entry(QString const& name, QByteArray const& content) const
{
    QByteArray const signature = Sign(content);
    if (signature.isEmpty())
        return QByteArray();
    return "Name: " + name.toLatin1() + "\nSignature: " + signature.toBase64() +
           "\nCert-SHA1-Digest: " + certificateDigestHex_ + "\n\n";
}

QString ManifestWriter::SignDirectory(QString const& directory) const
{
    if (certificateDigestHex_.isEmpty())
        return "the certificate is not a PEM certificate";
    QStringList const names = ListSignedFiles(directory);
    QByteArray manifest = "Manifest-Version: 1.0\n\n";
    for (QString const& name : names)
    {
        QFile file(directory + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            return "cannot read " + file.fileName();
        QByteArray const entry = Entry(name, file.readAll());
        // The key's text is parsed only in Sign, so a bad key shows up here, at the first file.
        if (entry.isEmpty())
            return "cannot sign with the key";
        manifest += entry;
    }
    QString const meta = directory + "/META-INF";
    // MANIFEST.SIG signs the very bytes written as MANIFEST, so manifest must be complete and
    // unchanged between the two writes. The chain stops at the first step that fails.
    if (!QDir().mkpath(meta + "/certs") || !WriteFile(meta + "/certs/signer.pem", certificatePem_) ||
        !WriteFile(meta + "/MANIFEST", manifest) ||
        !WriteFile(meta + "/MANIFEST.SIG", "Signature-Version: 1.0\n\n" + Entry("META-INF/MANIFEST", manifest)))
        return "cannot write " + meta;
    return QString();
}

} // namespace Tools
} // namespace Zorv
