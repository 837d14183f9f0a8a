#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiFormUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>

using namespace Zorv::GuiUnits;
using Zorv::GUI::DialogForm;
using Zorv::GUI::Form;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

QStringList formUnitNotes;

// A form unit over a Form or a DialogForm, noting when its widget is set up.
class FormUnitUnderTest : public GuiFormUnit
{
public:
    FormUnitUnderTest(QString const& id, bool dialog, bool resizeAction = true)
        : GuiFormUnit(id), dialog_(dialog), resizeAction_(resizeAction) {}

    void Init() override { AddFormNodes(resizeAction_); }
    void updateLocalization() override {}

    QWidget* parent_ = nullptr;

protected:
    QWidget* CreateWidget() override
    {
        if (dialog_)
            return new DialogForm(parent_, GetPathForLog(), "");
        return new Form(parent_, GetPathForLog(), "");
    }

    void InitWidget() override { formUnitNotes << QString("InitWidget created=%1").arg(IsWidgetCreated()); }

private:
    bool dialog_;
    bool resizeAction_;
};

class GuiFormUnitTest : public GuiUnitsTreeFixture
{
protected:
    void SetUp() override { formUnitNotes.clear(); }

    FormUnitUnderTest* AddForm(QString const& id, bool dialog, bool resizeAction = true)
    {
        auto* unit = new FormUnitUnderTest(id, dialog, resizeAction);
        Node("App").AddChildUnit(unit);
        return unit;
    }

    // Notes each firing of an event below the form as "<event>:<widget class or nothing>".
    void NoteEvent(QString const& form, QString const& event)
    {
        Node("App." + form + ".Events." + event)
            .AddChildUnit(new GuiActionUnit("Note", Zorv::System::Delegate<void(QWidget*)>([event](QWidget* widget) {
                                                formUnitNotes
                                                    << event + ":" +
                                                           (widget != nullptr ? widget->metaObject()->className() : "");
                                            })));
    }

    static QVariant Property(QString const& form, QString const& name)
    {
        return Node("App." + form + ".Properties").GetUnit<GuiPropertiesUnit>()->GetPropertyVariant(name);
    }
};

