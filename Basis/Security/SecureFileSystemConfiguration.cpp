#include "Basis/Security/SecureFileSystemConfiguration.h"

#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace Zorv {
namespace Security {

namespace {

char const* const ManifestName = "META-INF/MANIFEST";

QDir::Filters const ListedEntries = QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot;

char const* const SignatureListName = "META-INF/MANIFEST.SIG";
QString const CertificatesFolder = "META-INF/certs/";

// A signer's certificate in PEM is under two kilobytes; a file many times that
// size is no certificate and is not read whole.
qint64 const MAX_CERTIFICATE_FILE_BYTES = 64 * 1024;

QByteArray ReadAll(QString const& path, bool* opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    return *opened ? file.readAll() : QByteArray();
}

QByteArray ReadCertificateFile(QString const& path, bool* opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly) && file.size() <= MAX_CERTIFICATE_FILE_BYTES;
    return *opened ? file.readAll() : QByteArray();
}

// The fingerprints of the certificates the signature list names.
QSet<QByteArray> NamedCertificates(QString const& directory)
{
    QSet<QByteArray> digests;
    QFile list(directory + "/" + SignatureListName);
    if (!list.open(QIODevice::ReadOnly))
        return digests;
    QByteArray name, signature, digest;
    while (SecureFileSystemConfiguration::TryProcessManifestEntry(list, name, signature, digest))
        digests.insert(QByteArray::fromHex(digest));
    return digests;
}

// A certificate the signature list names, alone in its file: nothing else
// rides along under a name that counts as the signature.
bool IsNamedCertificate(QString const& path, QSet<QByteArray> const& named)
{
    bool opened = false;
    QByteArray text = ReadCertificateFile(path, &opened);
    QList<QSslCertificate> const certificates = QSslCertificate::fromData(text, QSsl::Pem);
    return opened && certificates.size() == 1 &&
           text.replace("\r\n", "\n").trimmed() == certificates.first().toPem().trimmed() &&
           named.contains(CertificateStorage::GetFingerprint(certificates.first()));
}

// The files the signature itself is made of, by their path in the directory.
bool IsSignatureFile(QString const& relative, QString const& path, QSet<QByteArray> const& named)
{
    if (relative == ManifestName || relative == SignatureListName)
        return true;
    return relative.startsWith(CertificatesFolder) && !relative.mid(CertificatesFolder.size()).contains('/') &&
           IsNamedCertificate(path, named);
}

bool IsExecutable(QFileInfo const& info)
{
    return (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) != 0;
}

// The key that signed the entry for the path, or a null key.
QSslKey FindSigningKey(QString const& path, CertificateStorage const& storage,
                       SecureFileSystemConfiguration::TrustedFiles const& entries, QByteArray* signature)
{
    auto const entry = entries.constFind(SecureFileSystemConfiguration::GetCanonicalFilePath(path));
    if (entry == entries.constEnd())
        return QSslKey();
    *signature = entry->signature;
    return storage.GetPublicKey(entry->certificateDigest);
}

} // namespace

void SecureFileSystemConfiguration::SetCustomerCertificate(QSslCertificate const& certificate)
{
    if (!customerCertificate_.isNull())
    {
        LOG_ERROR(System::Type::GetShortName<SecureFileSystemConfiguration>()
                  << ": Trying to set customer certificate twice");
        return;
    }
    customerCertificate_ = certificate;
}

void SecureFileSystemConfiguration::AddTrustedCertificate(QSslCertificate const& certificate)
{
    trustedCertificates_.append(certificate);
    AddAuthorizedCertificate(certificate, CertificateStorage::GetFingerprint(certificate));
}

void SecureFileSystemConfiguration::AddTrustedCertificates(QList<QSslCertificate> const& certificates)
{
    for (QSslCertificate const& certificate : certificates)
        AddTrustedCertificate(certificate);
}

void SecureFileSystemConfiguration::AddAuthorizedCertificate(QSslCertificate const& certificate,
                                                             QByteArray const& fingerprint)
{
    QSslCertificate const& present = authorizedCertificates_.GetCertificate(fingerprint);
    if (present.isNull())
    {
        authorizedCertificates_.AddCertificate(certificate);
        return;
    }
    if (present != certificate)
        LOG_ERROR(System::Type::GetShortName<SecureFileSystemConfiguration>()
                  << ": Two different certificates with the same fingerprint");
}

