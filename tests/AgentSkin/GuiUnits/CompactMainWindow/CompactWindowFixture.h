#pragma once

#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/support/MainWindowViewIds.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"
#include "tests/support/SkinViewRemoval.h"

#include <QStringList>
#include <QTest>
#include <QVariant>

namespace Zorv {
namespace Testing {

// Outlives the tree, whose view widgets note their hiding as it goes.
struct CompactViewHooks
{
    QStringList hooks_;
};

// The compact window as the skin's assembly adds it, with stand-in views under
// both groups that note their hooks and the showing and hiding of their
// widgets, and recorders at the paths the window runs.
class CompactWindowFixture : protected CompactViewHooks, public SkinHarness
{
protected:
    using Form = GUI::CompactMainWindow::VltCompactMainForm;
    using Unit = GuiUnits::CompactMainWindow::VltCompactMainFormUnit;

    explicit CompactWindowFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data");
        // The skin's own views give way to the noting ones.
        for (QString const& id : MainViewIds())
            PutNotingView("App.CompactForm.MainViews", id);
        for (QString const& id : WifiViewIds())
            PutNotingView("App.CompactForm.WifiViews", id);
        RecordActions({"OpenUrl"});
        for (QString const path : {"App.DetailedForm.Actions.Show", "App.DetailedForm.Actions.SwitchToTab",
                                   "App.DetailedForm.Actions.SwitchToViewGroup"})
            Record(path);
    }

    // A view whose widget notes being shown and hidden.
    class NotingView : public GuiUnits::MainWindow::Views::ViewUnit
    {
    public:
        NotingView(QString const& id, QStringList& hooks) : ViewUnit(id), hooks_(hooks) {}
        void OnActivating() override { hooks_ << GetId() + ".OnActivating"; }
        void OnActivated() override { hooks_ << GetId() + ".OnActivated"; }
        void OnDeactivating() override { hooks_ << GetId() + ".OnDeactivating"; }
        void OnDeactivated() override { hooks_ << GetId() + ".OnDeactivated"; }
        void updateLocalization() override {}

    protected:
        QWidget* CreateWidget() override { return new NotingWidget(GetId(), hooks_); }

    private:
        QStringList& hooks_;
    };

    class NotingWidget : public QWidget
    {
    public:
        NotingWidget(QString const& id, QStringList& hooks) : id_(id), hooks_(hooks) { setObjectName(id); }

    protected:
        void showEvent(QShowEvent*) override { hooks_ << id_ + " shown"; }
        void hideEvent(QHideEvent*) override { hooks_ << id_ + " hidden"; }

    private:
        QString id_;
        QStringList& hooks_;
    };

    void PutNotingView(QString const& group, QString const& id)
    {
        RemoveSkinView(group, id);
        Node(group).AddChildUnit(new NotingView(id, hooks_));
    }

    // Notes "<path>(<text>)", and whether the compact window was visible then.
    void Record(QString const& path)
    {
        int const dot = path.lastIndexOf('.');
        System::Delegate<void(QString const&)> const note([this, path](QString const& text) {
            calls_ << path + "(" + text + ")" + (IsWindowVisible() ? " over the compact window" : "");
        });
        Node(path.left(dot)).AddChildUnit(new GuiUnits::GuiActionUnit(path.mid(dot + 1), note));
    }

    static Unit* Compact() { return Node("App.CompactForm").GetUnit<Unit>(); }
    static Form* Window() { return dynamic_cast<Form*>(Compact()->GetWidget()); }
    static bool IsWindowVisible() { return Compact()->IsWidgetCreated() && Window()->isVisible(); }
    static QVariant WindowProperty(QString const& name)
    {
        return Node("App.CompactForm.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>()->GetPropertyVariant(name);
    }
    static QWidget* ViewWidget(QString const& group, QString const& id)
    {
        return Node("App.CompactForm." + group + "." + id).GetUnit<GuiUnits::MainWindow::Views::ViewUnit>()->GetWidget();
    }

    // Writes the four states; a null tries value removes the property.
    static void SetStates(int appState, int mainState, int wifiState, QVariant const& tries)
    {
        AppProperties()->SetPropertyVariant("CardUnlockTriesRemained", tries);
        SetAppProperty("WifiState", wifiState);
        SetAppProperty("MainState", mainState);
        SetAppProperty("AppState", appState);
    }

    // The window made and shown after the start-up event, as the agent does.
    void ShowWindow()
    {
        FireEvent("App.Events.Initialized");
        GuiUnits::Executable::Execute("App.CompactForm.Actions.Show");
        hooks_.clear();
    }

    static bool ModeButtonsShown()
    {
        Ui_CompactMainFormClass const& ui = Window()->ui;
        return !ui.Switch2g3gButton->isHidden() && !ui.SwitchWifiButton->isHidden() && !ui.filler_horiz->isHidden();
    }
};

} // namespace Testing
} // namespace Zorv