TEST_F(GuiFormUnitTest, GetWidgetCreatesOnceAndAgainAfterTheWidgetIsGone)
{
    NoteEvent("Main", "Created");
    FormUnitUnderTest* unit = AddForm("Main", false);
    EXPECT_FALSE(unit->IsWidgetCreated());

    QWidget* widget = unit->GetWidget();
    EXPECT_EQ(unit->GetWidget(), widget);
    EXPECT_EQ(unit->GetWidget<Form>(), widget);
    EXPECT_EQ(formUnitNotes, QStringList({"InitWidget created=1", "Created:Zorv::GUI::Form"}));

    delete widget;
    EXPECT_FALSE(unit->IsWidgetCreated());
    EXPECT_NE(unit->GetWidget(), nullptr);
    EXPECT_EQ(formUnitNotes.size(), 4);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());

    EXPECT_EQ(unit->GetWidget<QLabel>(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("t != NULL"));

    FormUnitUnderTest loose("Loose", false);
    EXPECT_NE(loose.GetWidget(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 2);
    EXPECT_TRUE(asserts_.GetReports().at(1).contains("!HasNode()"));
}

TEST_F(GuiFormUnitTest, DestroyingTheUnitDeletesOnlyAParentlessWidget)
{
    QWidget owner;
    for (bool const parented : {false, true})
    {
        auto* unit = new FormUnitUnderTest("Form", false);
        unit->parent_ = parented ? &owner : nullptr;
        QPointer<QWidget> const widget = unit->GetWidget();
        delete unit;
        EXPECT_EQ(widget.isNull(), !parented) << parented;
    }
}

TEST_F(GuiFormUnitTest, ResizeIsBoundOnlyWhenAsked)
{
    AddForm("Plain", false, false);
    AddForm("Sized", false, true);
    for (QString const form : {"Plain", "Sized"})
    {
        QStringList actions = Node("App." + form + ".Actions").GetChildNodes().keys();
        EXPECT_EQ(actions, QStringList({"Hide", "Minimize", "Resize", "Show", "ShowModal"})) << qPrintable(form);
        Executable::Execute("App." + form + ".Actions.Resize", 320, 240);
    }
    EXPECT_FALSE(Property("Plain", "Width").isValid());
    EXPECT_EQ(Property("Sized", "Width"), 320);
    EXPECT_EQ(Property("Sized", "Height"), 240);
}

TEST_F(GuiFormUnitTest, ShowHideMinimizeAndResizeKeepTheStateInTheProperties)
{
    NoteEvent("Main", "Closed");
    FormUnitUnderTest* unit = AddForm("Main", false);
    struct Step
    {
        char const* name;
        std::function<void()> run;
        QVariant isOpen;
        QVariant isVisible;
        QVariant width;
        bool created;
        bool shown;
        bool minimized;
        QSize size;
        int closedNotes;
    };
    QSize const none(-1, -1);
    Step const steps[] = {
        {"hide without widget", [&] { unit->Hide(); }, QVariant(), QVariant(), QVariant(), false, false, false, none,
         0},
        {"resize before widget", [&] { unit->Resize(300, 200); }, QVariant(), QVariant(), 300, false, false, false,
         none, 0},
        {"show", [&] { unit->Show(); }, true, true, 300, true, true, false, QSize(300, 200), 0},
        {"resize below 1", [&] { unit->Resize(0, 50); }, true, true, 0, true, true, false, QSize(300, 200), 0},
        {"resize", [&] { unit->Resize(280, 150); }, true, true, 280, true, true, false, QSize(280, 150), 0},
        {"minimize", [&] { unit->Minimize(); }, true, true, 280, true, true, true, QSize(280, 150), 1},
        {"show restores", [&] { unit->Show(); }, true, true, 280, true, true, false, QSize(280, 150), 1},
        {"hide", [&] { unit->Hide(); }, false, false, 280, true, false, false, QSize(280, 150), 2},
        {"minimize hidden", [&] { unit->Minimize(); }, false, false, 280, true, false, false, QSize(280, 150), 2},
        {"hide again", [&] { unit->Hide(); }, false, false, 280, true, false, false, QSize(280, 150), 2},
    };
    for (Step const& step : steps)
    {
        step.run();
        EXPECT_EQ(Property("Main", "IsOpen"), step.isOpen) << step.name;
        EXPECT_EQ(Property("Main", "IsVisible"), step.isVisible) << step.name;
        EXPECT_EQ(Property("Main", "Width"), step.width) << step.name;
        ASSERT_EQ(unit->IsWidgetCreated(), step.created) << step.name;
        if (step.created)
        {
            QWidget* widget = unit->GetWidget();
            EXPECT_EQ(widget->isVisible(), step.shown) << step.name;
            EXPECT_EQ(widget->isMinimized(), step.minimized) << step.name;
            EXPECT_EQ(widget->size(), step.size) << step.name;
        }
        EXPECT_EQ(formUnitNotes.count("Closed:"), step.closedNotes) << step.name;
    }
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(GuiFormUnitTest, ShowModalReturnsHowTheDialogEnded)
{
    FormUnitUnderTest* unit = AddForm("Question", true);
    struct Case
    {
        char const* name;
        std::function<void()> end;
        int result;
    };
    Case const cases[] = {
        {"accepted", [&] { unit->GetWidget<DialogForm>()->accept(); }, 1},
        {"rejected", [&] { unit->GetWidget<DialogForm>()->reject(); }, 0},
        {"hidden by the unit", [&] { unit->Hide(); }, 0},
    };
    for (Case const& c : cases)
    {
        QVariantList seen;
        QTimer::singleShot(0, [&] {
            seen << Property("Question", "IsOpen") << Property("Question", "IsVisible");
            c.end();
        });
        EXPECT_EQ(unit->ShowModal(), c.result) << c.name;
        EXPECT_EQ(seen, QVariantList({true, true})) << c.name;
        EXPECT_EQ(Property("Question", "IsOpen"), false) << c.name;
        EXPECT_EQ(Property("Question", "IsVisible"), false) << c.name;
    }
}

TEST_F(GuiFormUnitTest, HidingAModalWidgetThatIsNoDialogReportsAndStillClearsTheState)
{
    FormUnitUnderTest* unit = AddForm("Main", false);
    unit->GetWidget()->setWindowModality(Qt::ApplicationModal);
    unit->Show();
    unit->Hide();
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("dialog == NULL"));
    EXPECT_EQ(Property("Main", "IsOpen"), false);
    EXPECT_EQ(Property("Main", "IsVisible"), false);
}

TEST_F(GuiFormUnitTest, TheFormsOwnRequestsGoThroughTheUnitAndClosedStaysQuietWhileDisposing)
{
    NoteEvent("Main", "Closed");
    FormUnitUnderTest* unit = AddForm("Main", false);
    unit->Show();
    Form* form = unit->GetWidget<Form>();

    form->hideForm();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Property("Main", "IsOpen"), false);
    EXPECT_EQ(formUnitNotes.count("Closed:"), 1);

    unit->Show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(formUnitNotes.count("Closed:"), 2);

    int closedWhileDisposing = 0;
    Node("App.Main.Events.Closed").AddChildUnit(new GuiActionUnit("Count", Zorv::System::Delegate<void()>([&] {
                                                                      ++closedWhileDisposing;
                                                                  })));
    unit->Show();
    QPointer<QWidget> const widget = form;
    GuiUnitsTree::DeleteInstance();
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(closedWhileDisposing, 0);
}

TEST_F(GuiFormUnitTest, RejectCanBeDisabledThroughTheUnitAndEffectsAreNotApplied)
{
    FormUnitUnderTest* unit = AddForm("Question", true);
    auto* dialog = unit->GetWidget<DialogForm>();
    dialog->show();
    unit->DisableReject(true);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    unit->DisableReject(false);
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);

    EXPECT_TRUE(unit->ApplyEffects(Qt::black, 0.5).isEmpty());
}

} // namespace
