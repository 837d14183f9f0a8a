#include "FixAssist/Support/TroubleshootUpdateSamsungAction.h"

namespace Zorv {
namespace Support {

TroubleshootUpdateSamsungAction::TroubleshootUpdateSamsungAction(QString const& workingDirectory,
                                                                 Localization::LANGUAGE language)
    : TroubleshootAction(workingDirectory, language)
{}

bool TroubleshootUpdateSamsungAction::Initialize(QSettings const& settings)
{
    if (!TroubleshootAction::Initialize(settings))
        return false;
    deviceName_ = settings.value("device_name").toString();
    return !deviceName_.isEmpty();
}

bool TroubleshootUpdateSamsungAction::Run()
{
    UpdateSamsungFirmware(QString());
    return true;
}

void TroubleshootUpdateSamsungAction::UpdateSamsungFirmware(QString const& /*fileName*/)
{
    RaiseCompleted();
}

} // namespace Support
} // namespace Zorv
