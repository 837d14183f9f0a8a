/*
 * Decides whether files and whole directories are covered by signatures whose signers pass the
 * configured certificate checks. ProcessDirectory is the core: it filters the signers found under
 * META-INF/certs, has one of them verify the manifest through the signature list, and only then
 * turns the manifest into a map from canonical path to signature. The directory checks work on the
 * storage and entries of that one call, while RegisterVerifiableDirectory merges them into the
 * members that the path-only checks consult. Customer and trusted certificates must be set before
 * a directory is processed, because its signers are judged against them at that moment.
 */
#include "Basis/Security/SecureFileSystemConfiguration.h"

#include "Basis/Security/SecurityUtils.h"
#include "Basis/Security/SignatureFileLimits.h"
#include "Basis/System/IO/BoundedFileRead.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

namespace Zorv {
namespace Security {

namespace {

char const* const ManifestName = "META-INF/MANIFEST";

QDir::Filters const ListedEntries = QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot;

char const* const SignatureListName = "META-INF/MANIFEST.SIG";
// The trailing slash matters: IsSignatureFile cuts this prefix off and takes the rest as a bare
// file name, so "META-INF/certs/a.pem" leaves "a.pem".
QString const CertificatesFolder = "META-INF/certs/";

using Limits = SignatureFileLimits;

QString CanceledCheck(QString const& directory)
{
    return directory + ": the check was canceled";
}

bool IsCanceled(System::Delegate<bool()> const& isCanceled)
{
    // An empty delegate, the default argument of the public methods, means that nobody can cancel.
    return !isCanceled.IsEmpty() && isCanceled();
}

// The file's bytes when it is a regular file of at most the cap.
bool ReadWithin(QString const& path, qint64 cap, QByteArray* bytes)
{
    // The bytes are assigned whether or not the read succeeded, so callers go by the result.
    System::IO::BoundedFileRead const read(path, cap);
    *bytes = read.GetBytes();
    return read.IsRead();
}

QString NoFileWithin(QString const& directory, char const* name, qint64 cap)
{
    // ReadWithin tells only success or failure, so one text covers both a missing file and one
    // over the cap.
    return directory + ": " + name + " is no file of at most " + QString::number(cap) + " bytes";
}

QByteArray ReadCertificateFile(QString const& path, bool* opened)
{
    // A file over the cap also comes back with opened set to false.
    QByteArray bytes;
    *opened = ReadWithin(path, Limits::MAX_CERTIFICATE_FILE_BYTES, &bytes);
    return bytes;
}

QString LongLine(QString const& directory, char const* name)
{
    return directory + ": " + name + " has a line of more than " + QString::number(Limits::MAX_LINE_BYTES) +
           " bytes";
}

// Signature and digest stay as the text of their lines, base64 and hex; whoever uses an entry
// decodes them.
struct ListEntry
{
    QByteArray name;
    QByteArray signature;
    QByteArray digest;
};

// The signature list's entries, read to its end: a line over the limit
// refuses the list wherever it stands, past the entries that are tried too.
// Why the list is refused, with no entries, or an empty text.
QString ReadSignatureList(QString const& directory, QVector<ListEntry>* entries)
{
    entries->clear();
    QByteArray bytes;
    if (!ReadWithin(directory + "/" + SignatureListName, Limits::MAX_SIGNATURE_LIST_BYTES, &bytes))
        return NoFileWithin(directory, SignatureListName, Limits::MAX_SIGNATURE_LIST_BYTES);
    QBuffer list(&bytes);
    list.open(QIODevice::ReadOnly);
    ListEntry entry;
    SecureFileSystemConfiguration::EntryRead read;
    // The entry can be reused because ReadManifestEntry clears all three fields at the start of
    // each call.
    while ((read = SecureFileSystemConfiguration::ReadManifestEntry(list, entry.name, entry.signature,
                                                                     entry.digest)) ==
           SecureFileSystemConfiguration::EntryRead::Entry)
        entries->append(entry);
    // A list read to its end without a single entry is no refusal here; ProcessDirectory then
    // finds nothing that verifies the manifest.
    if (read != SecureFileSystemConfiguration::EntryRead::LongLine)
        return QString();
    entries->clear();
    return LongLine(directory, SignatureListName);
}

// The fingerprints of the certificates the signature list names.
QSet<QByteArray> NamedCertificates(QString const& directory)
{
    QVector<ListEntry> entries;
    // The refusal text is not needed: a refused list leaves no entries, so the set is empty and no
    // certificate counts as named.
    ReadSignatureList(directory, &entries);
    QSet<QByteArray> digests;
    for (ListEntry const& entry : entries)
        digests.insert(QByteArray::fromHex(entry.digest));
    return digests;
}

// A certificate the signature list names, alone in its file: nothing else
// rides along under a name that counts as the signature.
bool IsNamedCertificate(QString const& path, QSet<QByteArray> const& named)
{
    bool opened = false;
    QByteArray text = ReadCertificateFile(path, &opened);
    QList<QSslCertificate> const certificates = QSslCertificate::fromData(text, QSsl::Pem);
    // The parser skips text around a PEM block, so a count of one does not show that the file
    // holds nothing else; comparing with the certificate encoded anew does. Line endings are
    // unified first so that a file with CRLF still matches. The count must be tested before
    // first(), which needs a non-empty list.
    return opened && certificates.size() == 1 &&
           text.replace("\r\n", "\n").trimmed() == certificates.first().toPem().trimmed() &&
           named.contains(CertificateStorage::GetFingerprint(certificates.first()));
}

// The files the signature itself is made of, by their path in the directory.
bool IsSignatureFile(QString const& relative, QString const& path, QSet<QByteArray> const& named)
{
    if (relative == ManifestName || relative == SignatureListName)
        return true;
    // Only files directly in the folder qualify: "META-INF/certs/sub/a.pem" leaves "sub/a.pem",
    // whose slash rules it out. The file is read last, after the path has passed.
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
    // The map's keys were made by GetCanonicalFilePath, so the path must go through it too. The
    // signature is written only when an entry is found; callers test the key for null before using
    // it.
    auto const entry = entries.constFind(SecureFileSystemConfiguration::GetCanonicalFilePath(path));
    if (entry == entries.constEnd())
        return QSslKey();
    *signature = entry->signature;
    return storage.GetPublicKey(entry->certificateDigest);
}

} // namespace

void SecureFileSystemConfiguration::SetCustomerCertificate(QSslCertificate const& certificate)
{
    // The first certificate stays for good: a second call is refused even with the same
    // certificate.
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
    // Each certificate serves twice: the list is what signer certificates are verified against,
    // and the authorized storage is where the path-only checks find public keys.
    trustedCertificates_.append(certificate);
    AddAuthorizedCertificate(certificate, CertificateStorage::GetFingerprint(certificate));
}

void SecureFileSystemConfiguration::AddTrustedCertificates(QList<QSslCertificate> const& certificates)
{
    for (QSslCertificate const& certificate : certificates)
        AddTrustedCertificate(certificate);
}

// Keeps one certificate per fingerprint: an unknown one is added, the same one again is ignored,
// and a different one is logged while the present one stays. The fingerprint serves only the
// lookup, so it must be the certificate's own.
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

SecureFileSystemConfiguration::EntryRead SecureFileSystemConfiguration::ReadManifestEntry(QIODevice& manifest,
                                                                                       QByteArray& name,
                                                                                       QByteArray& signature,
                                                                                       QByteArray& digest)
{
    // Cleared so that nothing of the previous entry can complete the next one.
    name.clear();
    signature.clear();
    digest.clear();
    while (!manifest.atEnd())
    {
        // Asked for at most one byte past the limit (the size given counts a terminating zero).
        QByteArray const line = manifest.readLine(SignatureFileLimits::MAX_LINE_BYTES + 2);
        // The line still holds its newline, which counts: under a limit of 10, nine characters and
        // a newline pass, ten and a newline do not.
        if (line.size() > SignatureFileLimits::MAX_LINE_BYTES)
            return EntryRead::LongLine;
        // The offsets 6, 11 and 18 are the lengths of the prefixes, and trimming drops the line
        // ending, so "Name: a.txt\r\n" gives "a.txt". Signature and digest lines that come before
        // a non-empty name are ignored.
        if (line.startsWith("Name: "))
            name = line.mid(6).trimmed();
        else if (line.startsWith("Signature: ") && !name.isEmpty())
            signature = line.mid(11).trimmed();
        else if (line.startsWith("Cert-SHA1-Digest: ") && !name.isEmpty() && !signature.isEmpty())
        {
            digest = line.mid(18).trimmed();
            return EntryRead::Entry;
        }
    }
    // An entry cut off by the end is reported as End although name or signature may be filled, so
    // callers must go by the result.
    return EntryRead::End;
}

bool SecureFileSystemConfiguration::TryProcessManifestEntry(QIODevice& manifest, QByteArray& name,
                                                            QByteArray& signature, QByteArray& digest)
{
    // End and LongLine both become false; a caller that must tell them apart needs
    // ReadManifestEntry.
    return ReadManifestEntry(manifest, name, signature, digest) == EntryRead::Entry;
}

CertificateStorage SecureFileSystemConfiguration::ReadSignerCertificates(QStringList const& paths) const
{
    CertificateStorage signers;
    for (QString const& path : paths)
    {
        bool opened = false;
        QSslCertificate const certificate(ReadCertificateFile(path, &opened), QSsl::Pem);
        // A file that fails one of these tests is skipped without refusing the directory. Entries
        // that name its certificate then find no key in the storage.
        if (opened && !certificate.isNull() && SecurityUtils::IsCodeSigningCertificate(certificate) &&
            SecurityUtils::IsIssuedCertificate(certificate, customerCertificate_) &&
            SecurityUtils::VerifyCertificate(certificate, trustedCertificates_, true))
            signers.AddCertificate(certificate);
    }
    return signers;
}

QString SecureFileSystemConfiguration::ProcessDirectory(QString const& directory, CertificateStorage& storage,
                                                        TrustedFiles& entries,
                                                        System::Delegate<bool()> const& isCanceled) const
{
    // Both outputs are emptied first and storage is filled only at the very end, so a refusal at
    // any point leaves the caller with neither signers nor entries.
    storage.Clear();
    entries.clear();
    QDir const certificates(directory + "/META-INF/certs");
    // Subdirectories and hidden entries count towards the cap, and the count comes before any
    // certificate is parsed. A missing folder counts zero and is refused further down, where no
    // signer verifies the manifest.
    if (certificates.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() >
        Limits::MAX_CERTIFICATES)
        return directory + ": META-INF/certs holds more than " + QString::number(Limits::MAX_CERTIFICATES) +
               " entries";
    QStringList paths;
    for (QString const& name : certificates.entryList(QDir::Files))
        paths << certificates.filePath(name);
    CertificateStorage const signers = ReadSignerCertificates(paths);

    // The manifest is read once: the entries come from the very bytes whose signature was checked.
    QByteArray manifestBytes;
    if (!ReadWithin(directory + "/" + ManifestName, Limits::MAX_MANIFEST_BYTES, &manifestBytes))
        return NoFileWithin(directory, ManifestName, Limits::MAX_MANIFEST_BYTES);
    QVector<ListEntry> list;
    QString const listRefusal = ReadSignatureList(directory, &list);
    if (!listRefusal.isEmpty())
        return listRefusal;
    // One digest for all the entries that name the manifest, however many.
    QByteArray const manifestDigest = manifestDigest_.IsEmpty()
                                          ? SecurityUtils::SignedDigest(manifestBytes, QCryptographicHash::Sha1)
                                          : manifestDigest_(manifestBytes);
    bool verified = false;
    int tried = 0;
    // Only entries that name the manifest use up a try, including those whose signer is unknown.
    // With a bound of 3, a list of one other name and four manifest entries has its first three
    // manifest entries tried and the fourth left alone. The first success ends the loop.
    for (auto entry = list.cbegin();
         !verified && tried < Limits::MAX_MANIFEST_SIGNATURES_TRIED && entry != list.cend(); ++entry)
    {
        if (entry->name != ManifestName)
            continue;
        ++tried;
        QSslKey const key = signers.GetPublicKey(QByteArray::fromHex(entry->digest));
        verified = !key.isNull() &&
                   SecurityUtils::VerifyDigestSignature(manifestDigest, QByteArray::fromBase64(entry->signature),
                                                        key, QCryptographicHash::Sha1);
    }
    // Past the bound a genuine entry may follow unread: the refusal says so.
    if (!verified && tried == Limits::MAX_MANIFEST_SIGNATURES_TRIED)
        return directory + ": none of the first " + QString::number(tried) + " entries naming " + ManifestName +
               " in " + SignatureListName + " verifies it, and no more are tried";
    // Fewer tries than the bound were made, perhaps none: the list may not name the manifest at
    // all, or its signers may be unknown or their signatures wrong.
    if (!verified)
        return directory + ": no signer of META-INF/certs verifies its manifest";

    QBuffer manifest(&manifestBytes);
    manifest.open(QIODevice::ReadOnly);
    QByteArray name, signature, digest;
    EntryRead read;
    while ((read = ReadManifestEntry(manifest, name, signature, digest)) == EntryRead::Entry)
    {
        if (IsCanceled(isCanceled))
        {
            // Drops the entries gathered so far, since a canceled check must not pass on part of a
            // manifest.
            entries.clear();
            return CanceledCheck(directory);
        }
        // A listed file that does not exist gives an empty path, so any number of missing files
        // share one empty key, which the directory checks look for. When two names lead to the
        // same path, the later entry replaces the earlier.
        QString const path = GetCanonicalFilePath(directory + "/" + QString::fromLatin1(name));
        entries.insert(path, TrustedFileInfo{QByteArray::fromBase64(signature), QByteArray::fromHex(digest)});
    }
    // A long line refuses the manifest even after valid entries, which are dropped with it.
    if (read == EntryRead::LongLine)
    {
        entries.clear();
        return LongLine(directory, ManifestName);
    }
    storage = signers;
    return QString();
}

void SecureFileSystemConfiguration::RegisterVerifiableDirectory(QString const& directory)
{
    CertificateStorage storage;
    TrustedFiles entries;
    // The refusal text can be ignored: storage and entries are then empty and the loops below do
    // nothing.
    ProcessDirectory(directory, storage, entries);
    QList<QByteArray> const fingerprints = storage.GetAllCertificateFingerprints();
    // All fingerprints are checked before anything is added, so a conflict on the last one still
    // leaves both members as they were.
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
    // A path registered before takes the signature of the later directory.
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        trustedFiles_.insert(it.key(), it.value());
}

bool SecureFileSystemConfiguration::IsTrustedDirectory(QString const& directory) const
{
    CertificateStorage storage;
    TrustedFiles entries;
    // The refusal text is not looked at: a refused directory has no entries, so the first file met
    // below finds no key and fails.
    ProcessDirectory(directory, storage, entries);
    // A listed file that is missing leaves the directory incomplete.
    if (entries.contains(QString()))
        return false;
    QStringList const names = QDir(directory).entryList(ListedEntries);
    for (QString const& name : names)
    {
        // Only the META-INF at the top is passed over; one deeper down is checked like any other
        // folder.
        if (name.compare("META-INF", Qt::CaseInsensitive) != 0 && !CheckTrusted(directory + "/" + name, storage, entries))
            return false;
    }
    return true;
}

bool SecureFileSystemConfiguration::IsWhollySignedDirectory(QString const& directory,
                                                           System::Delegate<bool()> const& isCanceled) const
{
    QString const refusal = WhollySignedRefusal(directory, isCanceled);
    if (refusal.isEmpty())
        return true;
    // A canceled check arrives as a refusal too and is logged the same way.
    LOG_ERROR(System::Type::GetShortName<SecureFileSystemConfiguration>() << ": " << refusal);
    return false;
}

QString SecureFileSystemConfiguration::WhollySignedRefusal(QString const& directory,
                                                           System::Delegate<bool()> const& isCanceled) const
{
    // Asked before ProcessDirectory so that a missing file gets its own text, not the one it
    // shares with an oversized file.
    for (char const* const name : {ManifestName, SignatureListName})
    {
        if (!QFileInfo(directory + "/" + name).isFile())
            return directory + " has no " + name;
    }
    CertificateStorage storage;
    TrustedFiles entries;
    QString const refusal = ProcessDirectory(directory, storage, entries, isCanceled);
    if (!refusal.isEmpty())
        return refusal;
    if (entries.isEmpty())
        return directory + ": its manifest lists no file";
    if (entries.contains(QString()))
        return directory + ": a file its manifest lists is missing";
    QSet<QByteArray> const named = NamedCertificates(directory);
    QSet<QString> found;
    // Hidden and system entries are included and META-INF is walked as well, so that each unlisted
    // file comes up.
    QDirIterator walk(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
    {
        if (IsCanceled(isCanceled))
            return CanceledCheck(directory);
        QString const path = walk.next();
        QFileInfo const info = walk.fileInfo();
        // The iterator descends into real directories by itself. A link to a directory is not
        // followed and goes on to be refused below.
        if (info.isDir() && !info.isSymLink())
            continue;
        QString const key = GetCanonicalFilePath(path);
        bool const listed = entries.contains(key);
        // The directory must come without a trailing slash: for "/srv/app" nine characters are
        // cut, and "/srv/app/META-INF/MANIFEST" leaves "META-INF/MANIFEST".
        bool const signature = IsSignatureFile(path.mid(directory.size() + 1), path, named);
        // A link is refused even when its target is listed, because its key is the target's path.
        // Pipes, devices and dangling links fail isFile.
        if (!info.isFile() || info.isSymLink() || (!listed && !signature))
            return path + " is not listed by the directory's signature";
        // False can also mean that the check was canceled midway, so the delegate is asked again
        // to choose the text; it has to keep answering true once canceled.
        if (listed && !IsTrustedFile(path, storage, entries, isCanceled))
            return IsCanceled(isCanceled) ? CanceledCheck(directory)
                                          : path + " does not match the directory's signature";
        // The signature's files are data: nothing of them may run.
        if (signature && IsExecutable(info))
            return path + " is a file of the signature with an execute bit";
        found.insert(key);
    }
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
    {
        // With directory "/srv/app", the name "../other.txt" becomes the key "/srv/other.txt",
        // which the walk cannot meet.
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
    // The path only selects the entry, and the bytes come from the caller. The file must still
    // exist, or its canonical path is empty.
    QSslKey const key = FindSigningKey(path, authorizedCertificates_, trustedFiles_, &signature);
    return !key.isNull() && SecurityUtils::VerifySignature(content, signature, key, QCryptographicHash::Sha1);
}

bool SecureFileSystemConfiguration::CheckTrusted(QString const& path, CertificateStorage const& storage,
                                                 TrustedFiles const& entries)
{
    QFileInfo const info(path);
    // Whatever is neither directory nor regular file, such as an entry that vanished since the
    // listing, is not trusted.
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
                                                  TrustedFiles const& entries,
                                                  System::Delegate<bool()> const& isCanceled)
{
    QByteArray signature;
    QSslKey const key = FindSigningKey(path, storage, entries, &signature);
    // A path without an entry, or with a signer the storage does not hold, fails before the file
    // is verified.
    return !key.isNull() &&
           SecurityUtils::VerifySignatureForFile(path, signature, key, QCryptographicHash::Sha1, isCanceled);
}

QString SecureFileSystemConfiguration::GetCanonicalFilePath(QString const& path)
{
    // Map keys and lookups both take this form, so it can change only for both at once. Links and
    // ".." are resolved: "/srv/x/../App/A.txt" becomes "/srv/app/a.txt".
    return QFileInfo(path).canonicalFilePath().toLower();
}

} // namespace Security
} // namespace Zorv
