// SMS and USSD from the user's clicks to the emulated modem and back: the real
// agent with the real skin and messages core, the real service, and the
// device emulator driven through its standard input.
#include "AgentCore/AgentApplicationActions.h"
#include "AgentFrame/GuiUnits/GuiTrayIconUnit.h"
#include "Basis/Network/MessageKind.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/IO/Directory.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/RecordingNotices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <csignal>

using namespace Zorv;
using namespace Zorv::Testing;
using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

QString const Recipient = "+79031112233";
QString const Sender = "+79161234567";

// The recipient and text of an SMS-SUBMIT in the default alphabet.
struct Submitted
{
    QString address;
    QString text;
};

// Walks the hex string with one cursor: ParseOctet() and ParseAddress() move position past what
// they read, two digits to an octet. The order of the calls is therefore the layout of the PDU,
// and none can be dropped even where its value is unused.
Submitted ReadSubmit(QString const& pdu)
{
    int position = 0;
    // The first octet counts the octets of the service centre address, which is skipped: 07 moves
    // on by 14 more digits, 00 by none.
    position += 2 * GsmUtils::ParseOctet(pdu, position);
    unsigned char const first = GsmUtils::ParseOctet(pdu, position);
    GsmUtils::ParseOctet(pdu, position); // reference
    Submitted submitted;
    submitted.address = GsmUtils::ParseAddress(pdu, position);
    position += 4; // protocol id and coding scheme
    // Bits 3 and 4 of the first octet give the form of the validity period: 2 is relative and
    // takes one octet, 1 and 3 take seven octets or 14 digits, and 0 means there is no such field.
    int const validity = (first >> 3) & 3;
    position += validity == 2 ? 2 : validity != 0 ? 14 : 0;
    // In the default alphabet this length counts septets, not octets, and includes those the
    // header takes up.
    int const septets = GsmUtils::ParseOctet(pdu, position);
    int headerSeptets = 0;
    int fillBits = 0;
    if ((first & 0x40) != 0)
    {
        // One is added for the length octet itself. A length of 5 makes 6 octets or 48 bits; 48 %
        // 7 is 6, so one fill bit brings the text to a septet boundary and (48 + 1) / 7 gives 7
        // header septets. The outer % 7 turns 7 fill bits into 0 when the header already ends on a
        // boundary.
        int const headerOctets = GsmUtils::ParseOctet(pdu, position) + 1;
        position += 2 * (headerOctets - 1);
        fillBits = (7 - headerOctets * 8 % 7) % 7;
        headerSeptets = (headerOctets * 8 + fillBits) / 7;
    }
    // The header's septets come off the count, or decoding would run that many characters past the
    // text.
    submitted.text = GsmUtils::Decode7Bit(pdu.mid(position), fillBits, septets - headerSeptets);
    return submitted;
}

// Part number of 2 of an SMS-DELIVER from the sender, sent a minute from now
// so that it sorts above what the test sent.
QString DeliverPart(int number, QString const& text)
{
    QDateTime const sent = QDateTime::currentDateTimeUtc().addSecs(60);
    // Seven octets of two decimal digits, swapped within each octet as the PDU wants them. The
    // closing 00 is the time zone, which fits the UTC time above.
    QString const stamp = GsmUtils::ReverseOctets(sent.toString("yyMMddHHmmss") + "00");
    // Six header octets and one fill bit make seven septets.
    int const headerSeptets = 7;
    // The address octets spell Sender with its digits swapped in pairs, so the two must change
    // together. Both parts carry the reference A7, by which they are joined, then the total 02 and
    // their own number. The length counts header and text: " Thank you!" has 11 characters and
    // gives 7 + 11 = 18.
    return "00" "44" "0B919761214365F7" "00" "00" + stamp +
           GsmUtils::GetOctet(static_cast<unsigned char>(headerSeptets + text.size())) + "050003A702" +
           GsmUtils::GetOctet(static_cast<unsigned char>(number)) + GsmUtils::Encode7Bit(text, 1);
}

