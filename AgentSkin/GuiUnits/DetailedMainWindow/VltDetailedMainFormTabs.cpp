// The detailed window's tabs: the header's records and buttons, switching,
// badges and the web tabs.
#include "AgentSkin/Forms/VltDetailedMainForm.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/VltDetailedMainFormUnit.h"
#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/OverlayedWidget.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWebView>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {

using GUI::DetailedMainWindow::VltDetailedMainForm;

namespace {

// This id gets no record and no header button; the form's own MessagesButton stands for it, so the
// methods below treat it apart from the other tabs.
QString const MessagesTab = QStringLiteral("MessagesTab");
int const TabButtonHeight = 54;

// The child's unit without making the child node.
GuiUnitBase* ChildUnit(GuiUnitsTreeNode& node, QString const& child)
{
    // A missing child gives a null pointer here, and a node without a unit may give null as well,
    // so callers need to test just the result.
    QSharedPointer<GuiUnitsTreeNode> const found = node.GetChildNodes().value(child);
    return found.isNull() ? nullptr : found->GetUnit();
}

// The caption from the tab's "TabName" unit; false when that unit gives none.
bool ReadTabCaption(GuiUnitsTreeNode& tab, QString* caption)
{
    // Two kinds of unit can carry the caption; a null unit fails both casts and ends in the last
    // branch.
    GuiUnitBase* const unit = ChildUnit(tab, QStringLiteral("TabName"));
    if (auto* text = dynamic_cast<GuiLocalizationUnit*>(unit))
    {
        *caption = text->GetText();
        return true;
    }
    if (auto* scriptable = dynamic_cast<GuiScriptableUnit*>(unit))
    {
        *caption = scriptable->GetProperty<QString>(QStringLiteral("text"), QString());
        // A scriptable unit without the property still counts as giving a caption: the text is
        // empty and the result true.
        return true;
    }
    // UpdateTabInfo ignores the result, so the caption must be defined in this case too.
    caption->clear();
    return false;
}

void SetTabButtonText(GUI::Button* button, QString const& text)
{
    // Text and colours go to the button in one call, so whoever changes a caption also passes the
    // four state colours again. The skin's values carry their alpha, which fromRgba keeps.
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    button->setText(text, QColor::fromRgba(skin->TabButtonTextColor_Normal()),
                    QColor::fromRgba(skin->TabButtonTextColor_Hover()),
                    QColor::fromRgba(skin->TabButtonTextColor_Pressed()),
                    QColor::fromRgba(skin->TabButtonTextColor_Disabled()));
}

// From the path, else from the Base64 data; a state with neither stays empty.
QPixmap LoadTabIcon(GuiPropertiesUnit const& properties, char const* state)
{
    QPixmap icon;
    // The state is appended to the property name: "Hover" reads "IconUrlHover" and, when no
    // picture loads from there, "IconDataHover". An empty or unreadable path makes load return
    // false and leads on to the data.
    if (icon.load(properties.GetProperty<QString>(QStringLiteral("IconUrl") + state)))
        return icon;
    QString const encoded = properties.GetProperty<QString>(QStringLiteral("IconData") + state);
    QByteArray const data = QByteArray::fromBase64(encoded.toLatin1());
    if (!data.isEmpty())
        icon.loadFromData(data);
    return icon;
}

void SetTabIcons(GUI::Button* button, GuiUnitsTreeNode& tab, QString const& tabId)
{
    // A tab with a "Properties" unit takes its icons from there alone. The return below keeps the
    // skin's icons from replacing them, even when the unit names no picture.
    if (auto* properties = dynamic_cast<GuiPropertiesUnit*>(ChildUnit(tab, QStringLiteral("Properties"))))
    {
        button->setIcon(LoadTabIcon(*properties, "Normal"), LoadTabIcon(*properties, "Hover"),
                        LoadTabIcon(*properties, "Pressed"), LoadTabIcon(*properties, "Disabled"));
        return;
    }
    // Without that unit the icons depend on the tab's id; for an id not listed here setIcon is not
    // called.
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    if (tabId == "ServicesTab")
        button->setIcon(skin->Home_Icon_Normal(), skin->Home_Icon_Hover(), skin->Home_Icon_Pressed(),
                        skin->Home_Icon_Disabled());
    else if (tabId == "OptionsTab")
        button->setIcon(skin->Options_Icon_Normal(), skin->Options_Icon_Hover(), skin->Options_Icon_Pressed(),
                        skin->Options_Icon_Disabled());
    else if (tabId == "AboutTab")
        button->setIcon(skin->About_Icon_Normal(), skin->About_Icon_Hover(), skin->About_Icon_Pressed(),
                        skin->About_Icon_Disabled());
    else if (tabId == "SettingsTab")
        button->setIcon(skin->Settings_Icon_Normal(), skin->Settings_Icon_Hover(), skin->Settings_Icon_Pressed(),
                        skin->Settings_Icon_Disabled());
    else if (tabId == "AccountTab")
        button->setIcon(skin->Account_Icon_Normal(), skin->Account_Icon_Hover(), skin->Account_Icon_Pressed(),
                        skin->Account_Icon_Disabled());
}

void SetTabSizePolicy(QWidget* widget)
{
    // The buttons may grow sideways and share the header's width, while the height does not
    // stretch and is at least 54.
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    widget->setMinimumHeight(TabButtonHeight);
}

} // namespace

