/*
 * Connects the messages page to the application's tree of named units. Init registers the property
 * listeners and the actions; InitWidget later creates the table model, the context menu and the
 * signal adapters for the finished page. Messages come in through the actions and are handed to
 * the model, while double clicks, menu choices and the model's unread count go out as events under
 * the node's path. Handlers that only refresh the page do nothing while there is no widget, so
 * InitWidget runs them itself to catch up.
 */
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/ComboBoxLook.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "Basis/System/VariantConverter.h"
#include "Plugins/Messages/MessagesSkin/GUI/DetailedMainWindow/Tabs/NoFocusItemDelegate.h"
#include "Plugins/Messages/MessagesSkin/GUI/DetailedMainWindow/Tabs/VltDetailedMessageTab.h"
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTableModel.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::NoFocusProxyStyle;
using GUI::DetailedMainWindow::Tabs::VltDetailedMessageTab;
using Localization::VltMessagesLocalizationManager;
using System::Delegate;
namespace Dressing = Network::GuiUnits::MessagesFormDressing;

namespace {

struct ColumnLayout
{
    QHeaderView::ResizeMode mode;
    int size;
};

// One entry for each model column, in the model's order: status, address, content, time. The fixed
// columns start at 60 + 155 + 80 = 295 pixels, so about 651 of the table's 946 are left for the
// stretched content.
ColumnLayout const Columns[] = {
    {QHeaderView::Fixed, 60}, {QHeaderView::Fixed, 155}, {QHeaderView::Stretch, 40}, {QHeaderView::Fixed, 80}};
// Must stay the column for which the model returns timeText, as only this one is measured against
// a date.
int const TimeColumn = 3;
// The widest text of the time column, a date; bold when unread.
char const* const WidestTime = "00.00.0000";
// The cell's margins on either side of its text.
int const CellMargins = 12;
// The closed USSD list shows its final entry: room for its padding (10 and 4),
// the drop-down (33 and 2 from the edge) and a little air.
int const UssdListChrome = 57;

// The fixed columns grow to fit their titles and the time column its dates,
// in either language and with a wider stand-in for the table's font.
void FitFixedColumns(QTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    // Bold Arial is the face the model's FontRole gives to unread rows.
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    int const dateWidth = QFontMetrics(bold).horizontalAdvance(QLatin1String(WidestTime)) + CellMargins;
    for (int column = 0; column < int(sizeof Columns / sizeof Columns[0]); ++column)
    {
        // A stretched column gets its width from the header, out of the space the others leave.
        if (Columns[column].mode != QHeaderView::Fixed)
            continue;
        // The designed width is a floor. For the time column, with a title hint of 70 and a date
        // of 74 + 12 = 86, the first maximum gives 80 and the second 86.
        int size = qMax(Columns[column].size, header->sectionSizeHint(column));
        if (column == TimeColumn)
            size = qMax(size, dateWidth);
        header->resizeSection(column, size);
    }
}

// Gives the key under which a command's description is looked up. Without a localization manager
// the answer is Russian.
QString UssdDescriptionLanguage()
{
    VltMessagesLocalizationManager* texts = VltMessagesLocalizationManager::GetInstance();
    return texts != nullptr && texts->GetLanguage() == Localization::LANGUAGE_English ? QStringLiteral("en_us")
                                                                                         : QStringLiteral("ru_ru");
}

} // namespace

VltDetailedMessageTabUnit::VltDetailedMessageTabUnit(QString const& id) : DetailedTabUnit(id) {}

VltDetailedMessageTabUnit::~VltDetailedMessageTabUnit() = default;

// The property listeners hang under an application-wide node, so they are registered before the
// check for this unit's own node. The tab's name and actions need that own node and are skipped
// without it.
void VltDetailedMessageTabUnit::Init()
{
    using Unit = VltDetailedMessageTabUnit;
    GuiUnitBase::Init();
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    // Both properties lead to one handler, which takes no argument and asks for the current state
    // anew.
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &Unit::States_Changed)));
    changes.AddChildUnit(
        new GuiPropertyChangeUnit(this, "UssdCommands", Delegate<void()>(this, &Unit::UssdCommands_Changed)));
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    node.AddChildUnit(new GuiLocalizationUnit("TabName", "Form_MessageTabText"));
    // Actions are found by these strings, so a renamed one loses its callers without a compile
    // error.
    GuiUnitsTreeNode& actions = node["Actions"];
    actions.AddChildUnit(new GuiActionUnit(
        "UpdateNetworkMessages", Delegate<void(QVector<MessagePointer> const&)>(this, &Unit::UpdateNetworkMessages)));
    actions.AddChildUnit(
        new GuiActionUnit("AddNetworkMessage", Delegate<void(MessagePointer)>(this, &Unit::AddNetworkMessage)));
    actions.AddChildUnit(
        new GuiActionUnit("UpdateNetworkMessage", Delegate<void(MessagePointer)>(this, &Unit::UpdateNetworkMessage)));
    actions.AddChildUnit(new GuiActionUnit("RemoveNetworkMessage",
                                           Delegate<void(QString const&)>(this, &Unit::RemoveNetworkMessage)));
    actions.AddChildUnit(
        new GuiActionUnit("ClearNetworkMessages", Delegate<void()>(this, &Unit::ClearNetworkMessages)));
}

