#pragma once

#include "Basis/Network/NetworkProfile.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// Custom profiles and the active id as one file holds them.
struct CustomProfileSet
{
    bool hasActiveId = false;
    QString activeId;
    QMap<QString, NetworkProfile> profiles;
};

// The XML forms of the profile files.
class ProfileDocuments
{
public:
    // "NetworkProfiles" with "ActiveProfileId" and "CustomProfiles", UTF-8.
    static QByteArray WriteCustomProfiles(QString const& activeId, QMap<QString, NetworkProfile> const& profiles);
    // False when the text is not a document with exactly one "NetworkProfiles".
    static bool ReadCustomProfiles(QString const& text, CustomProfileSet& result);

    // Adds the "Profile" entries of the installation's document to the map,
    // each built over the map's profile for network id 0; entries without a
    // name, with network id 0 or with an id already present are skipped.
    // A document that is not well-formed or lacks exactly one "Profiles"
    // element adds nothing.
    static void ReadDefaultProfiles(QByteArray const& content, QMap<unsigned int, NetworkProfile>& defaults);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
