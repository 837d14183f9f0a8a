#pragma once

#include "AgentFrame/GuiUnits/TabHelper.h"
#include "AgentSkin/GuiUnits/MainWindow/MainFormUnit.h"

#include <QList>
#include <QSharedPointer>
#include <functional>

namespace Zorv {
namespace GUI {
class Form;
namespace DetailedMainWindow {
class VltDetailedMainForm;
}
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {

// "App.DetailedForm": the larger main window. Besides the view groups of both
// main windows it shows the tabs below its node "Tabs": a header with one
// button and badge per tab, the current tab's widget below it.
class VltDetailedMainFormUnit : public MainWindow::MainFormUnit
{
public:
    using TabInfoPtr = QSharedPointer<TabHelper::TabInfo>;

    explicit VltDetailedMainFormUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;

    static void adjustFormDefaultPosition(GUI::Form* form);

    void CompactModeButton_Clicked();
    void MessagesButton_Clicked();
    void FeedbackButton_Clicked();

    // The tab header; the header is built once, when the form is made.
    void BuildTabHeader();
    void BuildTabInfoList();
    void UpdateTabInfoList();
    void UpdateTabHeader();
    void UpdateTabInfo(TabInfoPtr const& tabInfo);

    void SwitchToTab(QString const& tabId);
    void TabHeaderButton_Clicked(QObject* sender);
    // The header's record of the tab, or null.
    TabInfoPtr FindTab(QString const& tabId) const;
    // False when the tab has no header button.
    bool SetTabName(QString const& tabId, QString const& text);

    // Badges; kept in the records until the header shows them.
    void SetTabNotificationVisible(QString const& tabId, bool visible);
    void ShowTabNotification(QString const& tabId);
    void HideTabNotification(QString const& tabId);
    void SetTabNotificationText(QString const& tabId, QString const& text);
    void ReloadTab(QString const& tabId);

    // The arguments are node paths of tab units.
    void OnTabUnitActivating(QString const& path);
    void OnTabUnitDeactivating(QString const& path);

    static QWidget* CreateOverlayWidget();

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void DressWindow() override;
    void ConnectWindowButtons() override;
    void MoveToDefaultPosition() override;
    MainWindow::MainWindowWidgets Widgets() override;

private:
    GUI::DetailedMainWindow::VltDetailedMainForm* Form();
    void EmbedMessagesBar();
    // The tab to show first: the current one when it can be shown.
    QString FirstTab();
    void UpdateTabNames();
    // Stores a badge's state in the tab's record; gives the badge when the
    // header shows it.
    QWidget* StoreTabNotification(QString const& tabId, std::function<void(TabHelper::TabInfo&)> const& store);

    QList<TabInfoPtr> tabInfos_;
};

} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
