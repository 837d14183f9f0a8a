// The settings that a peer's data reaches: the update server's entry action, file set and versions, the network-status server's address, the
// service-meter tables, and what a device or the network tells of the SIM.
// Each bound is far above what an honest peer sends, and all of them together,
// each text written at up to four bytes a character, stay far below the
// reader's cap of a settings file.
#include "Service/ServiceSettings.h"

#include "Basis/System/Logger.h"
#include "Basis/System/OnceReported.h"
#include "Service/Update/Private/WaitingSetup.h"

namespace Zorv {

namespace {

struct TextBound
{
    char const* key;
    // The bound holds for every key that starts with the text.
    bool isPrefix;
    int characters;
};

// A waiting setup's set and its entry action are bounded by the set's own
// bound; room is left for the key and the type tag.
int const SetCharacters = Update::Private::WaitingSetup::MAX_TEXT_CHARACTERS + 64;

TextBound const Bounds[] = {
    {"UpdateFileName", false, SetCharacters},
    {"UpdateFileSet", false, SetCharacters},
    {"LastCheckUpdateOldVersion", false, 256}, // four numbers
    {"LastCheckUpdateNewVersion", false, 256},
    {"NetworkStatusServerUrl", false, 2048},
    {"SignalQualitySpeedTable_", true, 2048},  // 49 numbers by default
    {"SpeedLevelTable_", true, 2048},
    {"PhoneNumbers_", true, 256},              // an IMSI and a number or a time
    {"TargetingCache_", true, 256},            // an identity of the device or SIM
    {"SavedConnectionModePreferences_", true, 256},
};

System::OnceReported refusals;

} // namespace

int ServiceSettings::GetTextBound(QString const& key)
{
    for (TextBound const& bound : Bounds)
    {
        if (bound.isPrefix ? key.startsWith(QLatin1String(bound.key)) : key == QLatin1String(bound.key))
            return bound.characters;
    }
    return 0;
}

bool ServiceSettings::IsWithinBound(QString const& key, QString const& stored)
{
    int const bound = GetTextBound(key);
    if (bound == 0 || key.size() + stored.size() <= bound)
        return true;
    // The key may hold a peer's text: cut.
    if (refusals.Note(key.left(64)) != System::OnceReported::Report::Known)
        LOG_ERROR("ServiceSettings: \"" << key.left(64) << "\" is not stored: with its " << stored.size()
                                        << " characters it is longer than its bound of " << bound);
    return false;
}

} // namespace Zorv
