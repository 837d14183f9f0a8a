#include "Widgetry/GuiTestManager.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using Zorv::GuiTestManager;

namespace {

template <typename T>
T* TestManagerChild(QWidget* parent, QString const& name)
{
    auto* child = new T(parent);
    child->setObjectName(name);
    parent->layout()->addWidget(child);
    return child;
}

// A window with one control of each kind the executor drives.
class TestManagerFormUnit : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    TestManagerFormUnit() : GuiFactoryUnit("TestForm") {}
    void updateLocalization() override {}

protected:
    QWidget* CreateWidget() override
    {
        auto* window = new QWidget;
        window->setObjectName("Window");
        new QVBoxLayout(window);
        TestManagerChild<QPushButton>(window, "OkButton")->setText("OK");
        auto* off = TestManagerChild<QPushButton>(window, "OffButton");
        off->setText("Off");
        off->setCheckable(true);
        off->setChecked(true);
        off->setEnabled(false);
        auto* refresh = new QAction("Refresh", window);
        refresh->setObjectName("Refresh");
        window->addAction(refresh);
        TestManagerChild<QLabel>(window, "Link")->setText("<a href='go'>go</a>");
        TestManagerChild<QComboBox>(window, "Choice")->addItems({"a", "b", "c"});
        TestManagerChild<QSpinBox>(window, "Count")->setValue(5);
        TestManagerChild<Zorv::GUI::Button>(window, "SkinButton")
            ->setText("Skin", Qt::black, Qt::black, Qt::black, Zorv::GUI::DEFAULT_COLOR);
        auto* tabs = TestManagerChild<QTabWidget>(window, "Tabs");
        auto* first = new QWidget;
        first->setObjectName("FirstPage");
        auto* name = new QLineEdit("anna", first);
        name->setObjectName("Name");
        auto* second = new QWidget;
        second->setObjectName("SecondPage");
        (new QWidget(second))->setObjectName("Plain");
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");
        return window;
    }
};

class GuiTestManagerTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    GuiTestManagerTest() : registering_(true)
    {
        unit_ = new TestManagerFormUnit;
        Node("App").AddChildUnit(unit_);
        window_ = unit_->GetWidget();
        window_->show();
    }

    QWidget* Find(QString const& name) const { return window_->findChild<QWidget*>(name); }

    GuiTestManager registering_;
    TestManagerFormUnit* unit_;
    QWidget* window_;
};

QString const TestManagerForm = "App.TestForm.";
QString const TestManagerPlain = "App.TestForm.Tabs.qt_tabwidget_stackedwidget.SecondPage.Plain";

