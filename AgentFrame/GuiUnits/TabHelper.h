#pragma once

#include <QPointer>
#include <QString>

namespace Zorv {
namespace GUI {
class Button;
class OverlayedWidget;
} // namespace GUI

namespace GuiUnits {

// Switches the current tab of a form whose tabs are units below its "Tabs"
// node. The form's "Properties" unit keeps the current tab in "CurrentTab";
// the form shows and hides the tabs' widgets in its listeners of the events.
class TabHelper
{
public:
    // One tab of a tab header; the header owns the record through shared pointers.
    struct TabInfo
    {
        TabInfo();

        QString TabId;
        QPointer<GUI::Button> TabButton;
        // Carries the button and the tab's notification badge.
        QPointer<GUI::OverlayedWidget> TabButtonPlaceholder;
        bool IsTabButtonCreated;
        QString NotificationText;
        bool IsNotificationVisible;
    };

    TabHelper();
    ~TabHelper();

    // An empty tab id leaves the form with no current tab. Making the current
    // tab current again deactivates and activates it again.
    static void SetCurrentTab(QString const& formPath, QString const& tabId);
};

} // namespace GuiUnits
} // namespace Zorv
