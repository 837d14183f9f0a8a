#include "AgentCore/Communication/TestExecutorProxy.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WireBytes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;
using Communication::TestExecutorProxy;

namespace {

std::atomic<int> executorDisposals{0};

void NoteExecutorDisposal()
{
    ++executorDisposals;
}

// The real agent with "EmulationEnabled", a window the executor drives, and
// the executor program on the pipe of the test's root.
class TestExecutorLinkTest : public AgentApplicationFixture
{
protected:
    TestExecutorLinkTest() : executor_("GuiTestExecutor") { executorDisposals = 0; }

    ~TestExecutorLinkTest() override
    {
        TestExecutorProxy::TryDisconnect();
        AgentApplication::SetTestExecutorReconnectInterval(5000);
    }

    void MakeAgent(bool emulation)
    {
        System::Settings::SetGlobalBoolean("EmulationEnabled", emulation);
        MakeApplication({"/minimized"});
        ASSERT_TRUE(application_->initialize(false, true));
        window_.reset(new QWidget());
        window_->setObjectName("TestWindow");
        auto* layout = new QVBoxLayout(window_.data());
        auto* button = new QPushButton("Go", window_.data());
        button->setObjectName("Go");
        QObject::connect(button, &QPushButton::clicked, [this] {
            calls_ << "clicked Go";
            if (disconnectOnClick_)
                TestExecutorProxy::TryDisconnect();
        });
        auto* link = new QLabel("<a href=\"more\">more</a>", window_.data());
        link->setObjectName("Link");
        QObject::connect(link, &QLabel::linkActivated, [this](QString const& target) { calls_ << "link " + target; });
        auto* empty = new QLabel(window_.data());
        empty->setObjectName("Empty");
        auto* choice = new QComboBox(window_.data());
        choice->setObjectName("Choice");
        choice->addItems({"zero", "one", "two", "three"});
        // Unnamed, the combo box's own pop-up window would carry the combo box's id.
        choice->view()->parentWidget()->setObjectName("ChoicePopup");
        QObject::connect(choice, QOverload<int>::of(&QComboBox::activated),
                         [this](int index) { calls_ << "chose " + QString::number(index); });
        tabs_ = new QTabWidget(window_.data());
        tabs_->setObjectName("Tabs");
        for (char const* page : {"First", "Second"})
        {
            auto* widget = new QWidget();
            widget->setObjectName(page);
            tabs_->addTab(widget, QString(page) + " page");
        }
        for (QWidget* widget : std::initializer_list<QWidget*>{button, link, empty, choice, tabs_})
            layout->addWidget(widget);
        window_->show();
    }

    void StartExecutor() { executor_.Start({}); }
    // Whether the executor printed text after the last mark (running the GUI thread meanwhile).
    bool Heard(QString const& text)
    {
        return RunUntil([&] {
            executor_.Holds(QString());
            return executor_.Output().indexOf(text, heardFrom_) >= 0;
        });
    }
    // The first whole line after the mark that starts with prefix; empty when none came.
    QString HeardLine(QString const& prefix)
    {
        QString line;
        RunUntil([&] {
            executor_.Holds(QString());
            QString const& output = executor_.Output();
            int const start = output.indexOf(prefix, heardFrom_);
            int const end = start >= 0 ? output.indexOf('\n', start) : -1;
            if (end >= 0)
                line = output.mid(start, end - start);
            return end >= 0;
        });
        return line;
    }
    void Mark()
    {
        executor_.Holds(QString());
        heardFrom_ = executor_.Output().size();
    }
    int CountHeard(QString const& text)
    {
        executor_.Holds(QString());
        return executor_.Output().count(text);
    }

    static bool Connect() { return TestExecutorProxy::TryConnect(&NoteExecutorDisposal); }
    // Connects and waits until the executor has the connection, so that it can act on it.
    bool Link()
    {
        int const handshakes = CountHeard("handshake");
        return Connect() && RunUntil([&] { return CountHeard("handshake") > handshakes; });
    }
    static bool IsLinked()
    {
        System::CriticalSectionLock guard(TestExecutorProxy::SyncRoot);
        return TestExecutorProxy::GetInstance() != nullptr;
    }

