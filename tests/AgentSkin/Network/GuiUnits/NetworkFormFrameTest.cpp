// What the network forms share: position, parent, close, cancel, modal results.
#include "tests/AgentSkin/Network/PinFormFixture.h"

using Zorv::Network::GuiUnits::NetworkFormUnit;
using Zorv::Testing::PinFormView;

namespace {

// Opens each PIN form through the fixture and drives it as a user would, then reads both the
// dialog and the form's properties. Calls to the device end up in calls_, and the device's answers
// are played by FireEvent. Reports must stay empty where a window exists.
class NetworkFormFrameTest : public Zorv::Testing::PinFormFixture
{
};

// The same fixture built without a window, so that the forms it opens have no parent.
class NetworkFormWithoutWindowTest : public Zorv::Testing::PinFormFixture
{
protected:
    NetworkFormWithoutWindowTest() : PinFormFixture(false) {}
};

TEST(NetworkFormPositionTest, TheFormIsCentredOnItsParentsWindow)
{
    // Centres are matched as QRect counts them, with the last pixel at x + width - 1 and halves
    // rounded down. For the second case the window's centre is (0 + 100) / 2 = 50 and the form's
    // is (0 + 9) / 2 = 4, so the corner is at 50 - 4 = 46.
    struct
    {
        QRect window;
        QSize form;
        QPoint expected;
    } const cases[] = {
        {QRect(100, 50, 800, 600), QSize(462, 536), QPoint(269, 82)},
        {QRect(0, 0, 101, 101), QSize(10, 10), QPoint(46, 46)},
    };
    for (auto const& c : cases)
    {
        QWidget window;
        window.setGeometry(c.window);
        // The form's parent is a child of the window, with a geometry of its own. The expected
        // points only come out if the position is taken from the whole window and not from the
        // direct parent.
        auto* inner = new QWidget(&window);
        QDialog form(inner);
        form.resize(c.form);
        NetworkFormUnit::AdjustDefaultFormPosition(&form);
        EXPECT_EQ(form.frameGeometry().topLeft(), c.expected) << c.window.width();
    }
}

TEST_F(NetworkFormWithoutWindowTest, WithoutAParentTheFormIsReportedAndStays)
{
    QDialog orphan;
    // An unusual position, so that a move to the origin would be noticed.
    orphan.move(7, 9);
    NetworkFormUnit::AdjustDefaultFormPosition(&orphan);
    EXPECT_EQ(orphan.pos(), QPoint(7, 9));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("form->parentWidget() == NULL"));

    // The same through the form's own opening: without a window it must still appear.
    PinFormView const view = Open("PasswordChangeForm");
    EXPECT_EQ(view.dialog->parentWidget(), nullptr);
    EXPECT_TRUE(view.dialog->isVisible());
    // Two in all: one from the direct call above and one from Open. The reports are joined first
    // so that occurrences are counted in one text.
    EXPECT_TRUE(asserts_.GetReports().join("\n").count("form->parentWidget() == NULL") == 2);
}

