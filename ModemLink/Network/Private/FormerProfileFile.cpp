/*
 * Locates the former profile file beside the custom one and decodes its bytes into a profile set,
 * reading the active id first and then the profiles.
 */
#include "ModemLink/Network/Private/FormerProfileFile.h"

#include "Basis/Communication/ProtocolMessage.h"

#include <QFileInfo>

namespace Zorv {
namespace Network {
namespace Private {

QString FormerProfileFile::GetPath(QString const& customProfilesPath)
{
    return QFileInfo(customProfilesPath).path() + "/Profiles.bin";
}

CustomProfileSet FormerProfileFile::Read(QByteArray const& bytes)
{
    Communication::ProtocolMessage message;
    message.AppendBuffer(bytes);
    CustomProfileSet result;
    message >> result.activeId >> result.profiles;
    for (auto entry = result.profiles.begin(); entry != result.profiles.end();)
        entry = entry.value().IsAuto() ? result.profiles.erase(entry) : std::next(entry);
    // This check must follow the removal, so that an active id naming an automatic profile is
    // cleared as well.
    if (!result.profiles.contains(result.activeId))
        result.activeId.clear();
    return result;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
