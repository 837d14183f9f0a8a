#include "Plugins/Summary/SummaryCore/Support/ReportBodyTexts.h"

namespace Zorv {
namespace Support {

using namespace Network;

namespace {

QString TechnologyWord(NETWORK_TECHNOLOGIES supported)
{
    struct Word
    {
        NETWORK_TECHNOLOGY technology;
        char const* text;
    };
    Word const words[] = {{NETWORK_TECHNOLOGY_Wimax, "WiMAX"},
                          {NETWORK_TECHNOLOGY_Lte, "LTE"},
                          {NETWORK_TECHNOLOGY_2g, "2G"},
                          {NETWORK_TECHNOLOGY_3g, "3G"}};
    QString word;
    int count = 0;
    for (Word const& candidate : words)
        if (supported.testFlag(candidate.technology))
        {
            word = candidate.text;
            ++count;
        }
    return count == 1 ? word : QString("Device");
}

} // namespace

QString MainStateText(STATE state, NETWORK_TECHNOLOGIES supported)
{
    switch (state)
    {
    case STATE_Scanning:
        return "Scanning";
    case STATE_ReadyToConnect:
        return "Ready To Connect";
    case STATE_NoNetwork:
        return "No Network";
    case STATE_Connecting:
        return "Connecting";
    case STATE_ConnectionFail:
        return "Connection Fail";
    case STATE_ObtainingIp:
        return "Obtaining IP";
    case STATE_ConnectionStatusCheck:
        return "Connection Status Check";
    case STATE_Connected:
        return "Connected";
    case STATE_Disconnecting:
        return "Disconnecting";
    case STATE_TurningOff:
        return TechnologyWord(supported) + " Turning Off";
    case STATE_TurningOn:
        return TechnologyWord(supported) + " Turning On";
    case STATE_SoftwareOff:
        return TechnologyWord(supported) + " Off";
    case STATE_HardwareOff:
        return "Device Off (Hardware Switch Toggled)";
    case STATE_SimAbsent:
        return "SIM Absent";
    case STATE_PasswordRequired:
        return "Password Required";
    case STATE_PasswordResetRequired:
        return "Password Reset Required";
    case STATE_CardUnlockCodeRequired:
        return "Card Unlock Code Required";
    case STATE_WaitAutoconnect:
        return "Wait Autoconnect";
    case STATE_PermissionDenied:
        return "Permission Denied";
    default:
        return QString();
    }
}

QString WifiStateText(WIFI_STATE state)
{
    switch (state)
    {
    case WIFI_STATE_ReadyToConnect:
        return "Ready To Connect";
    case WIFI_STATE_NoNetwork:
        return "No Network";
    case WIFI_STATE_Connected:
        return "Connected";
    case WIFI_STATE_TurningOff:
        return "Turning Off";
    case WIFI_STATE_TurningOn:
        return "Turning On";
    case WIFI_STATE_SoftwareOff:
        return "Device Off";
    case WIFI_STATE_HardwareOff:
        return "Device Off (Hardware Switch Toggled)";
    default:
        return QString();
    }
}

} // namespace Support
} // namespace Zorv
