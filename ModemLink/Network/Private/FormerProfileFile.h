#pragma once

#include "ModemLink/Network/Private/ProfileDocuments.h"

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// The custom-profile file of earlier versions, "Profiles.bin", in the protocol
// message encoding. Only read, to be converted.
class FormerProfileFile
{
public:
    // Beside the custom-profile file.
    static QString GetPath(QString const& customProfilesPath);
    // Its profiles without the automatic ones, and the active id only when it
    // names one of them. Throws SerializationException when the bytes end
    // before a field is complete (an empty file included).
    static CustomProfileSet Read(QByteArray const& bytes);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
