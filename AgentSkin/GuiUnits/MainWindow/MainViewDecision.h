#pragma once

#include <QString>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {

// The App states that choose the views of both main windows.
struct ViewStates
{
    int appState = 0;
    int mainState = 0;
    int wifiState = 0;
    // Absent when the service never sent one.
    bool hasCardUnlockTries = false;
    int cardUnlockTriesRemained = 0;
};

// From "App.Properties"; an absent property reads 0.
ViewStates ReadViewStates();

// The main view for a running application's MainState; a MainState outside
// 0 to 19 is an unexpected switch value (reported, int 0 thrown).
QString MainViewOfMainState(ViewStates const& states);
// The Wi-Fi view for WifiState 1 to 7, empty for 0; any other value is an
// unexpected switch value.
QString WifiViewOfWifiState(int wifiState);
// The fixed main view of AppState 0 to 2, empty for any other.
QString MainViewOfAppState(int appState);

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