QWidget* VltDetailedMessageTabUnit::CreateWidget()
{
    return new VltDetailedMessageTab();
}

// Null until something has asked for the widget. Handlers that only refresh the page use this and
// not Model(), so a property change does not build the page early.
VltDetailedMessageTab* VltDetailedMessageTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedMessageTab>(this);
}

VltDetailedMessageTableModel* VltDetailedMessageTabUnit::Model()
{
    // Called for its side effect: building the widget runs InitWidget, which sets model_. The
    // result can still be null, if InitWidget returned early or the page that owns the model is
    // gone, so callers test it.
    GetWidget();
    return model_.data();
}

// The order matters: the header has no sections until the model is set, and the refresh calls
// write to the buttons, the list and the columns prepared above them.
void VltDetailedMessageTabUnit::InitWidget()
{
    using Unit = VltDetailedMessageTabUnit;
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedMessageTabClass& ui = tab->Gui;
    model_ = new VltDetailedMessageTableModel(tab);
    // Subscribed before the first message can be added, so no change of the count is missed.
    model_->UnreadMessagesCountChanged.Add(Delegate<void(int)>(this, &Unit::UnreadMessagesCountChanged));

    // Both actions are children of the tab and not of the menu, so clearing the menu takes them
    // out without deleting them.
    openAction_ = new QAction(Dressing::Text(&VltMessagesLocalizationManager::DetailedMessageTab_OpenMessageText), tab);
    openAction_->setObjectName(QStringLiteral("MenuActionOpenMessage"));
    new TriggeredSignalAdapterDelegate(openAction_, Delegate<void(QObject*)>(this, &Unit::Menu_OpenMessageRaised));
    removeAction_ =
        new QAction(Dressing::Text(&VltMessagesLocalizationManager::DetailedMessageTab_RemoveMessageText), tab);
    removeAction_->setObjectName(QStringLiteral("MenuActionRemoveMessage"));
    new TriggeredSignalAdapterDelegate(removeAction_,
                                       Delegate<void(QObject*)>(this, &Unit::Menu_RemoveMessageRaised));

    DressGrayBigButton(ui.NewSmsButton);
    // Hidden for good; its click, state and text are kept for scripts.
    ui.NewUssdButton->setVisible(false);
    DressGrayBigButton(ui.NewUssdButton);

    // The style and the delegates are the tab's children, so they go with it.
    auto* style = new NoFocusProxyStyle();
    style->setParent(tab);
    // The default delegate of a combo box does not follow the ::item rules of a style sheet; this
    // one does, which gives the entries their height of 33 pixels.
    ui.UssdComboBox->setItemDelegate(new QStyledItemDelegate(tab));
    ui.UssdComboBox->setStyle(style);
    menu_ = new QMenu(tab);

    ui.MessagesTable->setModel(model_);
    ui.MessagesTable->setItemDelegate(new NoFocusItemDelegate(ui.MessagesTable));
    ui.MessagesTable->setStyle(style);
    // Resize modes can be set only for existing sections, and those come from the model set above.
    QHeaderView* header = ui.MessagesTable->horizontalHeader();
    for (int column = 0; column < int(sizeof Columns / sizeof Columns[0]); ++column)
    {
        header->setSectionResizeMode(column, Columns[column].mode);
        header->resizeSection(column, Columns[column].size);
    }

    // Changes that came before the page existed were dropped, because Tab() was null then. These
    // calls bring in the present language, states and commands.
    updateLocalization();
    States_Changed();
    UssdCommands_Changed();

    new CustomContextMenuRequestedSignalAdapterDelegate(
        ui.MessagesTable, Delegate<void(QPoint const&)>(this, &Unit::MessagesTable_CustomContextMenuRequested));
    new AbstractItemDoubleClickedSignalAdapterDelegate(
        ui.MessagesTable, Delegate<void(QModelIndex const&)>(this, &Unit::MessagesTable_DoubleClicked));
    new ActivatedSignalAdapterDelegate(ui.UssdComboBox, Delegate<void(int)>(this, &Unit::UssdComboBox_Activated));
    // Without a node the page and its table are still set up; only the two button clicks have no
    // path to be reported under.
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetNode()->GetNodePath();
    new ClickedSignalAdapter(path + ".Controls.NewSmsButton", ui.NewSmsButton);
    new ClickedSignalAdapter(path + ".Controls.NewUssdButton", ui.NewUssdButton);
}

