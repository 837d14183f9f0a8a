#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "Basis/Network/Message.h"

#include <QPointer>
#include <QSharedPointer>
#include <QVector>

class QAction;
class QMenu;
class QModelIndex;
class QPoint;

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedMessageTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

class VltDetailedMessageTableModel;

// The messages tab of the detailed window. The messages core fills the table
// through the tab's actions and hears the user through its events; the tab
// removes nothing itself. The buttons and the USSD list follow the states in
// which the SIM can be used.
class VltDetailedMessageTabUnit : public DetailedTabUnit
{
public:
    using MessagePointer = QSharedPointer<Network::Message>;

    explicit VltDetailedMessageTabUnit(QString const& id);
    ~VltDetailedMessageTabUnit() override;

    void Init() override;
    void updateLocalization() override;

    void States_Changed();
    void UssdCommands_Changed();
    void UpdateNetworkMessages(QVector<MessagePointer> const& messages);
    void AddNetworkMessage(MessagePointer message);
    void UpdateNetworkMessage(MessagePointer message);
    void RemoveNetworkMessage(QString const& messageId);
    void ClearNetworkMessages();
    void UnreadMessagesCountChanged(int count);
    void Menu_OpenMessageRaised(QObject* action);
    void Menu_RemoveMessageRaised(QObject* action);
    void MessagesTable_CustomContextMenuRequested(QPoint const& position);
    void MessagesTable_DoubleClicked(QModelIndex const& index);
    void UssdComboBox_Activated(int index);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::DetailedMainWindow::Tabs::VltDetailedMessageTab* Tab();
    // Creates the widget, and with it the model, when nobody asked for it yet.
    VltDetailedMessageTableModel* Model();
    void FireOpenMessage(MessagePointer const& message);

    QPointer<QMenu> menu_;
    QPointer<QAction> openAction_;
    QPointer<QAction> removeAction_;
    QPointer<VltDetailedMessageTableModel> model_;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
