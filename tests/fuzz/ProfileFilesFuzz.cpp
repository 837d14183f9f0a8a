// The connection profile files with arbitrary content; the first byte picks
// the reader: the custom-profile document, the installation's default-profile
// document, the former binary file, or the encrypted file (the rest is
// encrypted with the installation's key first, so the fuzzer reaches the
// document inside). Bad files are refused, never a crash.
#include "Basis/Communication/SerializationException.h"
#include "Basis/Security/SecurityUtils.h"
#include "ModemLink/Network/Private/EncryptedProfileFile.h"
#include "ModemLink/Network/Private/FormerProfileFile.h"
#include "ModemLink/Network/Private/ProfileDocuments.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace Zorv::Network::Private;

namespace {

void ReadEncrypted(QByteArray const& plainText)
{
    static QTemporaryDir folder;
    static ProfileFileKey key;
    // In the key's folder, which the service's start makes.
    static bool const haveKey =
        QDir().mkpath(QFileInfo(ProfileFileKey::GetPath()).path()) && ProfileFileKey::Obtain(key);
    if (!haveKey)
        return;
    QByteArray padded = plainText;
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    QString const path = folder.path() + "/NetworkProfiles.bin";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(Zorv::Security::SecurityUtils::EncryptAes128(padded, key.key, key.iv));
    }
    QString text;
    CustomProfileSet read;
    if (EncryptedProfileFile::Read(path, text) == EncryptedProfileFile::ReadOutcome::Read)
        ProfileDocuments::ReadCustomProfiles(text, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    QByteArray const content(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    switch (data[0] % 4)
    {
    case 0:
    {
        CustomProfileSet read;
        if (ProfileDocuments::ReadCustomProfiles(QString::fromUtf8(content), read))
            ProfileDocuments::WriteCustomProfiles(read.activeId, read.profiles);
        break;
    }
    case 1:
    {
        QMap<unsigned int, Zorv::Network::NetworkProfile> defaults;
        defaults.insert(0, Zorv::Network::NetworkProfile(QString("auto")));
        ProfileDocuments::ReadDefaultProfiles(content, defaults);
        break;
    }
    case 2:
        try
        {
            FormerProfileFile::Read(content);
        }
        catch (Zorv::Communication::SerializationException const&)
        {
        }
        break;
    default:
        ReadEncrypted(content);
        break;
    }
    return 0;
}
