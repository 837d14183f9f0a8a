/*
 * Lets a test drive the messages core against the skin's units and read its effects as lines of
 * text. The constructor binds the skin, has it put its units into the tree, then hangs recording
 * units at the paths the core calls, so each call adds one string to the inherited calls_. Sent
 * messages pass through Describe, which swaps chat ids for the names a test has entered in
 * chatNames_, so expected strings do not depend on generated ids. The destructor takes the tree
 * down before the skin.
 */
#pragma once

#include "Basis/Network/Messages/UssdMessages.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"
#include "Plugins/Messages/MessagesSkin/MessagesSkinExports.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/MessagesTableFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace Zorv {
namespace Testing {

// The messages skin's real units in the tree, and recorders in place of the
// agent's App actions and of the windows' notification actions, each noting
// "<name>(<arguments>)" in calls_; a sent message shows as its kind and the
// properties the controller sets.
class MessagesCoreFixture : public MessagesTableFixture
{
protected:
    explicit MessagesCoreFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : MessagesTableFixture(language)
    {
        // The core reads its texts through the frame, which needs the bound skin.
        MessagesExtensionsManager::CreateInstance();
        InitializeMessagesExtension();
        RecordActions({"UpdateNetworkMessageUnread", "RemoveNetworkMessage", "ShowMessageBox"});
        // This action takes a message pointer rather than strings, so it gets a delegate of its
        // own type instead of going through RecordAt.
        System::Delegate<void(QSharedPointer<Network::Message>)> const send(
            [this](QSharedPointer<Network::Message> message) { calls_ << "Send(" + Describe(message) + ")"; });
        Node("App.Actions").AddChildUnit(new GuiUnits::GuiActionUnit("SendNetworkMessage", send));
        for (QString const& path :
             QStringList{"App.DetailedForm.Actions.SetTabNotificationText",
                         "App.DetailedForm.Actions.ShowTabNotification", "App.DetailedForm.Actions.HideTabNotification",
                         "App.CompactForm.Actions.SetButtonNotificationText",
                         "App.CompactForm.Actions.ShowButtonNotification",
                         "App.CompactForm.Actions.HideButtonNotification"})
            RecordAt(path);
    }

    ~MessagesCoreFixture() override
    {
        // The tree goes first, so the skin's units are destroyed while the skin is still bound.
        // The recording delegates capture this fixture, so the tree must not outlive it either.
        GuiUnits::GuiUnitsTree::DeleteInstance();
        MessagesExtensionsManager::DeleteInstance();
    }

    void RecordAt(QString const& path)
    {
        // The last dotted section names the unit and the rest is its parent:
        // "App.CompactForm.Actions.HideButtonNotification" hangs HideButtonNotification under
        // "App.CompactForm.Actions".
        QString const name = path.section('.', -1);
        System::Delegate<void(QString const&, QString const&)> const record(
            [this, name](QString const& a, QString const& b) {
                // An empty second argument drops out together with its comma: "x" and "" give
                // name(x), "x" and "y" give name(x,y).
                calls_ << name + "(" + (b.isEmpty() ? a : a + "," + b) + ")";
            });
        Node(path.section('.', 0, -2)).AddChildUnit(new GuiUnits::GuiActionUnit(name, record));
    }

    // "<kind>:<chat id>:<content>"; an SMS as "sms:<address>:<content>:<report>".
    QString Describe(QSharedPointer<Network::Message> const& message) const
    {
        if (message.isNull())
            return "null";
        switch (message->GetKind())
        {
        case Network::MESSAGE_KIND_OutgoingSms:
            // The flag is formatted as a number, so a requested report ends the string with 1 and
            // none with 0, as in "sms:123:hi:1".
            return QString("sms:%1:%2:%3")
                .arg(message->GetAddress(), message->GetContent())
                .arg(message->GetProperty<bool>("isStatusReportRequired"));
        case Network::MESSAGE_KIND_OutgoingUssd:
            return "ussd:" + ChatIdName(message->GetProperty<QString>("chatId")) + ":" + message->GetContent();
        case Network::MESSAGE_KIND_CancelUssd:
            return "cancel:" + ChatIdName(message->GetProperty<QString>("chatId"));
        // Any other kind shows its number, so an unexpected message fails a comparison with
        // readable text.
        default:
            return "kind " + QString::number(message->GetKind());
        }
    }

    // A fresh chat id shows as "new", to compare with chatNames_.
    QString ChatIdName(QString const& id) const
    {
        // Tested before the lookup, so a missing id stays distinct from one that is merely
        // unknown.
        if (id.isEmpty())
            return "none";
        return chatNames_.value(id, "new");
    }

    // Each chat made here has the time stamp 100, so several of them tie in the table's time
    // order.
    static QSharedPointer<Network::Message> Chat(QString const& id, QString const& content, bool replyRequired,
                                                 bool unread, QString const& label = QString())
    {
        QVariantMap map = MessageMap({id, 100, unread, Network::MESSAGE_KIND_ChatUssd, content});
        map.insert("isReplyRequired", replyRequired);
        map.insert("label", label);
        return Network::Message::FromVariantMap(map);
    }

    static int TabRows()
    {
        auto* table = Node("App.DetailedForm.Tabs.MessagesTab").GetUnit<GuiUnits::GuiFactoryUnit>()->GetWidget()
                          ->findChild<QTableView*>("MessagesTable");
        return table->model()->rowCount();
    }

    static GuiUnits::GuiPropertiesUnit* UssdForm()
    {
        return Node("App.UssdForm.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>();
    }

    static QWidget* UssdWindow()
    {
        return Node("App.UssdForm").GetUnit<GuiUnits::GuiFactoryUnit>()->GetWidget();
    }

    // From chat id to the name a test gives it. It is read at the moment of the call, so a name
    // entered later does not change strings already in calls_.
    QMap<QString, QString> chatNames_;
};

} // namespace Testing
} // namespace Zorv
