// The messages controller between the real messages skin units and recorded
// App actions: the message routing, the unread notices and the USSD dialogue.
#include "Plugins/Messages/MessagesCore/GUI/MessagesController.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "tests/Plugins/Messages/MessagesCore/MessagesCoreFixture.h"

#include <QScopedPointer>

using Zorv::GUI::MessagesController;
using Zorv::GuiUnits::Executable;
using namespace Zorv::Localization;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

// Events, actions and controls of the messages tab are all addressed by dotted paths under this
// prefix.
QString const TabPath = "App.DetailedForm.Tabs.MessagesTab";

// Wires a live controller to the skin units. Tests raise events by path, then compare the
// controller's outgoing requests, gathered as text in `calls_`, and what the tab, the form and the
// App properties show.
class MessagesControllerTest : public MessagesCoreFixture
{
protected:
    // The language goes to the base fixture, which is built first, so it is in place before the
    // controller exists.
    explicit MessagesControllerTest(LANGUAGE language = LANGUAGE_English) : MessagesCoreFixture(language)
    {
        // Set before the controller is created, so it starts in the running state; the list test
        // later moves this to 1 and sees the tab emptied.
        SetAppProperty("AppState", 3);
        controller_.reset(new MessagesController());
        chatNames_ = {{"X", "X"}, {"Y", "Y"}};
    }

    // The controller goes before the tree, as in the agent.
    ~MessagesControllerTest() override { controller_.reset(); }

    // Opens chat X as the current dialogue and forgets the calls it made.
    void MakeCurrent(QString const& chatId)
    {
        // Calls the slot directly instead of raising the tab's event. Opening a chat can itself
        // record a cancel of the previous dialogue, hence the clearing afterwards.
        controller_->messageTab_openMessageRaised(Chat(chatId, "*100#", false, false));
        calls_.clear();
    }

    // A pointer, so that creation can wait until the constructor body has set AppState, and
    // destruction can come before the base fixture's.
    QScopedPointer<MessagesController> controller_;
};

class RussianMessagesControllerTest : public MessagesControllerTest
{
protected:
    RussianMessagesControllerTest() : MessagesControllerTest(LANGUAGE_Russian) {}
};

// Routing has three outcomes: a labelled message reaches neither tab nor form, a message outside
// the current dialogue reaches the tab only, and one of the current dialogue reaches both. Only an
// unread message of the current dialogue is also reported as read.
TEST_F(MessagesControllerTest, EachArrivingMessageGoesWhereItsLabelKindAndChatSay)
{
    struct Case
    {
        char const* name;
        QSharedPointer<Message> message;
        int tabRows;
        QString formContent;
        bool formShown;
        QStringList calls;
    };
    // Built through a variant map because the label is added as an extra key before conversion.
    auto sms = [](bool unread, QString const& label) {
        QVariantMap map = MessageMap({"s", 10, unread});
        map.insert("label", label);
        return Message::FromVariantMap(map);
    };
    Case const cases[] = {
        {"labelled SMS", sms(true, "balance"), 0, QString(), false, {}},
        {"unread SMS", sms(true, QString()), 1, QString(), false, {}},
        {"chat of another dialogue", Chat("Y", "other", true, true), 1, QString(), false, {}},
        {"labelled chat of the dialogue", Chat("X", "answer", true, true, "balance"), 0, QString(), false, {}},
        {"read chat of the dialogue", Chat("X", "answer", true, false), 1, "answer", true, {}},
        {"unread chat of the dialogue", Chat("X", "answer", true, true), 1, "answer", true,
         {"UpdateNetworkMessageUnread(X,false)"}},
    };
    for (Case const& c : cases)
    {
        // Each row starts from an empty tab, so `tabRows` is 0 or 1. The form is hidden and
        // blanked after MakeCurrent, so nothing left by opening the dialogue can pass for the
        // effect of the arriving message.
        Executable::Execute(TabPath + ".Actions.ClearNetworkMessages");
        MakeCurrent("X");
        UssdWindow()->setVisible(false);
        UssdForm()->SetProperty("Content", QString());
        ASSERT_EQ(controller_->GetCurrentUssdChatId(), "X");
        Executable::ExecuteChildren("App.Events.NetworkMessageAdded", c.message);
        EXPECT_EQ(TabRows(), c.tabRows) << c.name;
        EXPECT_EQ(UssdForm()->GetProperty<QString>("Content"), c.formContent) << c.name;
        EXPECT_EQ(UssdWindow()->isVisible(), c.formShown) << c.name;
        // The filter drops other recorded calls, such as the notices an unread message may raise,
        // and keeps the requests that change the unread mark.
        EXPECT_EQ(calls_.filter("Unread"), c.calls) << c.name;
    }
}

