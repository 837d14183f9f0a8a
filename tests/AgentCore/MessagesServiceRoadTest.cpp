// The messages plug-in on the real agent pipe: the real agent with the real
// skin and messages core, the fake service program pushing the store's
// calls, and the calls the user's clicks send printed by the fake.
#include "Basis/Network/MessageKind.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// A message record for "message:" and "messages:", without blanks.
QString Sms(QString const& id, QString const& address, QString const& content, QString const& time, bool unread,
            QString const& label = QString())
{
    // Compact output has no white space between its tokens, but a blank inside a value would stay,
    // so the fields passed in must hold none. Kind and direction are fixed: each record is an
    // incoming plain SMS.
    QVariantMap const map{{"kind", Network::MESSAGE_KIND_IncomingSimpleSms},
                          {"direction", Network::MESSAGE_DIRECTION_Incoming},
                          {"messageId", id},
                          {"address", address},
                          {"content", content},
                          {"timeStamp", time},
                          {"isUnread", unread},
                          {"label", label}};
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// One push of the fake and the tab after it: each row as "address|text",
// unread rows starred, and the agent's unread count.
struct Push
{
    QString call;
    QStringList rows;
    int unread;
};

class MessagesServiceRoadTest : public AgentApplicationFixture
{
protected:
    MessagesServiceRoadTest()
    {
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
        GuiPluginLibraries::SetLibraryFileNames({"libMessagesCore.so"});
    }
    // The link settings are static and outlive the test, so the 10 set by StartAgent() is replaced
    // here.
    ~MessagesServiceRoadTest() override { AgentApplication::SetServiceLink(2500, QString()); }

    // The agent on the fake with a registered device, the detailed window shown.
    void StartAgent()
    {
        AgentApplication::SetServiceLink(10, QString());
        MakeApplication({"/minimized"});
        // Made after the application, so that its output arrives while events run.
        service_.reset(new FakeServiceProcess());
        // The fake plays this script by itself: it pushes state 2, and the wait further down holds
        // until the agent shows 2 as MainState and 3 as AppState. A test's own pushes thus begin
        // on a settled link.
        QString const script = System::RuntimePaths::GetRoot() + "/ready";
        ASSERT_TRUE(WriteTestFile(script, "push SetState i:2\n"));
        service_->Start({"--script", script});
        ASSERT_TRUE(application_->initialize(false, true));
        application_->changeLanguage(Localization::LANGUAGE_English);
        GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
        application_->start(false);
        ASSERT_TRUE(RunUntil([] { return AppProperty("AppState").toInt() == 3 && AppProperty("MainState").toInt() == 2; }))
            << qPrintable(AgentLog());
        Tab()->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tab()->window()));
    }

    static QWidget* Tab()
    {
        return GuiUnits::GuiUnitsTree::Root()["App.DetailedForm.Tabs.MessagesTab"]
            .GetUnit<GuiUnits::GuiFactoryUnit>()
            ->GetWidget();
    }
    static QTableView* Table() { return Tab()->findChild<QTableView*>("MessagesTable"); }

    // Puts the whole tab into text, top row first, so that one comparison covers the order, the
    // contents and the bold font of unread rows.
    static QStringList Rows()
    {
        QAbstractItemModel const* model = Table()->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
        {
            bool const bold = model->index(row, 2).data(Qt::FontRole).value<QFont>().bold();
            rows << QString(bold ? "*" : "") + model->index(row, 1).data().toString() + "|" +
                        model->index(row, 2).data().toString();
        }
        return rows;
    }

    // Hidden forms are passed over, so null means not shown, and callers poll this under
    // RunUntil().
    static QWidget* ShownWindow(QString const& objectName)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
        {
            if (window->objectName() == objectName && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // Counts the lines that begin with "pushed ". The script of StartAgent() pushes too, so a
    // caller compares with a count taken before its own push and not with a fixed number.
    int PushedCount()
    {
        service_->Holds(QString());
        return service_->Output().count("\npushed ");
    }

    // The text may be just the start of a call, as with "SendNetworkMessage({", whose fields are
    // checked later.
    bool Received(QString const& text)
    {
        return RunUntil([&] { return service_->Holds("received " + text); });
    }

    QScopedPointer<FakeServiceProcess> service_;
};

// Each entry builds on the tab that the one before it left, so entries can't be reordered or
// dropped alone, and a row wrongly added by one also spoils the next comparison.
TEST_F(MessagesServiceRoadTest, TheStoresPushesFillTheTabInTimeOrder)
{
    StartAgent();
    QString const older = Sms("b", "900", "Older", "2026-01-02T09:00:00", false);
    // This record is unread but carries a label: the expected rows leave it out and the unread
    // count stays at 1, both when it comes in the full list and when it is added alone.
    QString const labelled = Sms("l", "901", "Label", "2026-01-02T11:00:00", true, "balance");
    // Rows stand by time stamp, newest on top, and not by arrival: the last push, of 08:00, lands
    // below those of 12:00 and 10:00. The update of "a" changes its row and takes the unread count
    // from 1 to 0, and a null message changes nothing.
    QList<Push> const pushes = {
        {"UpdateNetworkMessages messages:[" + Sms("a", "+79161234567", "Hi", "2026-01-02T10:00:00", true) + "," +
             older + "," + labelled + "]",
         {"*+79161234567|Hi", "900|Older"},
         1},
        // Markup shows as its plain text.
        {"ProcessNetworkMessageAdded message:" + Sms("c", "+79031112233", "<b>x</b>", "2026-01-02T12:00:00", false),
         {"+79031112233|x", "*+79161234567|Hi", "900|Older"},
         1},
        {"ProcessNetworkMessageAdded message:" + labelled, {"+79031112233|x", "*+79161234567|Hi", "900|Older"}, 1},
        {"ProcessNetworkMessageUpdated message:" + Sms("a", "+79161234567", "Hi", "2026-01-02T10:00:00", false),
         {"+79031112233|x", "+79161234567|Hi", "900|Older"},
         0},
        {"ProcessNetworkMessageRemoved s:b", {"+79031112233|x", "+79161234567|Hi"}, 0},
        {"ProcessNetworkMessageAdded message:null", {"+79031112233|x", "+79161234567|Hi"}, 0},
        {"ProcessNetworkMessageAdded message:" + Sms("d", "+79169998877", "New", "2026-01-02T08:00:00", true),
         {"+79031112233|x", "+79161234567|Hi", "*+79169998877|New"},
         1},
    };
    for (Push const& push : pushes)
    {
        // Taken before the command, or a quick push would already be in the count and the wait for
        // a higher one would fail.
        int const pushed = PushedCount();
        service_->Command("push " + push.call);
        // Out of the fake; the tab follows once the agent has read it.
        ASSERT_TRUE(RunUntil([&] { return PushedCount() > pushed || service_->Holds("FAILED"); }) &&
                    !service_->Holds("FAILED"))
            << qPrintable(service_->Output());
        EXPECT_TRUE(RunUntil([&] { return Rows() == push.rows; })) << qPrintable(push.call) << "\n"
                                                                    << qPrintable(Rows().join("\n"));
        EXPECT_TRUE(RunUntil([&] { return AppProperty("UnreadMessagesCount").toInt() == push.unread; }))
            << qPrintable(push.call);
    }
    application_->stop();
}

TEST_F(MessagesServiceRoadTest, TheUsersClicksReachTheServiceAsItsCalls)
{
    StartAgent();
    // By their times "a" lands in row 0 and "b" in row 1, which the clicks below rely on.
    service_->Command("push UpdateNetworkMessages messages:[" +
                      Sms("a", "+79161234567", "Hi", "2026-01-02T10:00:00", true) + "," +
                      Sms("b", "900", "Older", "2026-01-02T09:00:00", false) + "]");
    ASSERT_TRUE(RunUntil([] { return Table()->model()->rowCount() == 2; }));

    // Opening the unread row marks it read and shows it.
    QTableView* table = Table();
    QPoint const first = table->visualRect(table->model()->index(0, 2)).center();
    // A view takes a double click only on the row it was pressed on.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, first);
    EXPECT_TRUE(Received("UpdateNetworkMessageUnread(\"a\", false)")) << qPrintable(service_->Output());
    EXPECT_TRUE(RunUntil([] { return ShownWindow("OpenSmsFormClass") != nullptr; }));

    // The second row removed through the menu.
    table->selectRow(1);
    // The action works on the selected row, so the selection comes first; trigger() runs it
    // without opening the menu.
    Tab()->findChild<QAction*>("MenuActionRemoveMessage")->trigger();
    EXPECT_TRUE(Received("RemoveNetworkMessage(\"b\")")) << qPrintable(service_->Output());

    // A new SMS typed and sent.
    QTest::mouseClick(Tab()->findChild<QWidget*>("NewSmsButton"), Qt::LeftButton);
    QWidget* form = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (form = ShownWindow("NewSmsFormClass")) != nullptr; }));
    QTest::keyClicks(form->findChild<QLineEdit*>("PhoneNumberEdit"), "+79031112233");
    QTest::keyClicks(form->findChild<QPlainTextEdit*>("MessageTextEdit"), "See you");
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    // Only the opening of the call is awaited; the fields are then checked one by one, whatever
    // their order in the JSON.
    ASSERT_TRUE(Received("SendNetworkMessage({")) << qPrintable(service_->Output());
    // The first section() keeps what follows the call's name and the second cuts it at the end of
    // the line, so text from a later line can't satisfy the checks.
    QString const sent = service_->Output().section("received SendNetworkMessage(", 1).section('\n', 0, 0);
    EXPECT_TRUE(sent.contains("\"address\":\"+79031112233\"")) << qPrintable(sent);
    EXPECT_TRUE(sent.contains("\"content\":\"See you\"")) << qPrintable(sent);
    EXPECT_TRUE(sent.contains(QString("\"kind\":%1").arg(Network::MESSAGE_KIND_OutgoingSms))) << qPrintable(sent);
    // Still one: neither the removal nor the new SMS sent a second change of the unread mark.
    EXPECT_EQ(service_->Output().count("received UpdateNetworkMessageUnread"), 1) << qPrintable(service_->Output());
    application_->stop();
}

} // namespace