// The agent runs inside the test process, the emulator and the service as its children. The
// service link and the notifier factory are static settings that outlive a test, so the destructor
// puts them back.
class MessagesEndToEndTest : public AgentApplicationFixture
{
protected:
    MessagesEndToEndTest()
    {
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
        GuiPluginLibraries::SetLibraryFileNames({"libMessagesCore.so"});
        GuiUnits::GuiTrayIconUnit::SetNotifierFactory(&RecordingNotices::CreateNotifier);
        // The record is shared within the process, so notices of an earlier test would otherwise
        // count in this one.
        RecordingNotices::Shown().clear();
    }

    ~MessagesEndToEndTest() override
    {
        // processId() is 0 for a process that does not run, and kill() with 0 would signal the
        // test's own process group.
        if (service_.state() != QProcess::NotRunning)
        {
            ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
            // The QProcess destructor kills a process that still runs, so this wait leaves the
            // service time for its own shutdown. It comes in the destructor's body, while
            // emulator_ still lives.
            service_.waitForFinished(120000);
        }
        AgentApplication::SetServiceLink(2500, QString());
        GuiUnits::GuiTrayIconUnit::SetNotifierFactory(nullptr);
    }

    // The emulated modem with its PIN entered, the agent's detailed window on the messages tab.
    void Start(QStringList const& extraScenarioLines = {})
    {
        // The order matters: the emulation setting is in place before the service starts, the link
        // setting before the application is made, and the emulator is listening before the service
        // is launched.
        System::Settings::SetGlobalBoolean("EmulationEnabled", true);
        AgentApplication::SetServiceLink(10, QString());
        MakeApplication({"/minimized"});
        // Made after the application, so that its output arrives while events run.
        emulator_.reset(new DeviceEmulatorProcess(DeviceEmulatorProcess::DefaultScenarioWith({}) + extraScenarioLines));
        ASSERT_TRUE(emulator_->IsListening()) << qPrintable(emulator_->GetStandardError());
        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
        ASSERT_TRUE(service_.waitForStarted(60000));
        ASSERT_TRUE(application_->initialize(false, true));
        application_->changeLanguage(Localization::LANGUAGE_English);
        GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
        application_->start(false);
        ASSERT_TRUE(MainStateIs(Network::STATE_PasswordRequired)) << qPrintable(AgentLog());
        AgentApplicationActions::EnterDevicePassword("7359");
        ASSERT_TRUE(MainStateIs(Network::STATE_ReadyToConnect)) << qPrintable(AgentLog());
        // The agent was started minimized, so the window is shown by hand; the tests' mouse events
        // need it exposed.
        Tab()->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tab()->window()));
    }

    static bool MainStateIs(Network::STATE state)
    {
        return RunUntil([state] { return AppProperty("MainState").toInt() == state; });
    }

    // The emulator's lines that start with the prefix, once there are count of them.
    QStringList EmulatorLines(QString const& prefix, int count = 1)
    {
        // The result of the wait is not used: after a timeout the caller gets the lines there are
        // and fails on their number or content. Lines pile up over the emulator's life, so a
        // test's second request is found with a count of 2 at index 1.
        RunUntil([&] { return emulator_->HoldsNow([&] { return emulator_->GetLines(prefix).size() >= count; }); });
        return emulator_->GetLines(prefix);
    }

    static QWidget* Tab()
    {
        return GuiUnits::GuiUnitsTree::Root()["App.DetailedForm.Tabs.MessagesTab"]
            .GetUnit<GuiUnits::GuiFactoryUnit>()
            ->GetWidget();
    }
    static QAbstractItemModel* Rows() { return Tab()->findChild<QTableView*>("MessagesTable")->model(); }
    // Joins columns 1 and 2 as "address|text", with a star in front when the text is bold, the
    // tab's mark of an unread message: "*+79161234567|Hi".
    static QString RowText(int row)
    {
        QString const text = Rows()->index(row, 1).data().toString() + "|" + Rows()->index(row, 2).data().toString();
        return Rows()->index(row, 2).data(Qt::FontRole).value<QFont>().bold() ? "*" + text : text;
    }

    static QWidget* ShownWindow(QString const& objectName)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
        {
            if (window->objectName() == objectName && window->isVisible())
                return window;
        }
        return nullptr;
    }

    static QVariant UssdFormProperty(QString const& name)
    {
        return GuiUnits::GuiUnitsTree::Root()["App.UssdForm.Properties"]
            .GetUnit<GuiUnits::GuiPropertiesUnit>()
            ->GetPropertyVariant(name);
    }

    // Drawn at a fixed 16 by 16, so that two states of the icon can be compared pixel by pixel.
    // Without a unit or an icon the image is null; two null images are equal, so a test must check
    // its first picture with isNull().
    static QImage TrayPicture()
    {
        auto* tray = GuiUnits::GuiUnitsTree::Root()["App.SystemTray"].GetUnit<GuiUnits::GuiTrayIconUnit>();
        QSystemTrayIcon* icon = tray != nullptr ? tray->GetTrayIcon() : nullptr;
        return icon != nullptr ? icon->icon().pixmap(QSize(16, 16)).toImage() : QImage();
    }

    // Neither the agent's nor the service's log holds any of the texts.
    void ExpectLogsWithout(QStringList const& texts)
    {
        // A log that can't be opened has to fail here, since a search of an empty string would
        // find none of the texts and pass.
        QFile serviceLog(System::RuntimePaths::GetGlobalLogsDirectory() + "/VelantaInternetService.log");
        ASSERT_TRUE(serviceLog.open(QIODevice::ReadOnly));
        QString const logs = AgentLog() + QString::fromUtf8(serviceLog.readAll());
        for (QString const& text : texts)
            EXPECT_FALSE(logs.contains(text)) << qPrintable(text);
    }

    QScopedPointer<DeviceEmulatorProcess> emulator_;
    QProcess service_;
};

