// The scenes: the view decision of each main window in both languages, with
// sample values in the properties that the views show.
#include "tools/AgentScreenshots/Scenes.h"

namespace Zorv {
namespace Tools {

namespace {

struct DecisionScene
{
    char const* name;
    int appState;
    int mainState;
    int wifiState;
    int cardUnlockTries;
    char const* mainView;
};

// One row per view the decision can choose.
DecisionScene const DecisionScenes[] = {
    {"Init", 0, 0, 0, 0, "InitView"},
    {"ServiceStopped", 1, 0, 0, 0, "ServiceStoppedView"},
    {"ApplicationCorrupted", 2, 0, 0, 0, "ApplicationCorruptedView"},
    {"DeviceAbsent", 3, 0, 0, 0, "DeviceAbsentView"},
    {"Scanning", 3, 1, 0, 0, "ScanningView"},
    {"ReadyToConnect", 3, 2, 0, 0, "ReadyToConnectView"},
    {"NoNetwork", 3, 3, 0, 0, "NoNetworkView"},
    {"Connecting", 3, 4, 0, 0, "ConnectingView"},
    {"ConnectionFail", 3, 5, 0, 0, "ConnectionFailView"},
    {"ObtainingIp", 3, 6, 0, 0, "ObtainingIpView"},
    {"ConnectionStatusCheck", 3, 7, 0, 0, "ObtainingIpView"},
    {"Connected", 3, 8, 0, 0, "ConnectedView"},
    {"Disconnecting", 3, 9, 0, 0, "DisconnectingView"},
    {"TurningOff", 3, 10, 0, 0, "TurningOffView"},
    {"TurningOn", 3, 11, 0, 0, "TurningOnView"},
    {"SoftwareOff", 3, 12, 0, 0, "SoftwareOffView"},
    {"HardwareOff", 3, 13, 0, 0, "HardwareOffView"},
    {"SimAbsent", 3, 14, 0, 0, "SimAbsentView"},
    {"PasswordRequired", 3, 15, 0, 0, "PasswordRequiredView"},
    {"PasswordResetRequired", 3, 16, 0, 0, "PasswordResetRequiredView"},
    {"CardUnlockCodeRequired", 3, 17, 0, 3, "CardUnlockCodeRequiredView"},
    {"SimNotSupported", 3, 17, 0, 0, "SimNotSupportedView"},
    {"WaitAutoconnect", 3, 18, 0, 0, "WaitAutoconnectView"},
    {"PermissionDenied", 3, 19, 0, 0, "PermissionDeniedView"},
    {"ConnectedWithWifi", 3, 8, 3, 0, "ConnectedView"},
};

SceneStep Property(QString const& name, QVariant const& value)
{
    return {SceneStep::SetAppProperty, name, {value}};
}

QList<SceneStep> SampleValues()
{
    return {Property("NetworkName", QStringLiteral("Velanta")),
            Property("SignalQuality", 60),
            Property("SignalLevel", 4),
            Property("CurrentIncomingSpeed", 2.4),
            Property("CurrentOutgoingSpeed", 0.512),
            Property("Balance", QStringLiteral("153.40")),
            Property("ConnectionMode", 11),
            Property("PinTriesRemained", 3),
            Property("PukTriesRemained", 10),
            // Animated views hold their first frame.
            Property("IsScreenshotting", true)};
}

} // namespace

QList<Scene> AllScenes()
{
    QList<Scene> scenes;
    struct
    {
        char const* name;
        char const* path;
    } const windows[] = {{"Compact", "App.CompactForm"}};
    for (auto const& window : windows)
    {
        for (Localization::LANGUAGE language : {Localization::LANGUAGE_English, Localization::LANGUAGE_Russian})
        {
            for (DecisionScene const& row : DecisionScenes)
            {
                Scene scene;
                scene.name = QString("%1_%2_%3")
                                 .arg(window.name, row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
                scene.language = language;
                scene.steps = SampleValues();
                scene.steps << Property("CardUnlockTriesRemained", row.cardUnlockTries)
                            << Property("WifiState", row.wifiState) << Property("MainState", row.mainState)
                            << Property("AppState", row.appState)
                            << SceneStep{SceneStep::RunUnit, QString(window.path) + ".Actions.Show", {}};
                scene.unitPath = window.path;
                scene.expectedProperty = "CurrentMainView";
                scene.expectedValue = row.mainView;
                scenes << scene;
            }
            // The PIN view after the service refused a PIN.
            Scene refused;
            refused.name = QString("%1_PasswordRefused_%2")
                               .arg(window.name, language == Localization::LANGUAGE_English ? "en" : "ru");
            refused.language = language;
            refused.steps = SampleValues();
            refused.steps << Property("MainState", 15) << Property("AppState", 3)
                          << SceneStep{SceneStep::RunUnit, QString(window.path) + ".Actions.Show", {}}
                          << SceneStep{SceneStep::FireEvent, "App.Events.EnterDevicePasswordFailed", {}};
            refused.unitPath = window.path;
            refused.expectedProperty = "CurrentMainView";
            refused.expectedValue = "PasswordRequiredView";
            scenes << refused;
        }
    }
    return scenes;
}

} // namespace Tools
} // namespace Zorv