// Can be run again for each change of language. The menu's texts are not touched here, since they
// are read whenever the menu opens.
void VltDetailedMessageTabUnit::updateLocalization()
{
    using L = VltMessagesLocalizationManager;
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedMessageTabClass& ui = tab->Gui;
    ui.TitleLabel->setText(Dressing::Text(&L::DetailedMessageTab_TitleText));
    SetGrayButtonText(ui.NewSmsButton, Dressing::Text(&L::DetailedMessageTab_NewSmsButtonText));
    SetGrayButtonText(ui.NewUssdButton, Dressing::Text(&L::DetailedMessageTab_NewUssdButtonText));
    GUI::FitGrayButtonRow({ui.NewSmsButton, ui.UssdComboBox});
    // Comes before the measuring, so that the header is refreshed for the titles of the new
    // language first.
    ui.MessagesTable->horizontalHeader()->reset();
    FitFixedColumns(ui.MessagesTable);
    // The descriptions and the final entry depend on the language too.
    UssdCommands_Changed();
}

void VltDetailedMessageTabUnit::States_Changed()
{
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr)
        return;
    bool const enabled = Dressing::StatesAllowSending();
    // The casts give the initializer list a single element type, as the pointers are of different
    // classes.
    for (QWidget* control : {static_cast<QWidget*>(tab->Gui.NewSmsButton), static_cast<QWidget*>(tab->Gui.NewUssdButton),
                             static_cast<QWidget*>(tab->Gui.UssdComboBox)})
        control->setEnabled(enabled);
}

// Rebuilds the list from the UssdCommands property: one entry for each command, its description as
// text and the command as user data, then a final entry whose command is empty. With two commands
// they get indexes 0 and 1, and the final entry, index 2, is shown. An unset property leaves only
// the final entry.
void VltDetailedMessageTabUnit::UssdCommands_Changed()
{
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr)
        return;
    QComboBox* list = tab->Gui.UssdComboBox;
    // Clearing and filling move the current index; blocked, the list does not announce these
    // half-finished states.
    QSignalBlocker const quiet(list);
    list->clear();
    QString const language = UssdDescriptionLanguage();
    QString const finalText = Dressing::Text(&VltMessagesLocalizationManager::DetailedMessageTab_NewUssdButtonText);
    QVariantList const commands = AppProperty<QVariant>(QStringLiteral("UssdCommands")).toList();
    using MapConverter = System::VariantConverter<QMap<QString, QVariant>>;
    for (QVariant const& element : commands)
    {
        QMap<QString, QVariant> const entry = MapConverter::FromVariant(element);
        QMap<QString, QVariant> const description = MapConverter::FromVariant(entry.value(QStringLiteral("description")));
        // A description without the wanted language gives an empty text, but the entry is still
        // added.
        list->addItem(description.value(language).toString(), entry.value(QStringLiteral("command")).toString());
    }
    list->addItem(finalText, QString());
    list->setCurrentIndex(list->count() - 1);
    FixComboboxListWidth(list);
    // Applies the style sheet's font first; the metrics below would otherwise be those of another
    // font.
    list->ensurePolished();
    // A text of 130 pixels needs 130 + 57 = 187, more than the designed 171, so the list grows;
    // one of 100 needs 157 and changes nothing. The present width takes part in the maximum, so
    // the list is not narrowed here.
    list->resize(qMax(list->width(), list->fontMetrics().horizontalAdvance(finalText) + UssdListChrome),
                 list->height());
}

// The message actions share this pattern: Model() builds the page when needed, so messages that
// come before the tab is first opened are kept, and a null model turns the call into nothing.
void VltDetailedMessageTabUnit::UpdateNetworkMessages(QVector<MessagePointer> const& messages)
{
    if (VltDetailedMessageTableModel* model = Model())
        model->updateNetworkMessages(messages);
}

void VltDetailedMessageTabUnit::AddNetworkMessage(MessagePointer message)
{
    if (VltDetailedMessageTableModel* model = Model())
        model->addNetworkMessage(message);
}

void VltDetailedMessageTabUnit::UpdateNetworkMessage(MessagePointer message)
{
    if (VltDetailedMessageTableModel* model = Model())
        model->updateNetworkMessage(message);
}

void VltDetailedMessageTabUnit::RemoveNetworkMessage(QString const& messageId)
{
    if (VltDetailedMessageTableModel* model = Model())
        model->removeNetworkMessage(messageId);
}

void VltDetailedMessageTabUnit::ClearNetworkMessages()
{
    if (VltDetailedMessageTableModel* model = Model())
        model->clearNetworkMessages();
}