// Marking a message read makes the service send it back as an update. If that copy caused another
// request, the two would answer each other forever.
TEST_F(MessagesControllerTest, TheReadCopyOfTheDialogueComesBackWithoutALoop)
{
    MakeCurrent("X");
    Executable::ExecuteChildren("App.Events.NetworkMessageAdded", Chat("X", "*100#", false, false));
    Executable::ExecuteChildren("App.Events.NetworkMessageUpdated", Chat("X", "*100#\n\nBalance 10", true, true));
    EXPECT_EQ(calls_.filter("Unread("), QStringList({"UpdateNetworkMessageUnread(X,false)"}));
    EXPECT_TRUE(UssdForm()->GetProperty<bool>("ReplyRequired"));
    // `calls_` is not cleared in between, so finding the same single entry again proves that the
    // read copy sent no second request.
    Executable::ExecuteChildren("App.Events.NetworkMessageUpdated", Chat("X", "*100#\n\nBalance 10", true, false));
    EXPECT_EQ(calls_.filter("Unread("), QStringList({"UpdateNetworkMessageUnread(X,false)"}));
    // Three events carried chat X, yet there is one row: an update replaces the row instead of
    // adding another.
    EXPECT_EQ(TabRows(), 1);
    EXPECT_EQ(UssdForm()->GetProperty<QString>("Content"), "*100#\n\nBalance 10");
}

TEST_F(MessagesControllerTest, TheListLeavesOutLabelledMessagesAndLeavingTheRunningStateEmptiesIt)
{
    QVariantMap labelled = MessageMap({"l", 5, true});
    labelled.insert("label", "balance");
    // Two of the three are unread, "a" and the labelled one. A count of 1 therefore shows that the
    // labelled message is left out of the count as well as the rows.
    QVariantList const list = {MessageMap({"a", 10, true}), labelled, MessageMap({"b", 20})};
    // The extra QVariant makes the whole list one argument of the event, not three arguments.
    Executable::ExecuteChildrenVariant("App.Events.NetworkMessagesUpdated", {QVariant(list)});
    EXPECT_EQ(TabRows(), 2);
    EXPECT_EQ(AppProperties()->GetProperty<int>("UnreadMessagesCount"), 1);
    SetAppProperty("AppState", 1);
    EXPECT_EQ(TabRows(), 0);
    EXPECT_EQ(AppProperties()->GetProperty<int>("UnreadMessagesCount"), 0);
    // An event with no argument changes nothing.
    Executable::ExecuteChildrenVariant("App.Events.NetworkMessageAdded", {});
    EXPECT_EQ(log_.ReadAll().count("no message, ignored"), 1);
}

TEST_F(MessagesControllerTest, ARemovalRequestGoesToTheServiceButNotForACustomMessage)
{
    // The event carries just an id, so the kind has to come from the stored messages. An id not
    // found there, like "unknown", is still passed on.
    QVariantList const stored = {MessageMap({"custom", 10, false, MESSAGE_KIND_IncomingCustom}),
                                 MessageMap({"sms", 20})};
    SetAppProperty("NetworkMessages", QVariant(stored));
    for (QString const& id : QStringList{"custom", "sms", "unknown"})
        Executable::ExecuteChildren(TabPath + ".Events.RemoveMessageRaised", id);
    EXPECT_EQ(calls_, QStringList({"RemoveNetworkMessage(sms)", "RemoveNetworkMessage(unknown)"}));
}

