// The update form and its views, generic units and skin together on the real
// widgets over the real agent skin: the entry points, what each update result
// shows, the view switch with its hooks, the progress and the animation, the
// buttons' and links' events, the designer texts and the pictures' fit.
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/Plugins/Update/UpdateSkin/Update/GuiUnits/UpdateFormFixture.h"
#include "tests/support/QtPrinters.h"
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QDir>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Zorv;
using namespace Zorv::Update::GuiUnits;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::GuiUnits::GuiPropertiesUnit;
using Zorv::Localization::VltUpdateResourceManager;

namespace {

char const UpdateTitle[] = "Velanta Internet update";
char const FirmwareTitle[] = "Firmware update";
char const Checking[] = "Checking for update...";

class UpdateFormTest : public Testing::UpdateFormFixture
{
protected:
    static QString Framed(QString const& text, QString const& additional)
    {
        return VltUpdateResourceManager::GetInstance()->UpdateWindow_MessageTextFormat().arg(text, additional);
    }
    static QString ProgressValue()
    {
        return UnitAt<GuiPropertiesUnit>("App.UpdateForm.Views.ProgressView.Controls.ProgressBar.Properties")
            ->GetProperty<QString>("Value");
    }
};

// What a result shows; a null view: no view takes it, the one before stays.
struct ResultRow
{
    int result;
    char const* view;
    char const* text;
    char const* additional;
    char const* title;
};

char const DeviceLostLink[] = "Please check the device status and update progress on <a href=\"OperatorCmd\"><span "
                              "style=\"text-decoration: underline; color:#666666\">Web interface</span></a>.";

ResultRow const ResultRows[] = {
    {-1, nullptr, nullptr, nullptr, UpdateTitle},
    {0, "InformationalView", Checking, "", UpdateTitle},
    {1, "InformationalView", "Cannot receive info on new version.", "Please check the connection to the Internet.",
     UpdateTitle},
    {2, nullptr, nullptr, nullptr, UpdateTitle},
    {3, "InformationalView", "Update process has been already launched in another user session.",
     "Please switch to this session and complete the update.", UpdateTitle},
    {4, "InformationalView", "You have the latest version of<br>Velanta Internet.", "", UpdateTitle},
    {5, "QuestionView", "New version of Velanta Internet is available.", "Update now?", UpdateTitle},
    {6, "QuestionView", "New version of Velanta Internet is available.", "Update now?", UpdateTitle},
    {7, "InformationalView", "You have the latest version of<br>Velanta Internet.", "", UpdateTitle},
    {8, "InformationalView", "Download failed due to a network connection error.", "Please try to update later.",
     UpdateTitle},
    {9, "ProgressView", "Downloaded: 0%", nullptr, UpdateTitle},
    {10, "InformationalView", "Update failed due to the invalid downloaded setup package.",
     "Please try to update again.", UpdateTitle},
    {11, "QuestionView", "New version of the firmware update is available. Update now?",
     "<b>During the update process:</b><br>• Make sure your computer is connected to power source<br>• Do not "
     "switch to standby or hibernation mode<br>• Do not close notebook lid<br>• Do not launch any program",
     FirmwareTitle},
    {12, "InformationalView", "Firmware update is available.",
     "Please connect to the Internet and check for update again.", FirmwareTitle},
    {13, "ProgressView", "Downloaded: 0%", nullptr, FirmwareTitle},
    {14, "FirmwareUpdatingView", "The device upgrade is in progress and will take a couple of minutes.",
     "<b>Warning:</b> Do not turn off your computer or unplug modem during upgrade.", FirmwareTitle},
    {15, "InformationalView", "Download failed.", "Please check connection to the Internet and try to update again.",
     FirmwareTitle},
    {16, "InformationalView", "The firmware update failed.", "", FirmwareTitle},
    {17, "InformationalView", "Device does not respond.", DeviceLostLink, FirmwareTitle},
    {18, "InformationalView", "Device does not respond.", DeviceLostLink, FirmwareTitle},
    {19, "InformationalView", "The update installed successfully.", "You are ready to go!", FirmwareTitle},
    {20, nullptr, nullptr, nullptr, UpdateTitle},
    {21, "InformationalView", "You need the administrator rights to proceed with the update.", "", UpdateTitle},
    {22, nullptr, nullptr, nullptr, FirmwareTitle},
    {23, "InformationalView", "You need the administrator rights to proceed with the update.", "", FirmwareTitle},
    {24, "InformationalView", "The firmware update failed.", "Pull your modem out and then plug it back.",
     FirmwareTitle},
    {25, nullptr, nullptr, nullptr, UpdateTitle},
};

TEST_F(UpdateFormTest, TheEntryPointsAddFiveUnitsWithoutWidgetsOnceAndReleaseTheManagersOnce)
{
    auto const units = [] {
        QList<Zorv::GuiUnits::GuiUnitBase*> found;
        for (char const* path :
             {"App.UpdateForm", "App.UpdateForm.Views.InformationalView", "App.UpdateForm.Views.ProgressView",
              "App.UpdateForm.Views.QuestionView", "App.UpdateForm.Views.FirmwareUpdatingView"})
            found << Node(path).GetUnit();
        return found;
    };
    QList<Zorv::GuiUnits::GuiUnitBase*> const added = units();
    EXPECT_NE(dynamic_cast<VltUpdateFormUnit*>(added[0]), nullptr);
    EXPECT_NE(dynamic_cast<VltUpdateInformationalViewUnit*>(added[1]), nullptr);
    EXPECT_NE(dynamic_cast<VltUpdateProgressViewUnit*>(added[2]), nullptr);
    EXPECT_NE(dynamic_cast<VltUpdateQuestionViewUnit*>(added[3]), nullptr);
    EXPECT_NE(dynamic_cast<VltUpdateFirmwareUpdatingViewUnit*>(added[4]), nullptr);
    EXPECT_EQ(Node("App.UpdateForm.Views").GetChildNodes().size(), 4);
    for (Zorv::GuiUnits::GuiUnitBase* unit : added)
        EXPECT_FALSE(static_cast<Zorv::GuiUnits::GuiFactoryUnit*>(unit)->IsWidgetCreated());

    // The tree keeps the first units; the refused ones are deleted (the leak
    // checker of the sanitizer build sees any that is not).
    Update()->InitializeExtension();
    EXPECT_EQ(units(), added);
    EXPECT_EQ(asserts_.GetReports(), QStringList());

    Update()->DeinitializeExtension();
    Update()->DeinitializeExtension();
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    EXPECT_EQ(Localization::UpdateResourceManager::GetInstance(), nullptr);
    EXPECT_EQ(Localization::UpdateLocalizationManager::GetInstance(), nullptr);
    EXPECT_EQ(asserts_.GetReports().size(), 2);
}

TEST_F(UpdateFormTest, EachResultShowsItsViewTextsTitleAndButtons)
{
    for (ResultRow const& row : ResultRows)
    {
        SCOPED_TRACE(row.result);
        // From the checking message, so that a result no view takes shows it unchanged.
        SetResult(0);
        SetResult(row.result);
        QString const view = row.view != nullptr ? row.view : "InformationalView";
        EXPECT_EQ(CurrentView(), view);
        EXPECT_EQ(Form()->ui.TitleLabel->text(), row.title);
        EXPECT_EQ(Form()->windowTitle(), row.title);
        EXPECT_EQ(Form()->ui.Title->text(), "Velanta Internet");
        QMap<QString, QWidget*> const views = {{"InformationalView", Informational()},
                                               {"QuestionView", Question()},
                                               {"ProgressView", Progress()},
                                               {"FirmwareUpdatingView", Firmware()}};
        for (auto shown = views.begin(); shown != views.end(); ++shown)
        {
            if (ViewUnit<UpdateViewUnit>(shown.key())->IsWidgetCreated())
            {
                EXPECT_EQ(shown.value()->isVisibleTo(Form()), shown.key() == view) << shown.key().toStdString();
            }
        }
        if (view == "ProgressView")
        {
            EXPECT_EQ(Progress()->ui.TextLabel->text(), row.text);
            EXPECT_EQ(Progress()->ui.ProgressBar->value(), 0);
            EXPECT_EQ(ProgressValue(), "0");
            EXPECT_EQ(Progress()->ui.CancelButton->isVisibleTo(Progress()), row.result == 9) << "firmware: no Cancel";
            continue;
        }
        Zorv::GUI::Label* label = views[view]->findChild<Zorv::GUI::Label*>("TextLabel");
        if (row.view == nullptr)
            EXPECT_EQ(label->text(), Framed(Checking, ""));
        else
            EXPECT_EQ(label->text(), Framed(QString::fromUtf8(row.text), QString::fromUtf8(row.additional)));
        // Every informational result closes with OK.
        if (view == "InformationalView")
        {
            EXPECT_TRUE(Informational()->ui.OkButton->isVisibleTo(Informational()));
        }
    }
    EXPECT_EQ(Question()->ui.YesButton->text(), "Yes");
    EXPECT_EQ(Question()->ui.NoButton->text(), "No");
    EXPECT_EQ(Informational()->ui.OkButton->text(), "Close window");
    EXPECT_EQ(Progress()->ui.CancelButton->text(), "Cancel");
    EXPECT_EQ(Form()->ui.CloseButton->toolTip(), "Close");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(UpdateFormTest, TheProgressIsShownAsItComesAndRestartsAtZeroWithANewDownload)
{
    // Before any result: stored and published, no widget made.
    Zorv::GuiUnits::Executable::Execute("App.UpdateForm.Views.ProgressView.Actions.SetProgress", 40);
    EXPECT_FALSE(ProgressUnit()->IsWidgetCreated());
    EXPECT_EQ(ProgressValue(), "40");
    SetResult(9);
    EXPECT_EQ(Progress()->ui.ProgressBar->value(), 0);
    struct
    {
        int progress;
        int bar;
        char const* text;
    } const steps[] = {{80, 80, "Downloaded: 80%"}, {150, 80, "Downloaded: 150%"}, {-1, 80, "Downloaded: -1%"}};
    for (auto const& step : steps)
    {
        Zorv::GuiUnits::Executable::Execute("App.UpdateForm.Views.ProgressView.Actions.SetProgress", step.progress);
        EXPECT_EQ(ProgressUnit()->GetProgress(), step.progress);
        EXPECT_EQ(ProgressValue(), QString::number(step.progress)) << "published unchanged";
        EXPECT_EQ(Progress()->ui.TextLabel->text(), step.text);
        EXPECT_EQ(Progress()->ui.ProgressBar->value(), step.bar) << "the bar keeps its last value in range";
    }
    Zorv::GuiUnits::Executable::Execute("App.UpdateForm.Views.ProgressView.Actions.SetProgress", 80);
    SetResult(13);
    EXPECT_EQ(Progress()->ui.TextLabel->text(), "Downloaded: 0%");
    EXPECT_EQ(Progress()->ui.ProgressBar->value(), 0);
    EXPECT_FALSE(Progress()->ui.CancelButton->isVisibleTo(Progress()));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// A question view whose hooks are journalled, in place of the skin's.
class JournalQuestionView : public VltUpdateQuestionViewUnit
{
public:
    explicit JournalQuestionView(QStringList& journal) : VltUpdateQuestionViewUnit("QuestionView"), journal_(journal) {}
    void OnActivating() override { journal_ << "activating"; }
    void OnActivated() override { journal_ << "activated"; }
    void OnDeactivating() override { journal_ << "deactivating"; }
    void OnDeactivated() override { journal_ << "deactivated"; }

private:
    QStringList& journal_;
};

// Counts a widget's hide and show events.
class VisibilityCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)
            ++changes;
        return false;
    }
    int changes = 0;
};