// The badge is handed out without a parent and shows the skin's notification icon at its own size.
// UpdateTabInfo casts the result to QLabel, so it has to stay one.
QWidget* VltDetailedMainFormUnit::CreateOverlayWidget()
{
    auto* badge = new QLabel();
    QPixmap const& icon = Localization::VltResourceManager::GetInstance()->Button_NotificationIcon();
    badge->setPixmap(icon);
    badge->resize(icon.size());
    return badge;
}

// Goes from records to buttons to layout, then runs the "Created" event and selects a tab.
// SwitchToTab refuses a tab whose button is missing, so the selection has to come last.
void VltDetailedMainFormUnit::BuildTabHeader()
{
    if (ALARM_IF(!HasNode()))
        return;
    // StoreTabNotification may have made the list already, with badge states in it; building it
    // again would lose them.
    if (tabInfos_.isEmpty())
        BuildTabInfoList();
    UpdateTabInfoList();
    UpdateTabHeader();
    // Runs when the buttons exist but before FirstTab reads "CurrentTab".
    Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Controls.TabHeader.Events.Created");
    // FirstTab falls back to the first record, so it must not be called on an empty list. A window
    // whose one tab is MessagesTab therefore selects nothing here.
    if (tabInfos_.isEmpty())
        return;
    SwitchToTab(FirstTab());
}

// Needs at least one record. The "CurrentTab" property wins when it names a tab with a button, or
// MessagesTab when that tab has a unit.
QString VltDetailedMainFormUnit::FirstTab()
{
    GuiPropertiesUnit* properties = WindowProperties();
    QString const current = properties != nullptr ? properties->GetProperty<QString>("CurrentTab") : QString();
    TabInfoPtr const record = FindTab(current);
    GuiUnitsTreeNode& tabs = (*GetNode())["Tabs"];
    if ((record != nullptr && record->TabButton != nullptr) ||
        (current == MessagesTab && ChildUnit(tabs, MessagesTab) != nullptr))
        return current;
    // A tab that no unit provides (the compact window asks for one) would
    // leave the window without any tab; its name is dropped so that the
    // switch does not stop at it.
    if (properties != nullptr && !current.isEmpty() && ChildUnit(tabs, current) == nullptr)
        properties->SetProperty<QString>("CurrentTab", QString());
    // With records ServicesTab and OptionsTab and "CurrentTab" set to an id that has no unit,
    // FindTab gives null, the property is emptied and the result is ServicesTab.
    return tabInfos_.first()->TabId;
}