TEST_F(MessagesEndToEndTest, AnSmsOfTwoPartsGoesOutAndOneComesInReadAtTheDoubleClick)
{
    Start();
    QTest::mouseClick(Tab()->findChild<QWidget*>("NewSmsButton"), Qt::LeftButton);
    QWidget* form = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (form = ShownWindow("NewSmsFormClass")) != nullptr; }));
    // Numbered words make a lost or swapped piece show. Ten words of 6 characters and twenty of 7
    // come to exactly 200. One SMS holds 160 characters, or 153 beside a six-octet header, so 200
    // need two parts.
    QString text;
    for (int word = 0; text.size() < 200; ++word)
        text += QString("word%1 ").arg(word);
    text.truncate(200);
    QTest::keyClicks(form->findChild<QLineEdit*>("PhoneNumberEdit"), Recipient);
    QTest::keyClicks(form->findChild<QPlainTextEdit*>("MessageTextEdit"), text);
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);

    QString const sending = "MessagesRawLog \"Sending SMS: PDU = ";
    QStringList const pdus = EmulatorLines(sending, 2);
    ASSERT_EQ(pdus.size(), 2) << qPrintable(emulator_->GetLines("").join("\n"));
    QString joined;
    for (QString const& line : pdus)
    {
        // Cuts off the log prefix and the closing quote, which leaves the bare PDU.
        Submitted const part = ReadSubmit(line.mid(sending.size()).chopped(1));
        EXPECT_EQ(part.address, Recipient);
        joined += part.text;
    }
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(RunUntil([] { return Rows()->rowCount() == 1 && Rows()->index(0, 0).data(Qt::ToolTipRole).toString() == "Sent"; }))
        << Rows()->rowCount() << " " << qPrintable(Rows()->index(0, 0).data(Qt::ToolTipRole).toString());
    EXPECT_EQ(RowText(0), Recipient + "|" + text);

    // The second part first.
    QImage const withoutBadge = TrayPicture();
    ASSERT_FALSE(withoutBadge.isNull());
    QString const first = "Your balance is 250 RUB.";
    QString const second = " Thank you!";
    emulator_->Send(QString(R"({"send": "RawSmsPduReceived", "args": ["%1"]})").arg(DeliverPart(2, second)));
    emulator_->Send(QString(R"({"send": "RawSmsPduReceived", "args": ["%1"]})").arg(DeliverPart(1, first)));
    // Both parts make one row, joined by their numbers and not by arrival. It stands on top
    // because of its later time stamp.
    ASSERT_TRUE(RunUntil([&] { return Rows()->rowCount() == 2 && RowText(0) == "*" + Sender + "|" + first + second; }))
        << qPrintable(RowText(0));
    EXPECT_EQ(RowText(1), Recipient + "|" + text);
    EXPECT_TRUE(RunUntil([] { return AppProperty("UnreadMessagesCount").toInt() == 1; }));
    EXPECT_TRUE(RunUntil([&] { return TrayPicture() != withoutBadge; }));
    EXPECT_EQ(RecordingNotices::Shown().filter(Sender + "\n" + first + second + "|").size(), 1)
        << qPrintable(RecordingNotices::Shown().join("\n"));

    QTableView* table = Tab()->findChild<QTableView*>("MessagesTable");
    // visualRect() answers in viewport coordinates, so the mouse events go to the viewport and not
    // to the table. The press picks the row that the double click is then checked against.
    QPoint const top = table->visualRect(Rows()->index(0, 2)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, top);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, top);
    EXPECT_TRUE(RunUntil([] { return AppProperty("UnreadMessagesCount").toInt() == 0; }));
    EXPECT_TRUE(RunUntil([] { return !RowText(0).startsWith('*'); })) << qPrintable(RowText(0));
    EXPECT_TRUE(RunUntil([&] { return TrayPicture() == withoutBadge; }));

    // Stopped before the logs are read, so that what the agent writes on its way down is searched
    // too.
    application_->stop();
    ExpectLogsWithout({text, first, second, Recipient, Sender, Recipient.mid(1), Sender.mid(1)});
}

