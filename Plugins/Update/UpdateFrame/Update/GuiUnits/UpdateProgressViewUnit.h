#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// "ProgressView": the download's percentage in a bar and a text, and Cancel
// for an application download only. Its action "Actions.SetProgress" takes
// the percentage.
class UpdateProgressViewUnit : public UpdateViewUnit
{
public:
    explicit UpdateProgressViewUnit(QString const& id);

    void Init() override;
    // Takes 9 and 13, from 0 percent.
    bool SetUpdateResult(UPDATE_RESULT result) override;

    // Stored and published as it comes: the service's value is shown, not
    // corrected. The skin's override calls it first.
    virtual void SetProgress(int progress);
    virtual void ShowCancelButton(bool show) = 0;

    int GetProgress() const { return progress_; }

private:
    int progress_;
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