bool SecureFileSystemConfiguration::TryProcessManifestEntry(QIODevice& manifest, QByteArray& name,
                                                            QByteArray& signature, QByteArray& digest)
{
    name.clear();
    signature.clear();
    digest.clear();
    while (!manifest.atEnd())
    {
        QByteArray const line = manifest.readLine();
        if (line.startsWith("Name: "))
            name = line.mid(6).trimmed();
        else if (line.startsWith("Signature: ") && !name.isEmpty())
            signature = line.mid(11).trimmed();
        else if (line.startsWith("Cert-SHA1-Digest: ") && !name.isEmpty() && !signature.isEmpty())
        {
            digest = line.mid(18).trimmed();
            return true;
        }
    }
    return false;
}

CertificateStorage SecureFileSystemConfiguration::ReadSignerCertificates(QString const& directory) const
{
    CertificateStorage signers;
    QString const folder = directory + "/META-INF/certs";
    QStringList const names = QDir(folder).entryList(QDir::Files);
    for (QString const& name : names)
    {
        bool opened = false;
        QSslCertificate const certificate(ReadCertificateFile(folder + "/" + name, &opened), QSsl::Pem);
        if (opened && !certificate.isNull() && SecurityUtils::IsCodeSigningCertificate(certificate) &&
            SecurityUtils::IsIssuedCertificate(certificate, customerCertificate_) &&
            SecurityUtils::VerifyCertificate(certificate, trustedCertificates_, true))
            signers.AddCertificate(certificate);
    }
    return signers;
}

void SecureFileSystemConfiguration::ProcessDirectory(QString const& directory, CertificateStorage& storage,
                                                     TrustedFiles& entries) const
{
    storage.Clear();
    entries.clear();
    CertificateStorage const signers = ReadSignerCertificates(directory);

    QFile signatureFile(directory + "/" + SignatureListName);
    if (!signatureFile.open(QIODevice::ReadOnly))
        return;
    // The manifest is read once: the entries come from the very bytes whose signature was checked.
    bool opened = false;
    QByteArray manifestBytes = ReadAll(directory + "/" + ManifestName, &opened);
    bool verified = false;
    QByteArray name, signature, digest;
    while (!verified && TryProcessManifestEntry(signatureFile, name, signature, digest))
    {
        if (name != ManifestName)
            continue;
        QSslKey const key = signers.GetPublicKey(QByteArray::fromHex(digest));
        verified = !key.isNull() && opened &&
                   SecurityUtils::VerifySignature(manifestBytes, QByteArray::fromBase64(signature), key,
                                                  QCryptographicHash::Sha1);
    }
    if (!verified)
        return;
    storage = signers;

    QBuffer manifest(&manifestBytes);
    manifest.open(QIODevice::ReadOnly);
    while (TryProcessManifestEntry(manifest, name, signature, digest))
    {
        QString const path = GetCanonicalFilePath(directory + "/" + QString::fromLatin1(name));
        entries.insert(path, TrustedFileInfo{QByteArray::fromBase64(signature), QByteArray::fromHex(digest)});
    }
}

void SecureFileSystemConfiguration::RegisterVerifiableDirectory(QString const& directory)
{
    CertificateStorage storage;
    TrustedFiles entries;
    ProcessDirectory(directory, storage, entries);
    QList<QByteArray> const fingerprints = storage.GetAllCertificateFingerprints();
    for (QByteArray const& fingerprint : fingerprints)
    {
        QSslCertificate const& present = authorizedCertificates_.GetCertificate(fingerprint);
        if (!present.isNull() && present != storage.GetCertificate(fingerprint))
        {
            LOG_ERROR(System::Type::GetShortName<SecureFileSystemConfiguration>()
                      << ": Two different certificates with the same fingerprint");
            return;
        }
    }
    for (QByteArray const& fingerprint : fingerprints)
    {
        if (authorizedCertificates_.GetCertificate(fingerprint).isNull())
            authorizedCertificates_.AddCertificate(storage.GetCertificate(fingerprint));
    }
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        trustedFiles_.insert(it.key(), it.value());
}