TEST_F(GuiTestManagerTest, OperationsActOnlyForAnEnabledManagerInExecutionMode)
{
    struct
    {
        bool enabled;
        int mode;
        QString id;
        bool visible, disabled, checked, hasRect;
        char const* text; // null: no text
        bool clicked;
        char const* report;
    } const cases[] = {
        {true, 1, TestManagerForm + "OkButton", true, false, false, true, "OK", true, nullptr},
        {true, 1, TestManagerForm + "OffButton", true, true, true, true, "Off", false, nullptr},
        {true, 1, TestManagerForm + "Refresh", true, false, false, false, "Refresh", true, nullptr},
        {true, 1, TestManagerForm + "Link:go", true, false, false, true, "<a href='go'>go</a>", true, nullptr},
        {true, 1, TestManagerForm + "Choice", true, false, false, true, "a", false, nullptr},
        {true, 1, TestManagerForm + "Count", true, false, false, true, "5", false, nullptr},
        {true, 1, TestManagerForm + "SkinButton", true, false, false, true, "Skin", true, nullptr},
        {true, 1, TestManagerForm + "Tabs.qt_tabwidget_stackedwidget.FirstPage.Name", true, false, false, true, "anna", true, nullptr},
        {true, 1, TestManagerPlain, false, false, false, false, "Second", true, nullptr},
        {true, 1, TestManagerForm + "Missing", false, false, false, false, nullptr, false, "control == NULL"},
        {true, 0, TestManagerForm + "OkButton", false, false, false, false, nullptr, false, nullptr},
        {true, 2, TestManagerForm + "OkButton", false, false, false, false, nullptr, false, nullptr},
        {false, 1, TestManagerForm + "OkButton", false, false, false, false, nullptr, false, "!isEnabled_"},
    };
    QStringList links;
    QObject::connect(static_cast<QLabel*>(Find("Link")), &QLabel::linkActivated,
                     [&links](QString const& link) { links << link; });
    for (auto const& c : cases)
    {
        GuiTestManager manager(c.enabled);
        manager.setExecutionMode(static_cast<Zorv::TEST_EXECUTION_MODE>(c.mode));
        int const reports = asserts_.GetReports().size();
        std::string const label = c.id.toStdString() + " mode " + std::to_string(c.mode);

        EXPECT_EQ(manager.isControlVisible(c.id), c.visible) << label;
        EXPECT_EQ(manager.isControlDisabled(c.id), c.disabled) << label;
        EXPECT_EQ(manager.isControlChecked(c.id), c.checked) << label;
        QSharedPointer<QString> const text = manager.getText(c.id);
        EXPECT_EQ(text.isNull(), c.text == nullptr) << label;
        if (!text.isNull() && c.text != nullptr)
        {
            EXPECT_EQ(*text, c.text) << label;
        }
        QRect const rect = manager.getControlRect(c.id);
        EXPECT_EQ(rect.isEmpty(), !c.hasRect) << label;
        if (!c.hasRect)
        {
            EXPECT_EQ(QList<int>({rect.left(), rect.top(), rect.right(), rect.bottom()}), QList<int>({0, 0, -1, -1}));
        }
        EXPECT_EQ(manager.clickControl(c.id), c.clicked) << label;

        QStringList const newReports = asserts_.GetReports().mid(reports);
        if (c.report == nullptr)
            EXPECT_TRUE(newReports.isEmpty()) << label;
        else
            EXPECT_TRUE(!newReports.isEmpty() && newReports.filter(c.report).size() == newReports.size()) << label;
    }
    EXPECT_EQ(links, QStringList({"go"}));
    EXPECT_EQ(static_cast<QTabWidget*>(Find("Tabs"))->currentIndex(), 1);
}

TEST_F(GuiTestManagerTest, SelectingAnItemReportsOnlyTheActivation)
{
    auto* choice = static_cast<QComboBox*>(Find("Choice"));
    QSignalSpy changed(choice, SIGNAL(currentIndexChanged(int)));
    QSignalSpy activated(choice, SIGNAL(activated(int)));
    GuiTestManager manager(true);
    manager.setExecutionMode(Zorv::TEST_EXECUTION_MODE_EXECUTE);

    EXPECT_TRUE(manager.selectItem(TestManagerForm + "Choice", 2));
    EXPECT_EQ(choice->currentIndex(), 2);
    EXPECT_EQ(changed.size(), 0);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);

    // Its pop-up, once made, is an unnamed window under the same id.
    choice->showPopup();
    choice->hidePopup();
    EXPECT_TRUE(manager.selectItem(TestManagerForm + "Choice", 1));
    EXPECT_EQ(choice->currentIndex(), 1);
    QSharedPointer<QString> const text = manager.getText(TestManagerForm + "Choice");
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(*text, "b");

    choice->setEnabled(false);
    EXPECT_FALSE(manager.selectItem(TestManagerForm + "Choice", 0));
    EXPECT_FALSE(manager.selectItem(TestManagerForm + "OkButton", 0));
    EXPECT_EQ(choice->currentIndex(), 1);
}

TEST_F(GuiTestManagerTest, AUserClickIsReportedOnceInRecordingMode)
{
    GuiTestManager manager(true);
    QSignalSpy clicks(&manager, &GuiTestManager::controlClicked);
    QWidget* skinButton = Find("SkinButton");
    QPoint const centre = skinButton->mapTo(window_, skinButton->rect().center());

    manager.setExecutionMode(Zorv::TEST_EXECUTION_MODE_EXECUTE);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(clicks.size(), 0);

    manager.setExecutionMode(Zorv::TEST_EXECUTION_MODE_RECORD);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), TestManagerForm + "SkinButton");
}

} // namespace