    FakeServiceProcess executor_;
    QScopedPointer<QWidget> window_;
    QTabWidget* tabs_ = nullptr;
    bool disconnectOnClick_ = false;
    int heardFrom_ = 0;
};

TEST_F(TestExecutorLinkTest, ConnectsOnceAndSendsTheHandshakeFirst)
{
    MakeAgent(true);
    LogCapture log;
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(IsLinked());
    EXPECT_FALSE(log.ReadAll().contains("TestExecutorProxy"));

    StartExecutor();
    ASSERT_TRUE(Link());
    ASSERT_TRUE(Heard("handshake "));
    EXPECT_TRUE(executor_.Output().contains("connected\nhandshake Master-173_6606_auto_VLT session="))
        << qPrintable(executor_.Output());
    EXPECT_TRUE(Connect());
    executor_.Command("request IsControlVisible s:TestWindow.Go");
    ASSERT_TRUE(Heard("reply IsControlVisible"));
    EXPECT_EQ(CountHeard("handshake"), 1);
    EXPECT_EQ(log.ReadAll().count("TestExecutorProxy: Connected to the Test Executor"), 1);
}

TEST_F(TestExecutorLinkTest, TheExecutorsCallsActOnARealWindow)
{
    MakeAgent(true);
    StartExecutor();
    ASSERT_TRUE(Link());
    LogCapture log;
    QString const secondPage = GuiTestManager::getInstance()->getControlId(tabs_->widget(1));

    struct Case
    {
        QString command;
        QString reply; // empty: a one-way call, followed by a request that shows it has run
        QStringList calls;
    };
    Case const cases[] = {
        {"request Click s:TestWindow.Go", "reply Click 00", {}},
        {"request SetTestExecutionMode i:1", "reply SetTestExecutionMode", {}},
        {"request Click s:TestWindow.Go", "reply Click 01", {"clicked Go"}},
        {"send Click s:TestWindow.Go", "", {"clicked Go"}},
        {"request Click s:TestWindow.Link:more", "reply Click 01", {"link more"}},
        {"request Click s:" + secondPage, "reply Click 01", {}},
        {"request GetText s:" + secondPage, "reply GetText " + WireBytes().U8(1).Str("Second page").Get().toHex(), {}},
        {"request SelectItem s:TestWindow.Choice i:3", "reply SelectItem 01", {"chose 3"}},
        {"request GetText s:TestWindow.Choice", "reply GetText " + WireBytes().U8(1).Str("three").Get().toHex(), {}},
        {"request IsControlVisible s:TestWindow.Go", "reply IsControlVisible 01", {}},
        {"request IsControlDisabled s:TestWindow.Go", "reply IsControlDisabled 00", {}},
        {"request IsControlChecked s:TestWindow.Go", "reply IsControlChecked 00", {}},
        {"request GetText s:TestWindow.Empty", "reply GetText 0100000000", {}},
        {"request GetText s:a", "reply GetText 00", {}},
        {"request GetControlRect s:a", "reply GetControlRect 00000000000000000000000000000000", {}},
        {"request SelectItem s:a i:3", "reply SelectItem 00", {}},
    };
    for (Case const& c : cases)
    {
        Mark();
        executor_.Command(c.command);
        QString const reply = c.reply.isEmpty() ? "reply IsControlVisible 01" : c.reply;
        if (c.reply.isEmpty())
            executor_.Command("request IsControlVisible s:TestWindow.Go");
        EXPECT_EQ(HeardLine(reply.section(' ', 0, 1)), reply) << qPrintable(c.command);
        EXPECT_EQ(TakeCalls(), c.calls) << qPrintable(c.command);
    }
    EXPECT_EQ(tabs_->currentIndex(), 1);
    QString const lines = log.ReadAll();
    EXPECT_TRUE(lines.contains("TestExecutorProxy::SelectItem(id = a ,index = 3)")) << qPrintable(lines);
    EXPECT_TRUE(lines.contains("TestExecutorProxy::SetTestExecutionMode(mode = 1)")) << qPrintable(lines);
    EXPECT_TRUE(lines.contains("TestExecutorProxy::GetControlRect(id = a)\n")) << qPrintable(lines);
    EXPECT_TRUE(lines.contains("rec: x = 0, y = 0, width = 0, height = 0")) << qPrintable(lines);
}

// A wait repeats its request until the reply matches, and ends the executor
// with a failure when none does within its limit.
TEST_F(TestExecutorLinkTest, AWaitRepeatsItsRequestUntilTheReplyMatches)
{
    MakeAgent(true);
    StartExecutor();
    ASSERT_TRUE(Link());
    executor_.Command("request SetTestExecutionMode i:1");
    ASSERT_TRUE(Heard("reply SetTestExecutionMode"));
    auto* choice = window_->findChild<QComboBox*>("Choice");
    LogCapture log;
    auto const asked = [&log](int times) {
        return RunUntil([&] { return log.ReadAll().count("TestExecutorProxy::GetText(id = TestWindow.Choice)") >= times; });
    };

    Mark();
    executor_.Command("wait 300 t:two GetText s:TestWindow.Choice");
    ASSERT_TRUE(asked(2));
    choice->setCurrentIndex(2);
    EXPECT_EQ(HeardLine("waited"), "waited GetText " + WireBytes().U8(1).Str("two").Get().toHex());
    EXPECT_FALSE(executor_.Output().mid(heardFrom_).contains("reply GetText")) << qPrintable(executor_.Output());

    Mark();
    executor_.Command("wait 300 x:0 GetText s:TestWindow.Choice");
    executor_.Command("wait 1 x:01 IsControlVisible s:a");
    executor_.Command("request IsControlVisible s:TestWindow.Go");
    EXPECT_EQ(HeardLine("FAILED"), "FAILED: cannot read the command: wait 300 x:0 GetText s:TestWindow.Choice");
    Mark();
    EXPECT_EQ(HeardLine("FAILED"), "FAILED: no matching reply to IsControlVisible within 1 s; the last: 00");
    EXPECT_EQ(executor_.ExitCode(), 1);
    EXPECT_FALSE(executor_.Output().contains("reply IsControlVisible"));
}

TEST_F(TestExecutorLinkTest, EachEndOfALinkIsToldOnce)
{
    MakeAgent(true);
    LogCapture log;
    TestExecutorProxy::TryDisconnect();
    EXPECT_EQ(executorDisposals, 0);

    // The executor hangs up: the end is seen on the receive thread.
    StartExecutor();
    ASSERT_TRUE(Link());
    executor_.Command("close");
    ASSERT_TRUE(RunUntil([] { return executorDisposals == 1; }));
    EXPECT_FALSE(IsLinked());

    // The agent ends it: the closed pipe's own end afterwards changes nothing.
    ASSERT_TRUE(Link());
    TestExecutorProxy::TryDisconnect();
    EXPECT_EQ(executorDisposals, 2);
    EXPECT_FALSE(IsLinked());
    ASSERT_TRUE(Heard("disconnected\nconnected\nhandshake"));
    ASSERT_TRUE(RunUntil([this] { return CountHeard("disconnected") == 2; }));
    EXPECT_EQ(executorDisposals, 2);
    EXPECT_EQ(log.ReadAll().count("TestExecutorProxy: Disconnected from the Test Executor"), 2);
}

// The syscall the thread named name waits in, -1 when there is none.
long WaitingSyscallOf(QByteArray const& name)
{
    for (QString const& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile comm("/proc/self/task/" + task + "/comm");
        // The kernel keeps the end of a long thread name.
        if (!comm.open(QIODevice::ReadOnly) || !name.endsWith(comm.readAll().trimmed()))
            continue;
        QFile syscall("/proc/self/task/" + task + "/syscall");
        if (syscall.open(QIODevice::ReadOnly))
            return syscall.readAll().split(' ').value(0).toLong();
    }
    return -1;
}

TEST_F(TestExecutorLinkTest, EndingTheLinkWhileARequestWaitsForTheGuiThread)
{
    MakeAgent(true);
    StartExecutor();
    ASSERT_TRUE(Link());
    executor_.Command("request SetTestExecutionMode i:1");
    ASSERT_TRUE(Heard("reply SetTestExecutionMode"));

    // The receive thread waits for this thread, which is not running its queue.
    executor_.Command("request Click s:TestWindow.Go");
    ASSERT_TRUE(executor_.WaitForOutput("sent Click"));
    QByteArray const receiver = "PipeProtocol::ReceiveThreadRoutine()";
    while (WaitingSyscallOf(receiver) != SYS_futex)
        QThread::yieldCurrentThread();
    TestExecutorProxy::TryDisconnect();
    EXPECT_EQ(executorDisposals, 1);
    EXPECT_EQ(TakeCalls(), QStringList("clicked Go"));

    // A handler whose click ends the link: the connection waits for that very handler.
    ASSERT_TRUE(Link());
    executor_.Command("request SetTestExecutionMode i:1");
    disconnectOnClick_ = true;
    executor_.Command("request Click s:TestWindow.Go");
    ASSERT_TRUE(RunUntil([] { return executorDisposals == 2; }));
    ASSERT_TRUE(RunUntil([this] { return CountHeard("disconnected") == 2; }));
    EXPECT_EQ(TakeCalls(), QStringList("clicked Go"));
    EXPECT_FALSE(IsLinked());
}

TEST_F(TestExecutorLinkTest, TheAgentRetriesAndReportsTheUsersClicks)
{
    AgentApplication::SetTestExecutorReconnectInterval(10);
    MakeAgent(true);
    application_->start(false);
    EXPECT_FALSE(IsLinked());

    // The timer finds the executor, and again after it hung up (its end comes on the receive thread).
    StartExecutor();
    ASSERT_TRUE(Heard("handshake"));
    executor_.Command("close");
    ASSERT_TRUE(RunUntil([this] { return CountHeard("handshake") == 2; }));

    executor_.Command("request SetTestExecutionMode i:2");
    ASSERT_TRUE(Heard("reply SetTestExecutionMode"));
    QPushButton* button = window_->findChild<QPushButton*>("Go");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Heard("clicked TestWindow.Go "));
    EXPECT_EQ(TakeCalls(), QStringList("clicked Go"));

