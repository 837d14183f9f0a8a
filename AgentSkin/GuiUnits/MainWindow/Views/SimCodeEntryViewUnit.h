#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/SimCodeViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A view where the user types a SIM code: a masked entry, Enter, the tries
// line and an error tooltip. A typed code is sent once: the entry waits until
// the refusal comes, the view is shown anew, or the wait limit passes, so a
// lost answer cannot lock the field. The code itself is never logged.
class SimCodeEntryViewUnit : public ViewUnit
{
public:
    // Where the views' differences lie.
    enum CODE
    {
        CODE_Pin,
        CODE_CardUnlock
    };

    static constexpr int AnswerWaitLimit = 60000;

    SimCodeEntryViewUnit(QString const& id, bool forDetailedForm, CODE code);
    ~SimCodeEntryViewUnit() override;

    void Init() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void updateLocalization() override;

    void CodeFailed();
    void TriesRemained_Changed(QString const& propertyName, int tries);
    void EnterButton_Clicked();
    void ErrorTooltip_Clicked();
    void PasswordLineEdit_TextChanged(QString const& text);
    void ClearPassword();

    // Tests shorten the wait for an answer; 0 restores AnswerWaitLimit.
    static void SetAnswerWaitLimitForTests(int milliseconds);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    Ui_CodeEntryForm* Form();
    void StopWaiting();
    void AnswerWaitExpired();

    bool forDetailedForm_;
    CODE code_;
    // True from a real activation until the window hides the view: the
    // window's repeated passes over a current view leave the entry alone.
    bool current_ = false;
    unsigned int waitTimerId_ = 0;

    static int testAnswerWaitLimit_;
};

class VltPasswordRequiredViewUnit : public SimCodeEntryViewUnit
{
public:
    VltPasswordRequiredViewUnit(QString const& id, bool forDetailedForm)
        : SimCodeEntryViewUnit(id, forDetailedForm, CODE_Pin)
    {
    }
};

class VltCardUnlockCodeRequiredViewUnit : public SimCodeEntryViewUnit
{
public:
    VltCardUnlockCodeRequiredViewUnit(QString const& id, bool forDetailedForm)
        : SimCodeEntryViewUnit(id, forDetailedForm, CODE_CardUnlock)
    {
    }
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