TEST_F(MessagesControllerTest, TheUnreadCountSetsTheNoticesDetailedFirst)
{
    struct Case
    {
        int count;
        QStringList calls;
    };
    QString const one = "You have 1 new message";
    QString const many = "You have 250 new messages";
    // The expected order is part of the check: tab before button, and text before showing. Zero
    // and negative counts both hide the notices.
    for (Case const& c : {Case{1, {"SetTabNotificationText(MessagesTab," + one + ")", "ShowTabNotification(MessagesTab)",
                                   "SetButtonNotificationText(SmsButton," + one + ")", "ShowButtonNotification(SmsButton)"}},
                          Case{250, {"SetTabNotificationText(MessagesTab," + many + ")", "ShowTabNotification(MessagesTab)",
                                     "SetButtonNotificationText(SmsButton," + many + ")",
                                     "ShowButtonNotification(SmsButton)"}},
                          Case{0, {"HideTabNotification(MessagesTab)", "HideButtonNotification(SmsButton)"}},
                          Case{-1, {"HideTabNotification(MessagesTab)", "HideButtonNotification(SmsButton)"}}})
    {
        calls_.clear();
        Executable::ExecuteChildren(TabPath + ".Events.UnreadMessagesCountChanged", c.count);
        EXPECT_EQ(calls_, c.calls) << c.count;
        // The count is stored as it came, -1 included.
        EXPECT_EQ(AppProperties()->GetProperty<int>("UnreadMessagesCount"), c.count);
    }
}

TEST_F(RussianMessagesControllerTest, TheUnreadCountTakesItsRussianPluralForm)
{
    struct Case
    {
        int count;
        char const* text;
    };
    // Russian picks the form by the last digits: 1 and 21 take the singular, 3 the form for 2 to
    // 4, 250 the one for the rest. 21 stays last because the language switch below renders it
    // again.
    for (Case const& c : {Case{1, "У вас 1 новое сообщение"}, Case{3, "У вас 3 новых сообщения"},
                          Case{250, "У вас 250 новых сообщений"}, Case{21, "У вас 21 новое сообщение"}})
    {
        calls_.clear();
        Executable::ExecuteChildren(TabPath + ".Events.UnreadMessagesCountChanged", c.count);
        // Stops here on an empty list, since `first()` needs an element.
        ASSERT_FALSE(calls_.isEmpty());
        EXPECT_EQ(calls_.first(), "SetTabNotificationText(MessagesTab," + QString::fromUtf8(c.text) + ")");
    }
    // A switch renders the stored count again, without a new one from the tab.
    SwitchLanguages(LANGUAGE_English);
    calls_.clear();
    controller_->updateLocalization();
    EXPECT_EQ(calls_.first(), "SetTabNotificationText(MessagesTab,You have 21 new messages)");
}