// Makes one record per tab unit, in the order of the child units, which becomes the order of the
// buttons. Clearing the list drops stored badge states, so the callers here do this just when it
// is empty.
void VltDetailedMainFormUnit::BuildTabInfoList()
{
    if (ALARM_IF(!HasNode()))
        return;
    tabInfos_.clear();
    for (GuiUnitBase* unit : (*GetNode())["Tabs"].GetChildUnits())
    {
        if (unit->GetId() == MessagesTab)
            continue;
        TabInfoPtr record(new TabHelper::TabInfo());
        record->TabId = unit->GetId();
        tabInfos_ << record;
    }
}

void VltDetailedMainFormUnit::UpdateTabInfoList()
{
    for (TabInfoPtr const& record : tabInfos_)
        UpdateTabInfo(record);
}

// Makes a new placeholder, button and badge at each call and enters the first two in the record.
// Needs the form, whose header placeholder becomes the parent.
void VltDetailedMainFormUnit::UpdateTabInfo(TabInfoPtr const& tabInfo)
{
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& tab = (*GetNode())["Tabs"][tabInfo->TabId];
    QWidget* header = Form()->ui.TabsHeaderPlaceholder;

    auto* placeholder = new GUI::OverlayedWidget(header);
    // The names derive from the id: OptionsTab gives "OptionsTabButtonPlaceholder" and
    // "OptionsTabButton".
    placeholder->setObjectName(tabInfo->TabId + "ButtonPlaceholder");
    placeholder->setGeometry(0, 0, 139, TabButtonHeight);
    SetTabSizePolicy(placeholder);
    auto* layout = new QHBoxLayout(placeholder);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* button = new GUI::Button(placeholder);
    button->setObjectName(tabInfo->TabId + "Button");
    button->setGeometry(0, 0, 139, TabButtonHeight);
    button->setFrameShape(QFrame::NoFrame);
    button->setFrameShadow(QFrame::Plain);
    button->setLineWidth(0);
    SetTabSizePolicy(button);
    layout->addWidget(button, 0, Qt::AlignBottom);

    // The cast holds because CreateOverlayWidget makes a QLabel.
    auto* badge = static_cast<QLabel*>(CreateOverlayWidget());
    placeholder->init(button, badge);
    // The placeholder keeps its overlay as large as itself, whatever width
    // the header gives it: the picture is held 27 pixels left of the right
    // edge and 4 below the top.
    badge->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A picture 20 pixels wide gets a right margin of 27 - 20 = 7, so its left edge lies 27 pixels
    // from the placeholder's right edge.
    badge->setContentsMargins(0, 4, 27 - badge->pixmap(Qt::ReturnByValue).width(), 0);
    // A state stored before the header existed becomes visible here.
    badge->setVisible(tabInfo->IsNotificationVisible);
    badge->setToolTip(tabInfo->NotificationText);

    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    button->setImage(skin->TabButtonPixmap_Normal(), skin->TabButtonPixmap_Hover(), skin->TabButtonPixmap_Pressed(),
                     skin->TabButtonPixmap_Disabled());
    QString caption;
    ReadTabCaption(tab, &caption);
    SetTabButtonText(button, caption);
    button->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    button->setTextIndent(14);
    button->setIconIndent(9);
    SetTabIcons(button, tab, tabInfo->TabId);

    // One handler serves all header buttons: it receives the clicked object and finds the record
    // by it.
    new TabHeaderButtonClickedSignalAdapterDelegate(
        button, System::Delegate<void(QObject*)>(this, &VltDetailedMainFormUnit::TabHeaderButton_Clicked));
    tabInfo->TabButton = button;
    tabInfo->TabButtonPlaceholder = placeholder;
    tabInfo->IsTabButtonCreated = true;
}