bool SecureFileSystemConfiguration::IsTrustedDirectory(QString const& directory) const
{
    CertificateStorage storage;
    TrustedFiles entries;
    ProcessDirectory(directory, storage, entries);
    // A listed file that is missing leaves the directory incomplete.
    if (entries.contains(QString()))
        return false;
    QStringList const names = QDir(directory).entryList(ListedEntries);
    for (QString const& name : names)
    {
        if (name.compare("META-INF", Qt::CaseInsensitive) != 0 && !CheckTrusted(directory + "/" + name, storage, entries))
            return false;
    }
    return true;
}

bool SecureFileSystemConfiguration::IsWhollySignedDirectory(QString const& directory) const
{
    QString const refusal = WhollySignedRefusal(directory);
    if (refusal.isEmpty())
        return true;
    LOG_ERROR(System::Type::GetShortName<SecureFileSystemConfiguration>() << ": " << refusal);
    return false;
}

QString SecureFileSystemConfiguration::WhollySignedRefusal(QString const& directory) const
{
    for (char const* const name : {ManifestName, SignatureListName})
    {
        if (!QFileInfo(directory + "/" + name).isFile())
            return directory + " has no " + name;
    }
    CertificateStorage storage;
    TrustedFiles entries;
    ProcessDirectory(directory, storage, entries);
    if (storage.IsEmpty())
        return directory + ": no signer of META-INF/certs verifies its manifest";
    if (entries.isEmpty())
        return directory + ": its manifest lists no file";
    if (entries.contains(QString()))
        return directory + ": a file its manifest lists is missing";
    QSet<QByteArray> const named = NamedCertificates(directory);
    QSet<QString> found;
    QDirIterator walk(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
    {
        QString const path = walk.next();
        QFileInfo const info = walk.fileInfo();
        if (info.isDir() && !info.isSymLink())
            continue;
        QString const key = GetCanonicalFilePath(path);
        bool const listed = entries.contains(key);
        bool const signature = IsSignatureFile(path.mid(directory.size() + 1), path, named);
        if (!info.isFile() || info.isSymLink() || (!listed && !signature))
            return path + " is not listed by the directory's signature";
        if (listed && !IsTrustedFile(path, storage, entries))
            return path + " does not match the directory's signature";
        // The signature's files are data: nothing of them may run.
        if (signature && IsExecutable(info))
            return path + " is a file of the signature with an execute bit";
        found.insert(key);
    }
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
    {
        if (!found.contains(entry.key()))
            return entry.key() + ", which its manifest lists, lies outside " + directory;
    }
    return QString();
}

bool SecureFileSystemConfiguration::IsTrustedFile(QString const& path) const
{
    return IsTrustedFile(path, authorizedCertificates_, trustedFiles_);
}

bool SecureFileSystemConfiguration::IsTrustedContent(QString const& path, QByteArray const& content) const
{
    QByteArray signature;
    QSslKey const key = FindSigningKey(path, authorizedCertificates_, trustedFiles_, &signature);
    return !key.isNull() && SecurityUtils::VerifySignature(content, signature, key, QCryptographicHash::Sha1);
}

bool SecureFileSystemConfiguration::CheckTrusted(QString const& path, CertificateStorage const& storage,
                                                 TrustedFiles const& entries)
{
    QFileInfo const info(path);
    if (!info.isDir())
        return info.isFile() && IsTrustedFile(path, storage, entries);
    QStringList const names = QDir(path).entryList(ListedEntries);
    for (QString const& name : names)
    {
        if (!CheckTrusted(path + "/" + name, storage, entries))
            return false;
    }
    return true;
}

bool SecureFileSystemConfiguration::IsTrustedFile(QString const& path, CertificateStorage const& storage,
                                                  TrustedFiles const& entries)
{
    QByteArray signature;
    QSslKey const key = FindSigningKey(path, storage, entries, &signature);
    return !key.isNull() && SecurityUtils::VerifySignatureForFile(path, signature, key, QCryptographicHash::Sha1);
}

QString SecureFileSystemConfiguration::GetCanonicalFilePath(QString const& path)
{
    return QFileInfo(path).canonicalFilePath().toLower();
}

} // namespace Security
} // namespace Zorv
