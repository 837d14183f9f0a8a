#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

namespace Zorv {
namespace Localization {

// The summary plug-in's resources: the diagnostic script and the progress
// animation, which the core and the generic units need; the skin derives it,
// adds its buttons' looks and keeps the one instance, which this library
// reaches through the forwarders below.
class SummaryResourceManager : public ResourceManagerBase
{
public:
    explicit SummaryResourceManager(LANGUAGE language);
    ~SummaryResourceManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void CreateInstance(LANGUAGE language);
    static SummaryResourceManager* GetInstance();

    // Read once; the report run calls it on its own thread.
    virtual QString const& DetailedReportFileContent();
    // The agent skin's form animation; 0 frames and null pictures, reported,
    // while no agent skin is bound.
    virtual int SummaryFormProgressAnimationPhasesCount() const;
    virtual QPixmap const& SummaryFormProgressAnimationBitmap(int phase);

private:
    QString detailedReportFileContent_;
    QPixmap const noFrame_;
};

} // namespace Localization
} // namespace Zorv