// Lays the existing buttons out in record order; it makes no buttons itself.
void VltDetailedMainFormUnit::UpdateTabHeader()
{
    QWidget* header = Form()->ui.TabsHeaderPlaceholder;
    // A widget accepts a new layout only when it has none. Deleting the old one leaves the
    // placeholders alive, as they are children of the header widget.
    delete header->layout();
    auto* layout = new QHBoxLayout(header);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (TabInfoPtr const& record : tabInfos_)
    {
        if (record->IsTabButtonCreated && record->TabButton != nullptr)
            layout->addWidget(record->TabButtonPlaceholder, 0, Qt::AlignBottom);
    }
    layout->update();
}

// Marks the buttons and passes the choice to TabHelper. The tabs' widgets are not touched here;
// OnTabUnitActivating and OnTabUnitDeactivating show and hide them.
void VltDetailedMainFormUnit::SwitchToTab(QString const& tabId)
{
    if (IsWidgetCreated())
    {
        if (tabId != MessagesTab)
        {
            // With a window, an id without a button ends the call before anything changes, so the
            // current tab stays. Without a window the id is passed on untested.
            TabInfoPtr const record = FindTab(tabId);
            if (record == nullptr || record->TabButton == nullptr)
                return;
        }
        Ui_DetailedMainFormClass& ui = Form()->ui;
        // The chosen tab's button is the one that is not live. Switching to OptionsTab gives false
        // for its button and true for MessagesButton and the other tabs.
        SetButtonLive(ui.MessagesButton, tabId != MessagesTab);
        for (TabInfoPtr const& record : tabInfos_)
        {
            if (record->TabButton != nullptr)
                SetButtonLive(record->TabButton, record->TabId != tabId);
        }
        UpdateTabHeader();
    }
    // Done without a window too, so a tab can be chosen before the form is made.
    if (HasNode())
        TabHelper::SetCurrentTab(GetNode()->GetNodePath(), tabId);
}

void VltDetailedMainFormUnit::TabHeaderButton_Clicked(QObject* sender)
{
    for (TabInfoPtr const& record : tabInfos_)
    {
        if (record->TabButton == sender)
        {
            SwitchToTab(record->TabId);
            return;
        }
    }
    // Reached only when no record holds the sender. The two values always differ, so the
    // comparison reports every such click.
    bool const FALSE = false;
    ALARM_IF_UNEQUAL(FALSE, true);
}

// Gives null for MessagesTab, which has no record, and for any id while the list is empty.
VltDetailedMainFormUnit::TabInfoPtr VltDetailedMainFormUnit::FindTab(QString const& tabId) const
{
    for (TabInfoPtr const& record : tabInfos_)
    {
        if (record->TabId == tabId)
            return record;
    }
    return TabInfoPtr();
}

// The text goes to the button and is not kept in the record. Nothing is lost before the header
// exists, because UpdateTabInfo reads the caption from the tree.
bool VltDetailedMainFormUnit::SetTabName(QString const& tabId, QString const& text)
{
    TabInfoPtr const record = FindTab(tabId);
    if (record == nullptr || record->TabButton == nullptr)
        return false;
    SetTabButtonText(record->TabButton, text);
    return true;
}

// Needs the node, which updateLocalization checks before calling.
void VltDetailedMainFormUnit::UpdateTabNames()
{
    for (GuiUnitBase* unit : (*GetNode())["Tabs"].GetChildUnits())
    {
        QString caption;
        // A tab without a caption unit keeps its present text instead of being blanked.
        // SetTabName's false, as for MessagesTab, needs no handling.
        if (ReadTabCaption(*unit->GetNode(), &caption))
            SetTabName(unit->GetId(), caption);
    }
}

QWidget* VltDetailedMainFormUnit::StoreTabNotification(QString const& tabId,
                                                       std::function<void(TabHelper::TabInfo&)> const& store)
{
    // The state can be kept before the header exists.
    if (!IsWidgetCreated() && tabInfos_.isEmpty())
        BuildTabInfoList();
    // BuildTabHeader later uses this same list, so what is stored now reaches the badges.
    TabInfoPtr const tabInfo = FindTab(tabId);
    if (tabInfo == nullptr)
        return nullptr;
    // Stored before the window is tested, so the record is right even when there is no badge to
    // return.
    store(*tabInfo);
    // The order of the two tests matters: a missing placeholder raises the alarm only when there
    // is a window.
    if (!IsWidgetCreated() || ALARM_IF(tabInfo->TabButtonPlaceholder == NULL))
        return nullptr;
    return tabInfo->TabButtonPlaceholder->getOverlayWidget();
}