// Called by the model after its count has changed; passes the number on to the units under the
// event's path.
void VltDetailedMessageTabUnit::UnreadMessagesCountChanged(int count)
{
    if (ALARM_IF(!HasNode()))
        return;
    Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Events.UnreadMessagesCountChanged", count);
}

// Shared by the double click and the menu. A null message, which the model returns for an index
// outside its rows, is ignored. The message travels as one map in a list of one element, so it
// arrives as a single argument.
void VltDetailedMessageTabUnit::FireOpenMessage(MessagePointer const& message)
{
    if (message.isNull() || ALARM_IF(!HasNode()))
        return;
    Executable::ExecuteChildrenVariant(GetNode()->GetNodePath() + ".Events.OpenMessageRaised",
                                       {QVariant(message->ToVariantMap())});
}

// Opens the current row and not the selection; the menu offers this only while at most one row is
// selected.
void VltDetailedMessageTabUnit::Menu_OpenMessageRaised(QObject*)
{
    VltDetailedMessageTab* tab = Tab();
    if (tab != nullptr && !model_.isNull())
        FireOpenMessage(model_->getMessageByIndex(tab->Gui.MessagesTable->currentIndex()));
}

void VltDetailedMessageTabUnit::MessagesTable_DoubleClicked(QModelIndex const& index)
{
    if (!model_.isNull())
        FireOpenMessage(model_->getMessageByIndex(index));
}

// Raises one event for each selected message, with its id as the argument: three rows give three
// events.
void VltDetailedMessageTabUnit::Menu_RemoveMessageRaised(QObject*)
{
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr || model_.isNull())
        return;
    QItemSelectionModel const* selection = tab->Gui.MessagesTable->selectionModel();
    if (ALARM_IF(selection == nullptr))
        return;
    // Asking for column 0 gives one index per fully selected row, not one per cell.
    for (QModelIndex const& row : selection->selectedRows(0))
    {
        MessagePointer const message = model_->getMessageByIndex(row);
        if (message.isNull())
            continue;
        if (ALARM_IF(!HasNode()))
            return;
        Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Events.RemoveMessageRaised", message->GetMessageId());
    }
}

void VltDetailedMessageTabUnit::MessagesTable_CustomContextMenuRequested(QPoint const& position)
{
    using L = VltMessagesLocalizationManager;
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr || menu_.isNull())
        return;
    QTableView* table = tab->Gui.MessagesTable;
    // A click below the last row hits no cell and opens no menu.
    if (!table->indexAt(position).isValid())
        return;
    QItemSelectionModel const* selection = table->selectionModel();
    if (ALARM_IF(selection == nullptr))
        return;
    // Filled anew each time, because the entries depend on the selection: up to one row gets open
    // and remove, more rows get only remove, with its plural text.
    menu_->clear();
    openAction_->setText(Dressing::Text(&L::DetailedMessageTab_OpenMessageText));
    if (selection->selectedRows(0).size() <= 1)
    {
        menu_->addAction(openAction_);
        removeAction_->setText(Dressing::Text(&L::DetailedMessageTab_RemoveMessageText));
    }
    else
    {
        removeAction_->setText(Dressing::Text(&L::DetailedMessageTab_RemoveMessagesText));
    }
    menu_->addAction(removeAction_);
    // The position is relative to the viewport, so the viewport maps it; mapped by the table, the
    // menu would be off by the header's height. popup returns at once, and the choice arrives
    // through the action's signal.
    menu_->popup(table->viewport()->mapToGlobal(position));
}

// Qt emits activated for a choice by the user and not for setCurrentIndex, so putting the index
// back below does not lead here again.
void VltDetailedMessageTabUnit::UssdComboBox_Activated(int index)
{
    VltDetailedMessageTab* tab = Tab();
    if (tab == nullptr)
        return;
    QComboBox* list = tab->Gui.UssdComboBox;
    if (index < 0 || index >= list->count())
        return;
    // A copy, so a handler that refills the list during the event cannot change it.
    QString const command = list->itemData(index, Qt::UserRole).toString();
    // An empty command marks the final entry and is passed on as a click on the New USSD button. A
    // command entry that came without a command takes the same way.
    if (!command.isEmpty())
        Executable::ExecuteChildren(QStringLiteral("App.UssdForm.Events.SendRaised"), command);
    else
        Executable::ExecuteChildren(
            QStringLiteral("App.DetailedForm.Tabs.MessagesTab.Controls.NewUssdButton.Events.Clicked"));
    // Back to the final entry, so the closed list shows its title again. The count is read after
    // the handlers have run, as they may have refilled the list.
    QSignalBlocker const quiet(list);
    list->setCurrentIndex(list->count() - 1);
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