TEST_F(UpdateFormTest, ARepeatedViewRunsItsFourHooksWithoutHidingAndAnEmptyNameShowsNone)
{
    QStringList journal;
    ASSERT_TRUE(Node("App.UpdateForm.Views").RemoveChildUnit("QuestionView"));
    ASSERT_NE(Node("App.UpdateForm.Views").AddChildUnit(new JournalQuestionView(journal)), nullptr);
    SetResult(5);
    EXPECT_EQ(journal, QStringList({"activating", "activated"})) << "the first switch deactivates nothing";
    VisibilityCounter counter;
    Question()->installEventFilter(&counter);
    journal.clear();
    SetResult(6);
    EXPECT_EQ(journal, QStringList({"deactivating", "deactivated", "activating", "activated"}));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(Question()->isVisibleTo(Form()));

    journal.clear();
    FormUnit()->SetCurrentView("");
    EXPECT_EQ(journal, QStringList({"deactivating", "deactivated"}));
    EXPECT_FALSE(Question()->isVisibleTo(Form()));
    EXPECT_EQ(CurrentView(), "");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(UpdateFormTest, AViewMovesIntoThePlaceholderAndTheAnimationStepsThroughFourPhases)
{
    SetResult(14);
    EXPECT_EQ(Firmware()->parentWidget(), Form()->ui.ViewPlaceholder);
    Zorv::GUI::ProgressAnimationLabel* icon = Firmware()->ui.ProgressIcon;
    EXPECT_EQ(icon->currentFrame(), 0);
    QList<int> frames;
    for (int step = 0; step < 5; ++step)
    {
        Zorv::GuiUnits::Executable::Execute("App.UpdateForm.Views.FirmwareUpdatingView.Actions.OnProgress");
        frames << icon->currentFrame();
        EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(),
                  Resources()->FormProgressAnimationBitmap(frames.last()).toImage());
    }
    EXPECT_EQ(frames, QList<int>({1, 2, 3, 0, 1}));
    SetResult(14);
    EXPECT_EQ(icon->currentFrame(), 0) << "each result restarts the animation";
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(UpdateFormTest, TheButtonsLinksCloseAndHidingFireTheirEvents)
{
    QStringList events;
    for (char const* event :
         {"Controls.CloseButton.Events.Clicked", "Events.BeforeHiding",
          "Views.InformationalView.Controls.OkButton.Events.Clicked",
          "Views.QuestionView.Controls.YesButton.Events.Clicked", "Views.QuestionView.Controls.NoButton.Events.Clicked",
          "Views.ProgressView.Controls.CancelButton.Events.Clicked"})
    {
        QString const name(event);
        Node(QString("App.UpdateForm.") + event)
            .AddChildUnit(new GuiActionUnit("Recorder", System::Delegate<void()>([&events, name] { events << name; })));
    }
    Node("App.UpdateForm.Views.InformationalView.Controls.TextLabel.Events.LinkClicked")
        .AddChildUnit(new GuiActionUnit(
            "Recorder", System::Delegate<void(QString const&)>([&events](QString const& link) { events << link; })));
    SetResult(17);
    Form()->show();
    emit Informational()->ui.TextLabel->linkActivated("OperatorCmd");
    QTest::mouseClick(Informational()->ui.OkButton, Qt::LeftButton);
    SetResult(5);
    QTest::mouseClick(Question()->ui.YesButton, Qt::LeftButton);
    QTest::mouseClick(Question()->ui.NoButton, Qt::LeftButton);
    SetResult(9);
    QTest::mouseClick(Progress()->ui.CancelButton, Qt::LeftButton);
    FormUnit()->ShowCloseButton(false);
    EXPECT_FALSE(Form()->ui.CloseButton->isVisible());
    FormUnit()->ShowCloseButton(true);
    QTest::mouseClick(Form()->ui.CloseButton, Qt::LeftButton);
    Form()->hideForm();
    EXPECT_EQ(events, QStringList({"OperatorCmd", "Views.InformationalView.Controls.OkButton.Events.Clicked",
                                   "Views.QuestionView.Controls.YesButton.Events.Clicked",
                                   "Views.QuestionView.Controls.NoButton.Events.Clicked",
                                   "Views.ProgressView.Controls.CancelButton.Events.Clicked",
                                   "Controls.CloseButton.Events.Clicked", "Events.BeforeHiding"}));
}

TEST_F(UpdateFormTest, ASwitchToRussianRetextsTheShownViewAndTheTitle)
{
    SetResult(11);
    Localization::LocalizationManagerBase::Reset();
    Localization::LocalizationManager::ResetInstance(Localization::LANGUAGE_Russian);
    Localization::UpdateLocalizationManager::ResetInstance(Localization::LANGUAGE_Russian);
    Zorv::GuiUnits::GuiUnitsTree::GetInstance()->updateLocalization();
    EXPECT_EQ(Form()->ui.TitleLabel->text(), QString::fromUtf8("Обновление ПО модема"));
    EXPECT_EQ(Question()->ui.YesButton->text(), QString::fromUtf8("Да"));
    EXPECT_TRUE(Question()->ui.TextLabel->text().contains(
        QString::fromUtf8("Доступна новая версия ПО для модема. Вы хотите начать обновление?")));
    SetResult(7);
    EXPECT_EQ(Form()->ui.TitleLabel->text(), QString::fromUtf8("Обновление Velanta Internet"));
    EXPECT_EQ(Informational()->ui.TextLabel->text(),
              Framed(QString::fromUtf8("У Вас установлена последняя версия<br>Velanta Internet."), ""));
    EXPECT_EQ(Informational()->ui.OkButton->text(), QString::fromUtf8("Закрыть"));
}

TEST_F(UpdateFormTest, FreshWidgetsShowTheirDesignerTextsUntilTheirUnitsDressThem)
{
    Update::GUI::VltUpdateForm form("App.UpdateForm");
    EXPECT_EQ(form.objectName(), "UpdateFormClass");
    EXPECT_EQ(form.ui.TitleLabel->text(), "Firmware update");
    EXPECT_EQ(form.ui.Title->text(), "Velanta Connection Manager");
    EXPECT_EQ(form.ui.TitleBg->text(), "Velanta Connection Manager");
    EXPECT_EQ(form.size(), QSize(512, 380));
    // Bottom to top: the views' placeholder under everything, the grey title on top.
    QList<int> stacking;
    for (QObject* child : QList<QObject*>{form.ui.ViewPlaceholder, form.ui.TitleLabel, form.ui.CloseButton,
                                          form.ui.TitleBg, form.ui.Title})
        stacking << form.children().indexOf(child);
    EXPECT_TRUE(std::is_sorted(stacking.begin(), stacking.end())) << stacking.size();
    EXPECT_EQ(form.children().last(), form.ui.Title);

    Update::GUI::VltUpdateFormProgressView progress;
    EXPECT_EQ(progress.objectName(), "UpdateFormProgressViewClass");
    EXPECT_EQ(progress.ui.TextLabel->text(), "TextLabel");
    EXPECT_EQ(progress.ui.ProgressBar->value(), 24);
    EXPECT_FALSE(progress.ui.ProgressBar->isTextVisible());
    Update::GUI::VltUpdateFormQuestionView question;
    EXPECT_LT(question.ui.YesButton->x(), question.ui.NoButton->x()) << "Yes stands left of No";
    Update::GUI::VltUpdateFormFirmwareUpdatingView firmware;
    EXPECT_EQ(firmware.ui.ProgressIcon->pixmap(Qt::ReturnByValue).toImage(),
              QPixmap(":/Resources/Form_ProgressAnimation1.png").toImage());
}

class UpdateFormPictureTest : public Testing::UpdateFormFixture,
                              public testing::WithParamInterface<Localization::LANGUAGE>
{
protected:
    UpdateFormPictureTest() : UpdateFormFixture(GetParam()) {}
};

// Until the update core puts the form into the agent, its pictures are
// checked here as the screenshot tool checks the agent's windows. Each grab
// is kept in the working folder for people to look at.
TEST_P(UpdateFormPictureTest, EveryShownResultsTextsFitAndRead)
{
    QString const language = GetParam() == Localization::LANGUAGE_Russian ? "ru" : "en";
    for (ResultRow const& row : ResultRows)
    {
        if (row.view == nullptr)
            continue;
        SetResult(row.result);
        QString const name = QString("UpdateForm_Result%1_%2").arg(row.result).arg(language);
        QImage const grab = Form()->grab().toImage();
        EXPECT_TRUE(grab.save(QDir::current().filePath(name + ".png")));
        // The white title one pixel under the grey one is its shadow, no text of its own.
        QStringList const faults = Tools::CheckWindowTexts(Form(), grab).filter(QRegularExpression("^(?!TitleBg: text )"));
        EXPECT_EQ(faults, QStringList()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, UpdateFormPictureTest,
                         testing::Values(Localization::LANGUAGE_English, Localization::LANGUAGE_Russian));

} // namespace
