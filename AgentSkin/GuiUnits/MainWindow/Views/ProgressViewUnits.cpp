/*
 * Runs the views shown while a link passes between states. A small unit class per view hands its
 * text, animation, frame interval and picture to the shared base as a row, and the base does the
 * work. InitWidget creates the timer and loads the frames and picture into the form; OnActivated
 * resets the animation and starts the timer, whose ticks advance it through OnProgress until
 * OnDeactivated stops it. Signal changes arrive separately and touch just the link picture.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/ProgressViewUnits.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using Localization::LocalizationManager;
using System::Delegate;
using Row = ProgressViewRow;

namespace {

int const ProgressFrameInterval = 300;
int const ScanningFrameInterval = 200;

} // namespace

// Zero means no override. The value is shared by all progress units and read in OnActivated, so a
// change takes effect at a view's next activation, not on a timer already running.
int ProgressViewUnit::testFrameInterval_ = 0;

ProgressViewUnit::ProgressViewUnit(QString const& id, ProgressViewRow const& row) : ViewUnit(id), row_(row) {}

void ProgressViewUnit::SetFrameIntervalForTests(int milliseconds)
{
    testFrameInterval_ = milliseconds;
}

void ProgressViewUnit::Init()
{
    ViewUnit::Init();
    // Views with a fixed picture must not subscribe, or the next signal change would replace it.
    if (row_.picture == ProgressViewRow::FollowsSignal)
        Subscribe(this, "SignalLevel",
                  Delegate<void(QString const&, Network::SIGNAL_LEVEL)>(this, &ProgressViewUnit::SignalLevel_Changed));
    // AddAction needs the unit's node in the tree, so the actions are added here and not in the
    // constructor.
    AddAction(this, "ResetProgress", Delegate<void()>(this, &ProgressViewUnit::ResetProgress));
    AddAction(this, "OnProgress", Delegate<void()>(this, &ProgressViewUnit::OnProgress));
}

void ProgressViewUnit::InitWidget()
{
    Ui_ProgressForm* ui = Form();
    if (ui == nullptr)
        return;
    // Keeps the existing timer when the widget is made again.
    timer_.Create();
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    using Frames = Delegate<QPixmap const&(int)>;
    // The label gets a function from frame index to pixmap and a frame count. Both must belong to
    // the same animation, or the index could run past the frames.
    switch (row_.animation)
    {
    case ProgressViewRow::Progress:
        ui->ProgressIcon->init(Frames(resources, &Localization::ResourceManager::FormProgressAnimationBitmap),
                               resources->FormProgressAnimationPhasesCount());
        break;
    case ProgressViewRow::Scanning:
        ui->ProgressIcon->init(Frames(resources, &Localization::VltResourceManager::FormScanningAnimationBitmap),
                               resources->FormScanningAnimationPhasesCount());
        break;
    case ProgressViewRow::SmallProgress:
        ui->ProgressIcon->init(Frames(resources, &Localization::VltResourceManager::FormProgressAnimationSmallBitmap),
                               resources->FormProgressAnimationSmallPhasesCount());
        break;
    }
    if (row_.picture != ProgressViewRow::FormsOwn)
    {
        // SignalLevel_Changed drops values that come before the widget exists, so the current
        // level is read here. A missing property converts to 0 and gives the level-0 picture.
        int const level = row_.picture == ProgressViewRow::FollowsSignal ? AppProperty("SignalLevel").toInt() : 0;
        SignalLevel_Changed(QString(), static_cast<Network::SIGNAL_LEVEL>(level));
    }
    updateLocalization();
}

void ProgressViewUnit::OnActivated()
{
    ViewUnit::OnActivated();
    if (!IsWidgetCreated())
        return;
    // Reset before the timer starts, so a view shown again does not go on from the frame where it
    // stopped.
    ResetProgress();
    // With an override of 10 all views step every 10 ms; with 0 the scanning view steps every 200
    // ms and the others every 300 ms.
    int const interval = testFrameInterval_ > 0 ? testFrameInterval_ : row_.frameInterval;
    timer_.Start(Delegate<void()>(this, &ProgressViewUnit::OnProgress), interval, false);
}

void ProgressViewUnit::OnDeactivated()
{
    ViewUnit::OnDeactivated();
    timer_.Stop();
}

void ProgressViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    // The row holds a pointer to a member of the manager, not the text itself, so this call picks
    // up the value of the language now in use.
    if (Ui_ProgressForm* ui = Form())
        ui->AdditionalTextLabel->setText((LocalizationManager::GetInstance()->*row_.text).GetData()->value);
}

void ProgressViewUnit::ResetProgress()
{
    if (IsWidgetCreated())
        Form()->ProgressIcon->reset();
}

void ProgressViewUnit::OnProgress()
{
    if (IsWidgetCreated())
        Form()->ProgressIcon->incrementProgress();
}

void ProgressViewUnit::SignalLevel_Changed(QString const&, Network::SIGNAL_LEVEL level)
{
    // A level that comes too early is not lost: InitWidget reads the property again.
    if (IsWidgetCreated())
        Form()->ConnectionIcon->setPixmap(Localization::ResourceManager::GetInstance()->ConnectionPixmap(level));
}

// The braces fill ProgressViewRow in its declared order: text, animation, milliseconds per frame,
// picture. Reordering the struct's fields means changing all the rows below.
VltConnectingViewUnit::VltConnectingViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_ConnectingView_TitleText, Row::Progress, ProgressFrameInterval, Row::FollowsSignal})
{
}

VltObtainingIpViewUnit::VltObtainingIpViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_ObtainingIpView_AdditionalText, Row::Progress, ProgressFrameInterval, Row::FollowsSignal})
{
}

VltDisconnectingViewUnit::VltDisconnectingViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_DisconnectingView_TitleText, Row::Progress, ProgressFrameInterval, Row::FollowsSignal})
{
}

// Steps faster than the other views, five frames a second, and shows the level-0 picture whatever
// the signal is.
VltScanningViewUnit::VltScanningViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_ScanningView_TitleText, Row::Scanning, ScanningFrameInterval, Row::LevelZero})
{
}

VltTurningOffViewUnit::VltTurningOffViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_TurningOffView_TitleText, Row::Progress, ProgressFrameInterval, Row::LevelZero})
{
}

VltTurningOnViewUnit::VltTurningOnViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_TurningOnView_TitleText, Row::Progress, ProgressFrameInterval, Row::LevelZero})
{
}

// With FormsOwn, InitWidget sets no picture and Init does not subscribe, so the form's own picture
// stays.
VltWifiTurningOffViewUnit::VltWifiTurningOffViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_WifiTurningOffView_TitleText, Row::SmallProgress, ProgressFrameInterval, Row::FormsOwn})
{
}

VltWifiTurningOnViewUnit::VltWifiTurningOnViewUnit(QString const& id)
    : ProgressViewUnitOf(id, {&LocalizationManager::MainWindow_WifiTurningOnView_TitleText, Row::SmallProgress, ProgressFrameInterval, Row::FormsOwn})
{
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
