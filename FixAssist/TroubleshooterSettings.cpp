#include "FixAssist/TroubleshooterSettings.h"

#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"

#include <algorithm>

namespace Zorv {

using System::CriticalSectionLock;
using System::Settings;

char const* const TroubleshooterSettings::DOMAIN = "com.zorv.VelantaInternet";

void TroubleshooterSettings::InitializeSettings()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    Settings::InitializeSettings(DOMAIN);
}

Localization::LANGUAGE TroubleshooterSettings::GetLanguage()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    uint32_t const language = Settings::GetOverridableDword("Language", 0);
    if (language == Localization::LANGUAGE_English || language == Localization::LANGUAGE_Russian)
        return static_cast<Localization::LANGUAGE>(language);
    return Localization::LanguageHelper::GetDefaultLanguage();
}

bool TroubleshooterSettings::IsLogEnabled()
{
    return Settings::GetGlobalBoolean("LogEnabled", false);
}

bool TroubleshooterSettings::IsAssertEnabled()
{
    return Settings::GetGlobalBoolean("AssertEnabled", false);
}

int TroubleshooterSettings::GetCommandTimeLimitMilliseconds()
{
    uint32_t const seconds =
        Settings::GetGlobalDword("FixAssistCommandTimeLimitSeconds", DEFAULT_COMMAND_TIME_LIMIT_SECONDS);
    return static_cast<int>(std::clamp<uint32_t>(seconds, 1, MAX_COMMAND_TIME_LIMIT_SECONDS)) * 1000;
}

QString TroubleshooterSettings::GetInstallLocation()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    return System::RuntimePaths::GetGlobalDataDirectory() + "/";
}

} // namespace Zorv
