#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ProgressViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"
#include "Basis/Network/LinkEnums.h"
#include "Widgetry/Localization/LocalizationProperty.h"

namespace Zorv {
namespace Localization {
class LocalizationManager;
} // namespace Localization

namespace GuiUnits {
namespace MainWindow {
namespace Views {

// What sets one progress view apart from the others.
struct ProgressViewRow
{
    Localization::LocalizationProperty Localization::LocalizationManager::*text;
    enum Animation
    {
        Progress,
        Scanning,
        SmallProgress,
    };
    enum Picture
    {
        FollowsSignal,   // the main link's picture of "SignalLevel"
        LevelZero,       // the main link's level-0 picture
        FormsOwn,        // the form's picture, never changed
    };
    Animation animation;
    int frameInterval;    // milliseconds per frame
    Picture picture;
};

// A view of a link passing between states: a text, the link picture and an
// animation that runs while the view is its window's current one.
class ProgressViewUnit : public ViewUnit
{
public:
    ProgressViewUnit(QString const& id, ProgressViewRow const& row);

    void Init() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void updateLocalization() override;
    void ResetProgress();
    void OnProgress();
    void SignalLevel_Changed(QString const& propertyName, Network::SIGNAL_LEVEL level);

    // Tests step the animations quickly; 0 restores each view's own pace.
    static void SetFrameIntervalForTests(int milliseconds);

protected:
    void InitWidget() override;
    // The widget's form, null (reported) when the widget is of another class.
    virtual Ui_ProgressForm* Form() = 0;

private:
    ProgressViewRow row_;
    ViewTimer timer_;

    static int testFrameInterval_;
};

template <typename Widget>
class ProgressViewUnitOf : public ProgressViewUnit
{
public:
    using ProgressViewUnit::ProgressViewUnit;

protected:
    QWidget* CreateWidget() override { return new Widget(); }
    Ui_ProgressForm* Form() override
    {
        Widget* view = GetWidget<Widget>();
        return view != nullptr ? &view->ui : nullptr;
    }
};

class VltConnectingViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedConnectingView>
{
public:
    explicit VltConnectingViewUnit(QString const& id);
};

class VltObtainingIpViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedObtainingIpView>
{
public:
    explicit VltObtainingIpViewUnit(QString const& id);
};

class VltDisconnectingViewUnit
    : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedDisconnectingView>
{
public:
    explicit VltDisconnectingViewUnit(QString const& id);
};

class VltScanningViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedScanningView>
{
public:
    explicit VltScanningViewUnit(QString const& id);
};

class VltTurningOffViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedTurningOffView>
{
public:
    explicit VltTurningOffViewUnit(QString const& id);
};

class VltTurningOnViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedTurningOnView>
{
public:
    explicit VltTurningOnViewUnit(QString const& id);
};

class VltWifiTurningOffViewUnit
    : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedWifiTurningOffView>
{
public:
    explicit VltWifiTurningOffViewUnit(QString const& id);
};

class VltWifiTurningOnViewUnit : public ProgressViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedWifiTurningOnView>
{
public:
    explicit VltWifiTurningOnViewUnit(QString const& id);
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