    // Stopped: no link, no retries, and a click goes nowhere.
    application_->stop();
    ASSERT_TRUE(RunUntil([this] { return CountHeard("disconnected") == 2; }));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(IsLinked());
    EXPECT_EQ(CountHeard("clicked TestWindow.Go"), 1);
}

TEST_F(TestExecutorLinkTest, NoLinkWithoutEmulation)
{
    AgentApplication::SetTestExecutorReconnectInterval(10);
    StartExecutor();
    MakeAgent(false);
    // With emulation the first attempt is made inside start.
    application_->start(false);
    EXPECT_FALSE(IsLinked());
    EXPECT_FALSE(executor_.Holds("connected"));
}

// Only the agent's own user or root may hold the executor's pipe.
TEST_F(TestExecutorLinkTest, APipeHeldByAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the executor as another user";
    MakeAgent(true);
    HandPipeFolderTo(65534);
    executor_.Start({"--uid", "65534"});

    LogCapture log;
    EXPECT_FALSE(Connect());
    ASSERT_TRUE(Heard("disconnected"));
    EXPECT_FALSE(executor_.Output().contains("handshake")) << qPrintable(executor_.Output());
    EXPECT_FALSE(IsLinked());
    EXPECT_TRUE(log.ReadAll().contains(
        "ERROR TestExecutorProxy: the test executor pipe is held by uid 65534, neither this user nor root"))
        << qPrintable(log.ReadAll());
}

} // namespace