TEST_F(MessagesControllerTest, TheUssdDialogueFollowsTheTechnologyTheChatAndTheAction)
{
    QString const refused = "ShowMessageBox(USSD messages are not supported in 4G networks. Change network mode to "
                            "2G/3G at Settings tab.,warning)";
    // An empty `current` means no dialogue. The first word of `action` picks the branch below, and
    // for "open" the second names the chat.
    struct Case
    {
        int technology;
        QString current;
        char const* action;
        QStringList calls;
        QString chatAfter;
    };
    // Technologies 1 and 2 refuse a new dialogue or a request and leave the current chat alone,
    // while opening the current chat, or hiding the form, still works on 2. Starting anew, closing
    // or switching chats cancels the old dialogue, written "cancel:none" when there was none.
    Case const cases[] = {
        {8, "", "new", {"Send(cancel:none)"}, "none"},
        {8, "X", "new", {"Send(cancel:X)"}, "none"},
        {2, "X", "new", {refused}, "X"},
        {0, "", "send", {"Send(ussd:new:*100#)"}, "new"},
        {8, "X", "send", {"Send(ussd:X:*100#)"}, "X"},
        {1, "", "send", {refused}, "none"},
        {16, "X", "send", {"Send(ussd:X:*100#)"}, "X"},
        // The dialogue already current goes on, with no cancel.
        {2, "X", "open X", {"UpdateNetworkMessageUnread(X,false)"}, "X"},
        {8, "X", "open Y", {"UpdateNetworkMessageUnread(Y,false)", "Send(cancel:X)"}, "Y"},
        {8, "", "open Y", {"UpdateNetworkMessageUnread(Y,false)", "Send(cancel:none)"}, "Y"},
        {8, "X", "close", {"Send(cancel:X)"}, "none"},
        {2, "X", "hide", {"Send(cancel:X)"}, "none"},
    };
    for (Case const& c : cases)
    {
        std::string const name = std::to_string(c.technology) + " " + c.current.toStdString() + " " + c.action;
        // The setup runs on 8, which allows USSD, whatever the previous row left; the row's own
        // technology comes after it.
        SetAppProperty("NetworkTechnology", 8);
        if (c.current.isEmpty())
            controller_->ClearCurrentUssdChatId();
        else
            MakeCurrent(c.current);
        SetAppProperty("NetworkTechnology", c.technology);
        calls_.clear();
        // As a QString the action is compared by its text; comparing `char const*` values would
        // compare pointers.
        QString const action = c.action;
        if (action == "new")
            FireEvent(TabPath + ".Controls.NewUssdButton.Events.Clicked");
        else if (action == "send")
            FireEvent("App.UssdForm.Events.SendRaised", QString("*100#"));
        else if (action.startsWith("open"))
            FireEvent(TabPath + ".Events.OpenMessageRaised", Chat(action.section(' ', 1), "text", false, true));
        else if (action == "close")
            FireEvent("App.UssdForm.Controls.CloseButton.Events.Clicked");
        else
            Executable::Execute("App.UssdForm.Actions.Hide");
        EXPECT_EQ(calls_, c.calls) << name;
        EXPECT_EQ(ChatIdName(controller_->GetCurrentUssdChatId()), c.chatAfter) << name;
    }
}

// Technology 2 refuses USSD in the test above, so passing here shows that SMS skips that check.
TEST_F(MessagesControllerTest, SmsWindowsOpenAndSendWhateverTheTechnology)
{
    SetAppProperty("NetworkTechnology", 2);
    FireEvent(TabPath + ".Controls.NewSmsButton.Events.Clicked");
    FireEvent("App.NewSmsForm.Events.SendRaised", QString("form"), QString("+79991112233"), QString("Hello"), true);
    EXPECT_EQ(calls_, QStringList({"Send(sms:+79991112233:Hello:1)"}));
    calls_.clear();
    FireEvent(TabPath + ".Events.OpenMessageRaised", MakeMessage({"in", 10, true}));
    FireEvent(TabPath + ".Events.OpenMessageRaised", MakeMessage({"in", 10, false}));
    // Opening asks for the read mark both times, even for the copy that is already read.
    EXPECT_EQ(calls_, QStringList({"UpdateNetworkMessageUnread(in,false)", "UpdateNetworkMessageUnread(in,false)"}));
    // Requests, answers, cancels and custom messages open nothing.
    calls_.clear();
    // The messages are unread, so an empty call list also shows that these kinds are not marked
    // read.
    for (int kind : {MESSAGE_KIND_OutgoingUssd, MESSAGE_KIND_IncomingUssd, MESSAGE_KIND_CancelUssd,
                     MESSAGE_KIND_IncomingCustom})
        FireEvent(TabPath + ".Events.OpenMessageRaised", MakeMessage({"m", 10, true, kind}));
    EXPECT_EQ(calls_, QStringList());
}

} // namespace
