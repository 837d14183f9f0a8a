#pragma once

#include "Widgetry/Localization/Language.h"

#include <QString>

namespace Zorv {

// FixAssist's preference keys, read from the system's shared domain; it writes none.
class TroubleshooterSettings
{
public:
    static char const* const DOMAIN;
    // A command that runs longer is ended: a repair step that hangs must not
    // keep its process (and, for root, its privileges) forever.
    static constexpr uint32_t DEFAULT_COMMAND_TIME_LIMIT_SECONDS = 300;
    // No repair step of an operator takes longer than an hour.
    static constexpr uint32_t MAX_COMMAND_TIME_LIMIT_SECONDS = 3600;

    static void InitializeSettings();
    // "Language" 1 or 2 as stored, any other value the desktop's preference.
    static Localization::LANGUAGE GetLanguage();
    static bool IsLogEnabled();
    static bool IsAssertEnabled();
    // "FixAssistCommandTimeLimitSeconds", 1 to the maximum.
    static int GetCommandTimeLimitMilliseconds();
    // The global data folder, where the content directories live, ending in "/".
    static QString GetInstallLocation();
};

} // namespace Zorv