void VltDetailedMainFormUnit::SetTabNotificationVisible(QString const& tabId, bool visible)
{
    // For a call before the window exists, the flag is kept in the record, no badge comes back,
    // and UpdateTabInfo applies the flag when it makes the badge.
    auto const store = [visible](TabHelper::TabInfo& tab) { tab.IsNotificationVisible = visible; };
    if (QWidget* badge = StoreTabNotification(tabId, store))
        badge->setVisible(visible);
}

void VltDetailedMainFormUnit::ShowTabNotification(QString const& tabId)
{
    SetTabNotificationVisible(tabId, true);
}

void VltDetailedMainFormUnit::HideTabNotification(QString const& tabId)
{
    SetTabNotificationVisible(tabId, false);
}

void VltDetailedMainFormUnit::SetTabNotificationText(QString const& tabId, QString const& text)
{
    // Capturing the text by reference is enough, since the function runs inside
    // StoreTabNotification and is not kept.
    if (QWidget* badge = StoreTabNotification(tabId, [&text](TabHelper::TabInfo& tab) { tab.NotificationText = text; }))
        badge->setToolTip(text);
}

void VltDetailedMainFormUnit::ReloadTab(QString const& tabId)
{
    if (!IsWidgetCreated() || !HasNode())
        return;
    auto* scriptableUnit = dynamic_cast<GuiScriptableUnit*>(ChildUnit((*GetNode())["Tabs"], tabId));
    if (ALARM_IF(scriptableUnit == NULL))
        return;
    // The cast gives null for a tab whose view has not been made yet, and there is then nothing to
    // reload.
    if (auto* view = qobject_cast<QWebView*>(scriptableUnit->GetWidget()))
        view->page()->triggerAction(QWebPage::Reload);
}

// Puts the tab's widget into the form, making it on first use if need be.
void VltDetailedMainFormUnit::OnTabUnitActivating(QString const& path)
{
    if (!IsWidgetCreated())
        return;
    auto* tab = dynamic_cast<Widgetable*>(GuiUnitsTree::Root()[path].GetUnit());
    if (tab == nullptr)
        return;
    QWidget* widget = tab->GetWidget();
    if (widget == nullptr)
    {
        // A missing widget is expected of scriptable units alone; their web view is made at the
        // first activation.
        auto* scriptableUnit = dynamic_cast<GuiScriptableUnit*>(tab);
        if (ALARM_IF(scriptableUnit == NULL))
            return;
        widget = scriptableUnit->CreateWidget<QWebView, QGraphicsWebView>();
    }
    // True at the first activation only; later ones find the widget in place. It must come before
    // show, because a widget without a parent would open as a window of its own.
    if (widget->parentWidget() == nullptr)
    {
        QWidget* content = Form()->ui.TabsPlaceholder;
        widget->setParent(content);
        widget->move(0, 0);
        widget->resize(content->size());
    }
    // Needed each time: setParent hides a widget, and so does OnTabUnitDeactivating.
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
}

void VltDetailedMainFormUnit::OnTabUnitDeactivating(QString const& path)
{
    if (!IsWidgetCreated())
        return;
    GuiUnitBase* unit = GuiUnitsTree::Root()[path].GetUnit();
    auto* tab = dynamic_cast<Widgetable*>(unit);
    // A tab unit would make its widget just to hide it.
    auto* factory = dynamic_cast<GuiFactoryUnit*>(unit);
    if (tab == nullptr || (factory != nullptr && !factory->IsWidgetCreated()))
        return;
    // The widget is hidden and not deleted, so the next activation finds it again with its parent
    // and contents.
    if (QWidget* widget = tab->GetWidget())
        widget->hide();
}

} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