// A dialogue of two requests that the test answers through the emulator; the
// modem holds one chat at a time and refuses a request of another.
TEST_F(MessagesEndToEndTest, AUssdDialogueGoesOnUnderOneChatAndClosingCancelsIt)
{
    Start({R"({"set": "UssdSendingDuration", "value": 600})"});
    // The text and the status are set first, because UssdReceived reports what is set by then.
    // Status 1 asks for a reply and keeps the chat open, 0 ends it. The text goes into the JSON
    // unescaped, so it must hold no quote or backslash.
    auto answer = [this](QString const& text, int status) {
        emulator_->Send(QString(R"({"set": "IncomingUssdAnswer", "value": "%1"})").arg(text));
        emulator_->Send(QString(R"({"set": "UssdSendingResult", "value": %1})").arg(status));
        emulator_->Send(R"({"send": "UssdReceived"})");
    };
    QString const requests = "MessagesLog \"Sending USSD: content = ";
    QComboBox* list = Tab()->findChild<QComboBox*>("UssdComboBox");

    // Over LTE the box comes and nothing opens.
    int const technology = AppProperty("NetworkTechnology").toInt();
    AppProperties()->SetProperty("NetworkTechnology", static_cast<int>(Network::NETWORK_TECHNOLOGY_Lte));
    QString warning;
    QTimer closer;
    // The box is modal and the emit below does not return until it closes. The timer fires inside
    // the box's own event loop, keeps the text and closes it; without the timer the test would
    // hang there.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            warning = box->text();
            box->reject();
        }
    });
    closer.start(5);
    // The signal is emitted by hand in place of a choice from the drop-down. The last entry is the
    // one that opens the request form, as the second emit shows.
    emit list->activated(list->count() - 1);
    closer.stop();
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_EQ(ShownWindow("UssdFormClass"), nullptr);
    AppProperties()->SetProperty("NetworkTechnology", technology);

    emit list->activated(list->count() - 1);
    QWidget* form = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (form = ShownWindow("UssdFormClass")) != nullptr; }));
    auto* request = form->findChild<QLineEdit*>("RequestLineEdit");
    auto* chat = form->findChild<QPlainTextEdit*>("ChatPlainTextEdit");
    QTest::keyClicks(request, "*100#");
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    ASSERT_EQ(EmulatorLines(requests).value(0), requests + "*100#\"");
    answer("1. Balance", 1);
    ASSERT_TRUE(RunUntil([&] { return chat->toPlainText().contains("1. Balance"); })) << qPrintable(chat->toPlainText());
    EXPECT_TRUE(UssdFormProperty("ReplyRequired").toBool());

    // keyClicks() adds to what the field holds, so an earlier request has to be cleared first.
    request->clear();
    QTest::keyClicks(request, "1");
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    ASSERT_EQ(EmulatorLines(requests, 2).value(1), requests + "1\"");
    answer("Balance 12,5 rub", 0);
    ASSERT_TRUE(RunUntil([&] { return chat->toPlainText().contains("Balance 12,5 rub"); }))
        << qPrintable(chat->toPlainText());
    EXPECT_TRUE(chat->toPlainText().contains("1. Balance")) << qPrintable(chat->toPlainText());
    EXPECT_FALSE(UssdFormProperty("ReplyRequired").toBool());
    // The modem refuses a request of another chat while one is open; its
    // notice comes before the chat's end.
    ASSERT_EQ(EmulatorLines("MessagesLog \"Finished USSD chat").size(), 1);
    EXPECT_TRUE(emulator_->GetLines("MessagesLog \"Failed USSD sending").isEmpty());

    // A request left open: closing the form cancels its chat at the modem.
    request->clear();
    QTest::keyClicks(request, "*102#");
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    ASSERT_EQ(EmulatorLines(requests, 3).value(2), requests + "*102#\"");
    QTest::mouseClick(form->findChild<QWidget*>("CloseButton"), Qt::LeftButton);
    EXPECT_EQ(EmulatorLines("MessagesLog \"Canceling USSD").size(), 1);
    EXPECT_FALSE(form->isVisible());
    // Closing the form withdrew the open request and sent no fourth one.
    EXPECT_EQ(emulator_->GetLines(requests).size(), 3);

    application_->stop();
    ExpectLogsWithout({"*100#", "*102#", "1. Balance", "Balance 12,5 rub"});
}

