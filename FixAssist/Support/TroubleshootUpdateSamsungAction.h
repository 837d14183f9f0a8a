#pragma once

#include "FixAssist/Support/TroubleshootAction.h"

namespace Zorv {
namespace Support {

// A device-firmware action: it names its device, and running it only reports
// completion, as this system updates no firmware from FixAssist.
class TroubleshootUpdateSamsungAction : public TroubleshootAction
{
public:
    TroubleshootUpdateSamsungAction(QString const& workingDirectory, Localization::LANGUAGE language);

    bool Initialize(QSettings const& settings) override;
    bool Run() override;
    // Reports completion as Run does; the file name is not used, and nothing calls it.
    void UpdateSamsungFirmware(QString const& fileName);

private:
    QString deviceName_;
};

} // namespace Support
} // namespace Zorv