TEST_F(NetworkFormFrameTest, TheFormsOpenCentredOnTheDetailedWindowInTheirLanguage)
{
    QWidget* const window = Node("App.DetailedForm").GetUnit<Zorv::GuiUnits::GuiFactoryUnit>()->GetWidget();
    for (QString const& id : FormIds())
    {
        PinFormView const view = Open(id);
        EXPECT_EQ(view.dialog->parentWidget(), window);
        // Compares centres rather than corners, so it holds for forms of different sizes.
        EXPECT_EQ(view.dialog->frameGeometry().center() - window->frameGeometry().center(), QPoint(0, 0))
            << id.toStdString();
        EXPECT_EQ(view.ok->text(), "OK");
        EXPECT_EQ(view.cancel->text(), "Cancel");
        EXPECT_EQ(view.close->toolTip(), "Close");
        // The title text is held by two labels, and both must be set together, here and after a
        // language switch.
        EXPECT_EQ(view.titleBg->text(), view.title->text()) << id.toStdString();
        EXPECT_EQ(view.dialog->windowTitle(), view.title->text());
        EXPECT_EQ(view.dialog->objectName(), id + "Class");
    }
    EXPECT_EQ(View("PasswordResetForm").title->text(), "PUK-unlock");
    EXPECT_EQ(View("PasswordChangeForm").title->text(), "Change PIN-code");
    // The forms already exist at this point, so the switch has to renew the texts of live widgets
    // and not only of those made later.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(View("PasswordResetForm").titleBg->text(), View("PasswordResetForm").title->text());
    EXPECT_NE(View("PasswordResetForm").title->text(), "PUK-unlock");
    EXPECT_EQ(View("PasswordChangeForm").close->toolTip(), QString::fromUtf8("Закрыть"));
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(NetworkFormFrameTest, ALanguageSwitchBeforeTheFirstShowMakesNoWidget)
{
    // No form has been opened yet. A unit that touched its widget to translate it would create it
    // here.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    for (QString const& id : FormIds())
        EXPECT_FALSE(Node("App." + id).GetUnit<Zorv::GuiUnits::GuiFormUnit>()->IsWidgetCreated()) << id.toStdString();
}

TEST_F(NetworkFormFrameTest, CloseAndCancelDoTheSameAndResizeDoesNothing)
{
    for (QString const& id : FormIds())
    {
        AllowOpening(id);
        // Each round opens the form again, because either button closes it.
        for (bool const useClose : {true, false})
        {
            PinFormView const view = Open(id);
            QSize const size = view.dialog->size();
            // The action exists and takes the numbers, but the size must stay as it was before the
            // call.
            Zorv::GuiUnits::Executable::Execute("App." + id + ".Actions.Resize", 300, 200);
            EXPECT_EQ(view.dialog->size(), size);
            QTest::mouseClick(useClose ? view.close : view.cancel, Qt::LeftButton);
            EXPECT_FALSE(view.dialog->isVisible()) << id.toStdString() << useClose;
            auto* properties = Node("App." + id + ".Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>();
            // The property has to follow the widget, as other units read the state there and not
            // from the dialog.
            EXPECT_FALSE(properties->GetPropertyVariant("IsOpen").toBool());
        }
    }
}

TEST_F(NetworkFormFrameTest, ShowModalGivesOneOnSuccessAndZeroOtherwise)
{
    for (QString const& id : FormIds())
    {
        AllowOpening(id);
        QString const success = SuccessEvent(id);
        QStringList const codes = Complete(id);
        // The lambda acts on the form while the modal run is going on. It holds copies of the
        // codes and of the event's name, types one code into each field, submits with Return and
        // then plays the device's answer, which ends the run with 1.
        EXPECT_EQ(RunModal(id,
                           [codes, success](PinFormView const& view) {
                               for (int i = 0; i < codes.size(); ++i)
                                   QTest::keyClicks(view.fields[i], codes[i]);
                               QTest::keyClick(view.fields.last(), Qt::Key_Return);
                               FireEvent(success);
                           }),
                  1)
            << id.toStdString();
        // Cancel, the close button and Escape are three separate ways out, and each must give 0.
        EXPECT_EQ(RunModal(id, [](PinFormView const& view) { QTest::mouseClick(view.cancel, Qt::LeftButton); }), 0);
        EXPECT_EQ(RunModal(id, [](PinFormView const& view) { QTest::mouseClick(view.close, Qt::LeftButton); }), 0);
        EXPECT_EQ(RunModal(id, [](PinFormView const& view) { QTest::keyClick(view.dialog, Qt::Key_Escape); }), 0);
        auto* properties = Node("App." + id + ".Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>();
        EXPECT_FALSE(properties->GetPropertyVariant("IsVisible").toBool());
    }
    // One call for each form although each is run four times: the runs that were cancelled send
    // nothing.
    EXPECT_EQ(calls_, QStringList({"DisableDevicePassword(1234)", "ChangeDevicePassword(1234,56789)",
                                   "ResetDevicePassword(12345678,4321)"}));
}

} // namespace