// The whole road of personal data: the phone number and balance the service
// asks the network for, an SMS in and out, a USSD request and its answer, and
// FixAssist beside the agent. Every log is its owner's alone, and neither the
// agent's nor FixAssist's holds any of the values.
TEST_F(MessagesEndToEndTest, EveryLogIsItsOwnersAndTheAgentsAndFixAssistsHoldNoPersonalValue)
{
    // The build's signed content, whose commands ask for the number and the balance.
    System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/Content",
                                System::RuntimePaths::GetGlobalDataDirectory() + "/Content", false);
    // The answer is the scenario's, taken at the handshake: a line on the
    // emulator's input may still wait there when the request reaches it.
    QString const answer = "Tariff Smart, 300 minutes left";
    Start({QString(R"({"ussd": "*105#", "answer": "%1"})").arg(answer)});
    // Both values must have reached the agent, or their absence from its log would prove nothing.
    EXPECT_TRUE(RunUntil([] { return AppProperty("PhoneNumber").toString() == "+79991234567"; }))
        << qPrintable(AppProperty("PhoneNumber").toString());
    EXPECT_TRUE(RunUntil([] { return AppProperty("Balance").toString() == "12.50"; }))
        << qPrintable(AppProperty("Balance").toString());

    // Cyrillic letters lie outside the default alphabet used in the first test. The emulator is
    // given the sender and the text here, not a finished PDU.
    QString const incoming = QString::fromUtf8("Код подтверждения 4711");
    emulator_->Send(QString(R"({"send": "SmsReceived", "args": ["%1", "%2"]})").arg(Sender, incoming));
    ASSERT_TRUE(RunUntil([&] { return Rows()->rowCount() == 1 && RowText(0) == "*" + Sender + "|" + incoming; }))
        << qPrintable(RowText(0));

    QString const outgoing = "Meet at gate 12";
    QTest::mouseClick(Tab()->findChild<QWidget*>("NewSmsButton"), Qt::LeftButton);
    QWidget* form = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (form = ShownWindow("NewSmsFormClass")) != nullptr; }));
    QTest::keyClicks(form->findChild<QLineEdit*>("PhoneNumberEdit"), Recipient);
    QTest::keyClicks(form->findChild<QPlainTextEdit*>("MessageTextEdit"), outgoing);
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([] { return Rows()->rowCount() == 2; }));

    QComboBox* list = Tab()->findChild<QComboBox*>("UssdComboBox");
    emit list->activated(list->count() - 1);
    ASSERT_TRUE(RunUntil([&] { return (form = ShownWindow("UssdFormClass")) != nullptr; }));
    QTest::keyClicks(form->findChild<QLineEdit*>("RequestLineEdit"), "*105#");
    QTest::mouseClick(form->findChild<QWidget*>("SendButton"), Qt::LeftButton);
    auto* chat = form->findChild<QPlainTextEdit*>("ChatPlainTextEdit");
    ASSERT_TRUE(RunUntil([&] { return chat->toPlainText().contains(answer); })) << qPrintable(chat->toPlainText());

    // FixAssist on the same service, until its connection is logged.
    QString const fixAssistLog = System::RuntimePaths::GetUserLogsDirectory() + "/FixAssist.log";
    // Gives an empty string while the file does not exist yet, so the wait below simply goes on
    // polling.
    auto const readFixAssistLog = [&fixAssistLog] {
        QFile file(fixAssistLog);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QProcess fixAssist;
    fixAssist.setProcessChannelMode(QProcess::ForwardedChannels);
    fixAssist.start(GetBuildBinaryDirectory() + "/FixAssist", QStringList());
    ASSERT_TRUE(fixAssist.waitForStarted(60000));
    EXPECT_TRUE(RunUntil([&] { return readFixAssistLog().contains("Connected to the service"); }))
        << qPrintable(readFixAssistLog());
    ::kill(static_cast<pid_t>(fixAssist.processId()), SIGTERM);
    ASSERT_TRUE(fixAssist.waitForFinished(60000));
    application_->stop();

    QString const agentLog = System::RuntimePaths::GetUserLogsDirectory() + "/VelantaInternet.log";
    QString const serviceLog = System::RuntimePaths::GetGlobalLogsDirectory() + "/VelantaInternetService.log";
    // 0600 is read and write for the owner and nothing for the group or others.
    for (QString const& log : {agentLog, fixAssistLog, serviceLog})
        EXPECT_EQ(ModeOf(log), 0600u) << qPrintable(log);
    QString const userLogs = AgentLog() + readFixAssistLog();
    // Shows that the number did pass through a logged call, which gave only its length:
    // "+79991234567" has 12 characters with the plus.
    ASSERT_TRUE(userLogs.contains("ServiceProxy::SetPhoneNumber(phone number of 12 characters)")) << qPrintable(userLogs);
    // Fragments such as "4711" and "300 minutes" are searched beside the whole texts, since a
    // shortened entry would escape the full match. Numbers are tried without their plus, and the
    // balance with a point and with a comma.
    for (QString const& value : {QString("79991234567"), QString("12.50"), QString("12,5"), Sender, Sender.mid(1),
                                 Recipient, Recipient.mid(1), incoming, QString("4711"), outgoing, QString("*105#"),
                                 answer, QString("300 minutes")})
        EXPECT_FALSE(userLogs.contains(value)) << qPrintable(value);
    // Message texts and numbers stay out of the service's log too; its AT trace
    // and the modem's identities are root's, in a log of root's alone.
    ExpectLogsWithout({incoming, outgoing, Sender, Recipient, answer});
}

} // namespace
