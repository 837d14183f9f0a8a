#pragma once

#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/ViewDecisionRows.h"
#include "tests/support/MainWindowViewIds.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"
#include "tests/support/SkinUnitRemoval.h"

#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>

namespace Zorv {
namespace Testing {

// Outlives the tree, whose view widgets note their hiding as it goes.
struct MainWindowViewHooks
{
    QStringList hooks_;
};

// Both main windows as the skin's assembly adds them, with stand-in views in
// place of the skin's own under both groups of both windows; the views note
// their hooks and the showing and hiding of their widgets.
class MainWindowFixture : protected MainWindowViewHooks, public SkinHarness
{
protected:
    explicit MainWindowFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data");
        for (QString const window : {"App.CompactForm", "App.DetailedForm"})
        {
            for (QString const& id : MainViewIds())
                PutNotingView(window, "MainViews", id);
            for (QString const& id : WifiViewIds())
                PutNotingView(window, "WifiViews", id);
        }
    }

    // Puts the unit in place of the one the node holds.
    static void Replace(QString const& parentPath, GuiUnits::GuiUnitBase* unit)
    {
        Node(parentPath).RemoveChildUnit(unit->GetId());
        Node(parentPath).AddChildUnit(unit);
    }

    // The skin's own view, with the handlers it added elsewhere, gives way to a noting one.
    void PutNotingView(QString const& window, QString const& group, QString const& id)
    {
        RemoveSkinUnit(window + "." + group, id);
        Node(window + "." + group).AddChildUnit(new NotingView(window + "." + id, id, hooks_));
    }

    // A view whose widget notes being shown and hidden; the window's views
    // note themselves by their id alone.
    class NotingView : public GuiUnits::MainWindow::Views::ViewUnit
    {
    public:
        NotingView(QString const& path, QString const& id, QStringList& hooks)
            : ViewUnit(id), name_(path.startsWith("App.CompactForm") ? id : path.mid(4)), hooks_(hooks)
        {
        }
        void OnActivating() override { hooks_ << name_ + ".OnActivating"; }
        void OnActivated() override { hooks_ << name_ + ".OnActivated"; }
        void OnDeactivating() override { hooks_ << name_ + ".OnDeactivating"; }
        void OnDeactivated() override { hooks_ << name_ + ".OnDeactivated"; }
        void updateLocalization() override {}

    protected:
        QWidget* CreateWidget() override { return new NotingWidget(name_, hooks_); }

    private:
        QString name_;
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

    // Puts a recorder in place of the unit at path; it notes "<path>(<text>)"
    // and what context_ says at that moment.
    void Record(QString const& path)
    {
        int const dot = path.lastIndexOf('.');
        System::Delegate<void(QString const&)> const note([this, path](QString const& text) {
            calls_ << path + "(" + text + ")" + (context_ ? context_() : QString());
        });
        Replace(path.left(dot), new GuiUnits::GuiActionUnit(path.mid(dot + 1), note));
    }

    static QVariant PropertyOf(QString const& window, QString const& name)
    {
        return Node(window + ".Properties").GetUnit<GuiUnits::GuiPropertiesUnit>()->GetPropertyVariant(name);
    }
    static QWidget* ViewWidgetOf(QString const& window, QString const& group, QString const& id)
    {
        return Node(window + "." + group + "." + id).GetUnit<GuiUnits::MainWindow::Views::ViewUnit>()->GetWidget();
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
    void ShowWindowAt(QString const& window)
    {
        FireEvent("App.Events.Initialized");
        GuiUnits::Executable::Execute(window + ".Actions.Show");
        hooks_.clear();
    }

    template <typename Form>
    static bool ModeButtonsShownIn(Form const* form)
    {
        auto const& ui = form->ui;
        return !ui.Switch2g3gButton->isHidden() && !ui.SwitchWifiButton->isHidden() && !ui.filler_horiz->isHidden();
    }

    // Runs the decision rows on the shown window, each from a running modem and
    // Wi-Fi with the user on the Wi-Fi group.
    template <typename Form>
    void ExpectDecisionRows(QString const& window, Form const* form)
    {
        for (DecisionRow const& row : DecisionRows)
        {
            SCOPED_TRACE(testing::Message() << row.appState << "/" << row.mainState << "/" << row.wifiState << "/"
                                            << row.tries.toString().toStdString());
            SetStates(3, 8, 3, QVariant());
            QTest::mouseClick(form->ui.SwitchWifiButton, Qt::LeftButton);
            ASSERT_EQ(PropertyOf(window, "CurrentViewGroup").toString(), "WifiViews");
            SetStates(row.appState, row.mainState, row.wifiState, row.tries);
            EXPECT_EQ(PropertyOf(window, "CurrentMainView").toString(), row.mainView);
            EXPECT_EQ(PropertyOf(window, "CurrentWifiView").toString(), row.wifiView);
            EXPECT_EQ(PropertyOf(window, "CurrentViewGroup").toString(), row.group);
            EXPECT_EQ(ModeButtonsShownIn(form), row.modeButtons);
            EXPECT_TRUE(ViewWidgetOf(window, "MainViews", row.mainView)->isVisibleTo(form->ui.ViewPlaceholder));
        }
        EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
    }

    // State changes before the window's form exists touch nothing; making
    // the form catches up with the states.
    template <typename Form>
    void ExpectTheFormCatchesUpWithTheStates(QString const& window)
    {
        FireEvent("App.Events.Initialized");
        SetStates(3, 8, 2, QVariant());
        auto* unit = Node(window).GetUnit<GuiUnits::GuiFormUnit>();
        EXPECT_FALSE(unit->IsWidgetCreated());
        EXPECT_FALSE(PropertyOf(window, "CurrentMainView").isValid());
        EXPECT_TRUE(hooks_.isEmpty());
        unit->Show();
        auto const* form = dynamic_cast<Form const*>(unit->GetWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(PropertyOf(window, "CurrentMainView").toString(), "ConnectedView");
        EXPECT_EQ(PropertyOf(window, "CurrentWifiView").toString(), "WifiNoNetworkView");
        EXPECT_EQ(ViewWidgetOf(window, "MainViews", "ConnectedView")->parentWidget(), form->ui.ViewPlaceholder);
        EXPECT_EQ(ViewWidgetOf(window, "WifiViews", "WifiNoNetworkView")->parentWidget(), form->ui.WifiViewPlaceholder);
        EXPECT_EQ(PropertyOf(window, "CurrentViewGroup").toString(), "MainViews");
        EXPECT_TRUE(ModeButtonsShownIn(form));
    }

    // A lock hides and disables the shown window, an unlock only enables it
    // again; hiding all forms hides it too.
    static void ExpectLockAndHideAll(QString const& window)
    {
        auto* unit = Node(window).GetUnit<GuiUnits::GuiFormUnit>();
        QWidget* const form = unit->GetWidget();
        FireEvent("App.Events.LockRaised", true);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->isEnabled());
        FireEvent("App.Events.LockRaised", false);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
        unit->Show();
        FireEvent("App.Events.HideAllFormsRaised");
        EXPECT_FALSE(form->isVisible());
    }

    struct LanguageTexts
    {
        Localization::LANGUAGE language;
        QStringList texts;
    };

    // Switches to each row's language and compares what read() gives.
    static void ExpectTextsFollowLanguage(std::initializer_list<LanguageTexts> rows,
                                          std::function<QStringList()> const& read)
    {
        for (LanguageTexts const& row : rows)
        {
            SwitchLanguage(row.language);
            EXPECT_EQ(read(), row.texts);
        }
    }

    std::function<QString()> context_;
};

} // namespace Testing
} // namespace Zorv
