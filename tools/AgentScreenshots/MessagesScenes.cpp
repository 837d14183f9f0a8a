/*
 * Builds the scenes of the message windows for one language: the table of messages, a USSD
 * dialogue, a new SMS being typed and a received SMS. Each scene starts from the same connected
 * state and then adds its own steps, mostly events fired with made-up messages in the form of
 * variant maps. The scenes carry no expected property, so they fail only on a missing unit or
 * control, an unwritable picture or a text check.
 */
#include "tools/AgentScreenshots/MessagesScenes.h"

#include "Basis/Network/MessageKind.h"

#include <QDateTime>
#include <QVariantMap>

namespace Zorv {
namespace Tools {

namespace {

// The keys are the contract with whoever receives the map: a misspelt one still compiles, as
// nothing here checks them.
QVariantMap SampleMessage(char const* id, int kind, int direction, int status, bool unread, char const* address,
                          QString const& content, QDateTime const& time)
{
    return {{"kind", kind},          {"messageId", QString(id)}, {"direction", direction},
            {"sendingStatus", status}, {"isUnread", unread},     {"address", QString(address)},
            {"content", content},    {"timeStamp", time}};
}

QVariantList SampleMessages()
{
    using namespace Network;
    // Two messages are stamped relative to the clock and four relative to a fixed day, so the
    // table gets both recent and old times, and the recent ones differ from run to run.
    QDateTime const now = QDateTime::currentDateTime();
    QDateTime const earlier(QDate(2014, 3, 5), QTime(12, 30));
    return {
        SampleMessage("in-unread", MESSAGE_KIND_IncomingSimpleSms, MESSAGE_DIRECTION_Incoming, 0, true, "+79161234567",
                      "Your balance is 250.00 RUB.\nThank you!", now),
        SampleMessage("out-delivered", MESSAGE_KIND_OutgoingSms, MESSAGE_DIRECTION_Outgoing, MESSAGE_SENDING_STATUS_Delivered,
                      false, "+79031112233", "See you at <b>six</b>", now.addSecs(-600)),
        SampleMessage("out-failed", MESSAGE_KIND_OutgoingSms, MESSAGE_DIRECTION_Outgoing, MESSAGE_SENDING_STATUS_Failed,
                      false, "+79031112233", "Running late", earlier.addDays(1)),
        SampleMessage("out-sending", MESSAGE_KIND_OutgoingSms, MESSAGE_DIRECTION_Outgoing, MESSAGE_SENDING_STATUS_Sending,
                      false, "+79031112233", "On my way", earlier.addSecs(3600)),
        SampleMessage("in-incomplete", MESSAGE_KIND_IncomingIncompleteSms, MESSAGE_DIRECTION_Incoming, 0, false, "900",
                      "Part one of two", earlier),
        SampleMessage("chat", MESSAGE_KIND_ChatUssd, MESSAGE_DIRECTION_Chat, 0, false, "", "*100#\n\nBalance 250.00 RUB",
                      earlier.addDays(-1)),
    };
}

} // namespace

QList<Scene> MessagesScenes(Localization::LANGUAGE language)
{
    // The description holds its text under both language codes, so one value serves the scenes of
    // either language.
    QVariantList const commands = {
        QVariantMap{{"command", "*100#"}, {"description", QVariantMap{{"en_us", "Balance"}, {"ru_ru", "Баланс"}}}}};
    // MainState 8 with AppState 3 is the pair for which the decision scenes expect ConnectedView.
    // The values are written again for each scene because properties keep what an earlier scene
    // left in them.
    QList<SceneStep> const running = {Property("NetworkTechnology", 8), Property("MainState", 8),
                                      Property("AppState", 3), Property("UssdCommands", commands)};
    QVariantMap const dialogue = SampleMessage("dialogue", Network::MESSAGE_KIND_ChatUssd, Network::MESSAGE_DIRECTION_Chat,
                                               0, false, "", "*100#\n\nBalance 250.00 RUB\n1. Top up\n2. Tariff",
                                               QDateTime::currentDateTime());
    QVariantMap const received = SampleMessage("received", Network::MESSAGE_KIND_IncomingSimpleSms,
                                               Network::MESSAGE_DIRECTION_Incoming, 0, false, "+79161234567",
                                               "Your balance is 250.00 RUB.\nTop up by the end of the month to keep "
                                               "your tariff.\nThank you!",
                                               QDateTime(QDate(2014, 3, 5), QTime(12, 30)));
    // Both the USSD form and the SMS window are reached by this one event; the two rows differ in
    // the message they pass, of the kind ChatUssd or IncomingSimpleSms.
    QString const opened = "App.DetailedForm.Tabs.MessagesTab.Events.OpenMessageRaised";
    struct
    {
        char const* name;
        char const* unitPath;
        // Only what the scene adds to the common steps. A path is a unit's full path for
        // FireEvent, but a widget's object name inside unitPath for SelectRow and EnterText.
        QList<SceneStep> steps;
    } const rows[] = {
        {"MessagesTab", "App.DetailedForm.Tabs.MessagesTab",
         {{SceneStep::FireEvent, "App.Events.NetworkMessagesUpdated", {SampleMessages()}},
          {SceneStep::SelectRow, "MessagesTable", {1}}}},
        {"UssdDialogue", "App.UssdForm", {{SceneStep::FireEvent, opened, {dialogue}}}},
        {"NewSms", "App.NewSmsForm",
         {{SceneStep::FireEvent, "App.DetailedForm.Tabs.MessagesTab.Controls.NewSmsButton.Events.Clicked", {}},
          {SceneStep::EnterText, "PhoneNumberEdit", {"+79031112233"}},
          // Three lines: a box that fits them shows no scroll bar.
          {SceneStep::EnterText, "MessageTextEdit", {"See you at six by the station.\nBring the tickets.\nCall me!"}}}},
        {"OpenSms", "App.OpenSmsForm", {{SceneStep::FireEvent, opened, {received}}}},
    };
    QList<Scene> scenes;
    for (auto const& row : rows)
    {
        Scene scene;
        // Becomes the PNG's file name, for example "Messages_NewSms_en", so it must differ between
        // rows and languages or one picture would overwrite another.
        scene.name = QString("Messages_%1_%2").arg(row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
        scene.language = language;
        // The common state comes first, so that the events and the typing meet an agent that is
        // already connected.
        scene.steps = running + row.steps;
        scene.unitPath = row.unitPath;
        scenes << scene;
    }
    return scenes;
}

} // namespace Tools
} // namespace Zorv
