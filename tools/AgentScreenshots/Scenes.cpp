// The scenes: the view decision of each main window in both languages, with
// sample values in the properties that the views show, the PIN forms in their phases,
// and the detailed tabs.
#include "tools/AgentScreenshots/Scenes.h"
#include "tools/AgentScreenshots/MessagesScenes.h"

#include "Basis/Network/NetworkTechnology.h"

#include <QDateTime>
#include <QStringList>

namespace Zorv {
namespace Tools {

namespace {

// The states that are put into the agent's properties and the view that must result. AllScenes()
// turns each row into four scenes: the compact and the detailed window, each in two languages.
struct DecisionScene
{
    char const* name;
    int appState;
    // Varies only in rows with appState 3; the rows with 0, 1 and 2 leave it at 0 and expect a
    // view that depends on the application alone.
    int mainState;
    int wifiState;
    // Decides between two views of main state 17: three tries left expect
    // CardUnlockCodeRequiredView, none SimNotSupportedView.
    int cardUnlockTries;
    // Compared as text with the window's CurrentMainView, unless wifiView is set; then only the
    // Wi-Fi view is compared.
    char const* mainView;
    // Shown with the Wi-Fi group in front where set.
    char const* wifiView = nullptr;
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
    {"WifiReadyToConnect", 3, 8, 1, 0, "ConnectedView", "WifiReadyToConnectView"},
    {"WifiNoNetwork", 3, 8, 2, 0, "ConnectedView", "WifiNoNetworkView"},
    {"WifiConnected", 3, 8, 3, 0, "ConnectedView", "WifiConnectedView"},
    {"WifiTurningOff", 3, 8, 4, 0, "ConnectedView", "WifiTurningOffView"},
    {"WifiTurningOn", 3, 8, 5, 0, "ConnectedView", "WifiTurningOnView"},
    {"WifiSoftwareOff", 3, 8, 6, 0, "ConnectedView", "WifiSoftwareOffView"},
    {"WifiHardwareOff", 3, 8, 7, 0, "ConnectedView", "WifiHardwareOffView"},
};

// The widest values that the device emulator, FakeModem and the fake modem web
// APIs send, so that every scene shows what a user can meet.
QString const LongModelName = QStringLiteral("Velanta 3G Modem (emulated)"); // the emulator's model
QString const LongFirmwareVersion = QStringLiteral("BD_VX100V1.0.0");       // the XML client API's firmware
// A roaming partner's name as a modem reports it, 30 characters.
QString const LongNetworkName = QStringLiteral("Mobile Roaming Partner Network");
// An SSID of the most bytes a Wi-Fi network name may have, 32.
QString const LongWifiNetworkName = QStringLiteral("Velanta-Guest-Network-Floor-2-5G");
// A profile name as a user may type it, and an operator's long APN.
char const* const LongProfileName = "Home Internet Unlimited Plus";
QString const LongApn = QStringLiteral("internet.roaming.partner.example");
QString const LongBalance = QStringLiteral("345.67");                       // "Баланс: 345,67 руб."
QString const LongPhoneNumber = QStringLiteral("+79991234567");             // the emulator's "*111#" answer

// Values that do not decide the view, only fill it. They precede a scene's own states, so the
// window is shown with all of them in place. The animation switch is not turned off again here and
// stays on for the scenes that follow.
QList<SceneStep> SampleValues()
{
    return {Property("NetworkName", LongNetworkName),
            Property("SignalQuality", 60),
            Property("SignalLevel", 4),
            Property("CurrentIncomingSpeed", 2.4),
            Property("CurrentOutgoingSpeed", 0.512),
            Property("Balance", LongBalance),
            Property("ConnectionMode", 11),
            Property("PinTriesRemained", 3),
            Property("PukTriesRemained", 10),
            Property("IsManualScanSupported", true),
            // Taken when the scenes are made: the countdown shows about this many seconds.
            Property("TimeToStartConnecting", QDateTime::currentDateTimeUtc().addSecs(42)),
            Property("WifiNetworkName", LongWifiNetworkName),
            Property("WifiSignalQualityPercent", 70),
            Property("IsNetworkNameHyperlinked", true),
            Property("IsWifiTurnOffSupported", true),
            // Animated views hold their first frame.
            Property("IsScreenshotting", true)};
}

// A PIN form: the states it opens in, a request it makes and the answer.
struct PinFormScene
{
    char const* form;
    int mainState;
    // The counter the form shows, of the PIN or of the PUK. PinScenes() writes -1 into it for the
    // phase without a tries line.
    char const* triesProperty;
    int tries;
    // Each entry is "object name=text to type", split at the first equals sign, and typed in the
    // order of the list.
    QStringList codes;
    // Fired by the scene itself in place of the device's answer, so the refusal comes without a
    // real request having to fail.
    char const* failureEvent;
};

// The reset form alone runs in main state 16, the one in which the main window asks for a reset;
// the other two run in the connected state 8. In both forms that set a new PIN the confirmation
// repeats it.
QList<PinFormScene> PinFormScenes()
{
    return {{"PasswordProtectionModeForm", 8, "PinTriesRemained", 3, {"PasswordLineEdit=1234"},
             "App.Events.DisableDevicePasswordFailed"},
            {"PasswordChangeForm", 8, "PinTriesRemained", 2,
             {"CurrentPasswordLineEdit=1234", "NewPasswordLineEdit=5678", "ConfirmNewPasswordLineEdit=5678"},
             "App.Events.ChangeDevicePasswordFailed"},
            {"PasswordResetForm", 16, "PukTriesRemained", 5,
             {"PukPasswordLineEdit=12345678", "PinPasswordLineEdit=5678", "ConfirmPinPasswordLineEdit=5678"},
             "App.Events.ResetDevicePasswordFailed"}};
}

// Each PIN form empty, with its tries line, and after a failed request.
QList<Scene> PinScenes(Localization::LANGUAGE language)
{
    // Three forms in three phases give nine scenes for a language.
    QList<Scene> scenes;
    for (PinFormScene const& row : PinFormScenes())
    {
        QString const path = QString("App.") + row.form;
        for (char const* phase : {"Empty", "Tries", "Error"})
        {
            Scene scene;
            scene.name = QString("%1_%2_%3").arg(row.form, phase, language == Localization::LANGUAGE_English ? "en" : "ru");
            scene.language = language;
            // Compares the characters, as == on two char pointers would compare addresses. True
            // for both "Tries" and "Error".
            bool const withTries = qstrcmp(phase, "Empty") != 0;
            // The counter is written in the "Empty" phase too, because the property would
            // otherwise keep the number left by the scene before. All states are set before the
            // form is shown.
            scene.steps << Property("AppState", 3) << Property("MainState", row.mainState)
                        << Property("PasswordProtectionMode", 1)
                        << Property(row.triesProperty, withTries ? row.tries : -1)
                        << SceneStep{SceneStep::RunUnit, path + ".Actions.Show", {}};
            if (qstrcmp(phase, "Error") == 0)
            {
                // For "PasswordLineEdit=1234" the first section is the edit's object name and
                // everything from the second on is the text, so a text with an equals sign of its
                // own would stay whole.
                for (QString const& code : row.codes)
                    scene.steps << SceneStep{SceneStep::EnterText, code.section('=', 0, 0), {code.section('=', 1)}};
                // The order matters: the click makes the form send its request, and the event then
                // answers it. Without the click the failure would reach a form that is waiting for
                // nothing.
                scene.steps << SceneStep{SceneStep::Click, "OkButton", {}}
                            << SceneStep{SceneStep::FireEvent, row.failureEvent, {}};
            }
            scene.unitPath = path;
            scene.expectedProperty = "IsOpen";
            // Properties are read back as text, so a boolean is expected as the word "true".
            scene.expectedValue = "true";
            scenes << scene;
        }
    }
    return scenes;
}

// The detailed window's tabs, grabbed on their own.
struct TabScene
{
    // Put between "Tab_" and the language in the scene's name, for example "Tab_Network3g_en".
    char const* name;
    char const* unitPath;
    QList<SceneStep> steps;
};

// The id tells the two uses apart: "home" is given to a profile that can be edited, and an empty
// id to the one that the profile form shows read-only.
QVariant SampleProfile(QString const& id, char const* name)
{
    return QVariantMap{{"id", id},         {"name", QString(name)},        {"apn", LongApn},
                       {"number", "*99#"}, {"userName", QStringLiteral("velanta")}, {"password", QStringLiteral("velanta")}};
}

// The base that the tab scenes build on. Steps run in order and the last write of a property wins,
// so a list that changes one of these values, such as WifiState, must be added after this one.
// MainState and AppState come last, when the details are already in place.
QList<SceneStep> DeviceValues(int appState, int technology)
{
    return {Property("DriverVersion", QStringLiteral("4.1.12")),
            Property("ModelName", LongModelName),
            Property("FirmwareVersion", LongFirmwareVersion),
            Property("PhoneNumber", LongPhoneNumber),
            Property("NetworkName", LongNetworkName),
            Property("WifiNetworkName", LongWifiNetworkName),
            Property("Iccid", QStringLiteral("89701991234567890127")),
            Property("SupportedNetworkTechnologies",
                     QVariant::fromValue(Network::NETWORK_TECHNOLOGIES(Network::NETWORK_TECHNOLOGY_Lte |
                                                                       Network::NETWORK_TECHNOLOGY_3g))),
            Property("NetworkTechnology", technology),
            Property("SignalStrength", -71),
            Property("SignalLevel", 4),
            Property("MaxIncomingSpeed", 7.2),
            Property("MaxOutgoingSpeed", 1.8),
            Property("CurrentIncomingSpeed", 0.8),
            Property("CurrentOutgoingSpeed", 0.2),
            Property("TotalBytesReceived", 15728640LL),
            Property("TotalBytesSent", 1572864LL),
            Property("IpAddress", QStringLiteral("10.64.12.7")),
            Property("WifiState", 0),
            Property("MainState", 8),
            Property("AppState", appState)};
}

// Traffic of four digits, wider than the formatter's widest ("999.00 GB"),
// written into the network tab's labels as its unit writes them.
QList<SceneStep> WidestTraffic(Localization::LANGUAGE language)
{
    // The units are spelled by language because these strings go straight into the labels, past
    // the formatter that would otherwise translate them.
    bool const english = language == Localization::LANGUAGE_English;
    QString const megabytes = english ? QStringLiteral("9999.99 MB") : QStringLiteral("9999.99 МБ");
    QString const gigabytes = english ? QStringLiteral("9999.99 GB") : QStringLiteral("9999.99 ГБ");
    // The labels are found by object name in the widget of the scene, so these steps suit only
    // scenes whose unit holds the network tab. They belong at the end of a list, where no property
    // step after them can make the tab rewrite its labels.
    return {SceneStep{SceneStep::SetText, "DataReceivedSentValueLabel", {megabytes + "/" + megabytes}},
            SceneStep{SceneStep::SetText, "WifiDataReceivedSentValueLabel", {gigabytes + "/" + gigabytes}}};
}

// The widest figures of the network tab's other rows: speeds of three digits
// and the weakest signals, with the Wi-Fi link connected.
QList<SceneStep> WidestValues()
{
    // Has to follow DeviceValues(), whose 7.2 and 0.8 for the speeds and 0 for WifiState it
    // replaces. State 3 is the one for which the decision scenes expect WifiConnectedView.
    return {Property("SignalQuality", -20),
            Property("ReferenceSignalStrength", -140),
            Property("MaxIncomingSpeed", 999.99),
            Property("CurrentIncomingSpeed", 999.99),
            Property("CurrentOutgoingSpeed", 999.99),
            Property("WifiMaxIncomingSpeed", 999.99),
            Property("WifiCurrentIncomingSpeed", 999.99),
            Property("WifiCurrentOutgoingSpeed", 999.99),
            Property("WifiSignalStrength", -100),
            Property("WifiSignalQualityPercent", 70),
            Property("WifiIpAddress", QStringLiteral("192.168.100.100")),
            Property("WifiState", 3)};
}

// The statistics tab after a sample of the given date and totals. Opened while
// screenshotting, its plot takes no samples and lies flat at zero: a sampling
// timer would plot the speeds of whichever scenes ran in the last two minutes
// (the widest network figures among them), so no picture would be the same twice.
QList<SceneStep> StatisticsSteps(SceneStep const& showOptions, QDateTime const& sampleDate,
                                 QList<SceneStep> const& totals)
{
    // The order is part of the result: totals may replace the device's TotalBytesReceived and
    // TotalBytesSent, and IsScreenshotting is set before the tab opens, as the plot depends on it
    // at that moment. The path of showOptions is reused for the switch, so it must be the step
    // that shows the options tab's unit.
    return DeviceValues(3, 8) + QList<SceneStep>{Property("TrafficSampleDate", sampleDate)} + totals +
           QList<SceneStep>{Property("IsScreenshotting", true), showOptions,
                            SceneStep{SceneStep::RunUnit, showOptions.path + ".Actions.SwitchToTab",
                                      {QStringLiteral("StatisticsTab")}}};
}

// Each period at the top of a unit the formatter writes, "999.00 MB" to
// "999.00 PB" (a count one byte larger takes the next unit), in the month and
// on the day of the widest captions.
QList<SceneStep> WidestStatistics(SceneStep const& showOptions)
{
    // The LL suffix makes the whole chain 64-bit. It is needed from 999 * giga on, which no longer
    // fits 32 bits; the largest product, 999 * peta, is about 1.12e18 and stays below the limit of
    // about 9.22e18.
    long long const mega = 1024LL * 1024;
    long long const giga = mega * 1024;
    long long const tera = giga * 1024;
    long long const peta = tera * 1024;
    // The first two replace the smaller totals that DeviceValues() has written earlier in the same
    // list.
    QList<SceneStep> const totals = {Property("TotalBytesReceived", 999 * mega),
                                     Property("TotalBytesSent", 999 * mega),
                                     Property("TotalBytesReceivedToday", 999 * giga),
                                     Property("TotalBytesSentToday", 999 * giga),
                                     Property("TotalBytesReceivedThisMonth", 999 * tera),
                                     Property("TotalBytesSentThisMonth", 999 * tera),
                                     Property("TotalBytesReceivedThisYear", 999 * peta),
                                     Property("TotalBytesSentThisYear", 999 * peta)};
    return StatisticsSteps(showOptions, QDateTime(QDate(2014, 9, 30), QTime(12, 0)), totals);
}

// The language matters only to the widest network scene, whose label texts are written ready-made;
// the other tabs translate for themselves.
QList<TabScene> TabScenes(Localization::LANGUAGE language)
{
    QString const options = QStringLiteral("App.DetailedForm.Tabs.OptionsTab");
    // The network and statistics pages are both pages of this one unit, so their scenes show it
    // first and then switch it to the page by name.
    SceneStep const showOptions{SceneStep::ShowWidget, options, {}};
    // Ordinary amounts, in units of 1024: 50 and 5 MB today, 1 GB and 100 MB this month, 5 GB and
    // 512 MB this year.
    QList<SceneStep> const statistics = StatisticsSteps(
        showOptions, QDateTime(QDate(2014, 3, 5), QTime(12, 0)),
        {Property("TotalBytesReceivedToday", 52428800LL), Property("TotalBytesSentToday", 5242880LL),
         Property("TotalBytesReceivedThisMonth", 1073741824LL), Property("TotalBytesSentThisMonth", 104857600LL),
         Property("TotalBytesReceivedThisYear", 5368709120LL), Property("TotalBytesSentThisYear", 536870912LL)});
    // Adds the two signal figures that DeviceValues() leaves alone and passes technology 2 in
    // place of the 8 used by the other tab scenes.
    QList<SceneStep> const lte =
        QList<SceneStep>{Property("SignalQuality", 12), Property("ReferenceSignalStrength", -95)} + DeviceValues(3, 2);
    SceneStep const networkTab{SceneStep::RunUnit, options + ".Actions.SwitchToTab", {QStringLiteral("NetworkTab")}};
    QList<SceneStep> const network = {showOptions, networkTab};
    // Each part relies on the one before: the device's values, the wider ones that replace some of
    // them, the tab opened on those, and last the label texts that no property can produce.
    QList<SceneStep> const widest = lte + WidestValues() + network + WidestTraffic(language);
    // Follows DeviceValues() in the scenes below, so WifiState ends as 1, not 0. The current
    // profile's id must match one in the list; here it picks "home", the one with the long name.
    QList<SceneStep> const settings = {Property("WifiState", 1),
                                       Property("IsReadyToConnectSupported", true),
                                       Property("IsAutoConnectEnabled", true),
                                       Property("ConnectionModePreference", 6),
                                       Property("IsAutoNetworkSelection", true),
                                       Property("PasswordProtectionMode", 1),
                                       Property("NetworkProfiles", QVariantList{SampleProfile(QString(), "Velanta"),
                                                                                SampleProfile("home", LongProfileName)}),
                                       Property("CurrentNetworkProfileId", QStringLiteral("home"))};
    // The running and stopped variants of a tab differ only in AppState, 3 or 1; MainState stays 8
    // in both, so a difference between the two pictures comes from the application's state alone.
    return {{"SettingsRunning", "App.DetailedForm.Tabs.SettingsTab", DeviceValues(3, 8) + settings},
            {"SettingsStopped", "App.DetailedForm.Tabs.SettingsTab", DeviceValues(1, 8) + settings},
            {"AboutRunning", "App.DetailedForm.Tabs.AboutTab", DeviceValues(3, 8)},
            {"AboutStopped", "App.DetailedForm.Tabs.AboutTab", DeviceValues(1, 8)},
            {"Network3g", "App.DetailedForm.Tabs.OptionsTab", DeviceValues(3, 8) + network},
            {"NetworkLte", "App.DetailedForm.Tabs.OptionsTab", lte + network},
            {"NetworkWidest", "App.DetailedForm.Tabs.OptionsTab", widest},
            {"NetworkTooltip", "App.DetailedForm.Tabs.OptionsTab",
             widest + QList<SceneStep>{{SceneStep::ShowTooltip, "WifiNetworkNameValueLabel", {}}}},
            {"Statistics", "App.DetailedForm.Tabs.OptionsTab", statistics},
            {"StatisticsWidest", "App.DetailedForm.Tabs.OptionsTab", WidestStatistics(showOptions)}};
}

// The profile form editable and read-only, and the network selection form in its phases.
QList<Scene> NetworkFormScenes(Localization::LANGUAGE language)
{
    QList<SceneStep> const running = {
        Property("SupportedNetworkTechnologies",
                 QVariant::fromValue(Network::NETWORK_TECHNOLOGIES(Network::NETWORK_TECHNOLOGY_3g))),
        Property("MainState", 8), Property("AppState", 3)};
    QString const profileForm = QStringLiteral("App.NetworkProfileForm");
    QString const selectionForm = QStringLiteral("App.NetworkSelectionForm");
    // Shared by the selection rows, which all open the form before they send it a result.
    SceneStep const showSelection{SceneStep::RunUnit, selectionForm + ".Actions.Show", {}};
    // The event takes a single argument, a map from network code to name. A QVariantMap is ordered
    // by key, so 25001 comes before 25099 whatever the order written here.
    SceneStep const listed{SceneStep::FireEvent,
                           "App.Events.NetworkListRetrievalSucceeded",
                           {QVariantMap{{"25001", "Other Net"}, {"25099", LongNetworkName}}}};
    struct
    {
        char const* name;
        QString path;
        // Added to the common running state. The profile rows hand the profile over before Show,
        // so the form opens already filled.
        QList<SceneStep> steps;
    } const rows[] = {
        {"ProfileEditable", profileForm,
         {{SceneStep::RunUnit, profileForm + ".Actions.SetProfile", {SampleProfile("home", LongProfileName)}},
          {SceneStep::RunUnit, profileForm + ".Actions.Show", {}}}},
        {"ProfileReadOnly", profileForm,
         {{SceneStep::RunUnit, profileForm + ".Actions.SetProfile", {SampleProfile(QString(), "")}},
          {SceneStep::RunUnit, profileForm + ".Actions.Show", {}}}},
        {"SelectionReady", selectionForm, {showSelection, listed, {SceneStep::SelectRow, "NetworksList", {1}}}},
        {"SelectionScanning", selectionForm, {showSelection, listed, {SceneStep::Click, "ScanningButton", {}}}},
        {"SelectionListFailed", selectionForm,
         {showSelection, {SceneStep::FireEvent, "App.Events.NetworkListRetrievalFailed", {}}}},
        {"SelectionFailed", selectionForm,
         {showSelection, listed, {SceneStep::FireEvent, "App.Events.NetworkSelectionFailed", {}}}},
    };
    QList<Scene> scenes;
    for (auto const& row : rows)
    {
        Scene scene;
        scene.name = QString("%1_%2").arg(row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
        scene.language = language;
        // The supported technologies are set before the connected state and before the form opens.
        scene.steps = running + row.steps;
        scene.unitPath = row.path;
        // Unlike the tabs, these scenes confirm that the form is still open after its last step,
        // so a form that closed itself on a failure event would be reported.
        scene.expectedProperty = "IsOpen";
        scene.expectedValue = "true";
        scenes << scene;
    }
    return scenes;
}

// The update form in each of its views. The firmware results lock the agent
// until the last scene's result ends the firmware work.
QList<Scene> UpdateFormScenes(Localization::LANGUAGE language)
{
    QString const form = QStringLiteral("App.UpdateForm");
    struct
    {
        char const* name;
        // Passed unchanged to the form's SetUpdateResult action, which is expected to choose the
        // view named in the same row.
        int result;
        char const* view;
        // Percent for the progress bar; -1 means that the scene has no progress step.
        int progress;
    } const rows[] = {{"UpdateChecking", 0, "InformationalView", -1},
                      {"UpdateAvailable", 5, "QuestionView", -1},
                      {"UpdateDownloading", 9, "ProgressView", 40},
                      {"FirmwareUpdateAvailable", 11, "QuestionView", -1},
                      {"FirmwareDownloading", 13, "ProgressView", 70},
                      {"FirmwareInstalling", 14, "FirmwareUpdatingView", -1},
                      {"FirmwareUpdateSucceeded", 19, "InformationalView", -1}};
    // The rows must stay in this order and together: a firmware scene taken out or moved behind
    // the last row would leave the agent locked for the scenes after it.
    QList<Scene> scenes;
    for (auto const& row : rows)
    {
        Scene scene;
        scene.name = QString("%1_%2").arg(row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
        scene.language = language;
        // There is no Show step. The runner grabs a form's widget whether or not it is visible,
        // and CurrentView tells whether the result was taken.
        scene.steps << Property("AppState", 3)
                    << SceneStep{SceneStep::RunUnit, form + ".Actions.SetUpdateResult", {row.result}};
        // Follows the result step, so the progress reaches the form when it is already in
        // ProgressView.
        if (row.progress >= 0)
            scene.steps << SceneStep{
                SceneStep::RunUnit, form + ".Views.ProgressView.Actions.SetProgress", {row.progress}};
        scene.unitPath = form;
        scene.expectedProperty = "CurrentView";
        scene.expectedValue = row.view;
        scenes << scene;
    }
    return scenes;
}

} // namespace

// Wraps the value into a list of one argument, of which the runner reads the first. A value that
// is itself a list, like the network profiles, thus stays one argument.
SceneStep Property(QString const& name, QVariant const& value)
{
    return {SceneStep::SetAppProperty, name, {value}};
}

// The order of this list is the order of play, and state carries over from one scene to the next.
// The two main windows come first, each in both languages, followed by the forms and tabs once per
// language. Names have to be unique over the whole list, since each one is also a file name.
QList<Scene> AllScenes()
{
    QList<Scene> scenes;
    struct
    {
        char const* name;
        char const* path;
    } const windows[] = {{"Compact", "App.CompactForm"}, {"Detailed", "App.DetailedForm"}};
    for (auto const& window : windows)
    {
        for (Localization::LANGUAGE language : {Localization::LANGUAGE_English, Localization::LANGUAGE_Russian})
        {
            for (DecisionScene const& row : DecisionScenes)
            {
                Scene scene;
                // For example "Compact_NoNetwork_ru".
                scene.name = QString("%1_%2_%3")
                                 .arg(window.name, row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
                scene.language = language;
                scene.steps = SampleValues();
                // The states follow the sample values and Show comes last, so the window opens
                // straight on the state under test rather than passing through others.
                scene.steps << Property("CardUnlockTriesRemained", row.cardUnlockTries)
                            << Property("WifiState", row.wifiState) << Property("MainState", row.mainState)
                            << Property("AppState", row.appState)
                            << SceneStep{SceneStep::RunUnit, QString(window.path) + ".Actions.Show", {}};
                scene.unitPath = window.path;
                scene.expectedProperty = "CurrentMainView";
                scene.expectedValue = row.mainView;
                if (row.wifiView != nullptr)
                {
                    // Runs after Show and brings the Wi-Fi group to the front. The expectation
                    // moves with it: the name and value set above are both replaced, so
                    // CurrentMainView is not compared in these rows.
                    scene.steps << SceneStep{SceneStep::RunUnit, QString(window.path) + ".Actions.SwitchToViewGroup",
                                             {QStringLiteral("WifiViews")}};
                    scene.expectedProperty = "CurrentWifiView";
                    scene.expectedValue = row.wifiView;
                }
                scenes << scene;
            }
            // The PIN view after the service refused a PIN.
            Scene refused;
            refused.name = QString("%1_PasswordRefused_%2")
                               .arg(window.name, language == Localization::LANGUAGE_English ? "en" : "ru");
            refused.language = language;
            refused.steps = SampleValues();
            // The event comes after Show because it is the answer to an open PIN view. The
            // expected view is the same as before the refusal: a refused PIN must not lead away
            // from it.
            refused.steps << Property("MainState", 15) << Property("AppState", 3)
                          << SceneStep{SceneStep::RunUnit, QString(window.path) + ".Actions.Show", {}}
                          << SceneStep{SceneStep::FireEvent, "App.Events.EnterDevicePasswordFailed", {}};
            refused.unitPath = window.path;
            refused.expectedProperty = "CurrentMainView";
            refused.expectedValue = "PasswordRequiredView";
            scenes << refused;
        }
    }
    for (Localization::LANGUAGE language : {Localization::LANGUAGE_English, Localization::LANGUAGE_Russian})
    {
        // Streaming a list into a list appends its elements, so the scenes stay in one flat list.
        scenes << PinScenes(language) << NetworkFormScenes(language) << SummaryScenes(language)
               << MessagesScenes(language);
        for (TabScene const& tab : TabScenes(language))
        {
            Scene scene;
            scene.name = QString("Tab_%1_%2").arg(tab.name, language == Localization::LANGUAGE_English ? "en" : "ru");
            scene.language = language;
            // No expectation is set, so a tab scene is judged by its steps, its picture and the
            // optional text and tooltip checks.
            scene.steps = tab.steps;
            scene.unitPath = tab.unitPath;
            scenes << scene;
        }
        // Kept at the end of a language's round; the last of these scenes ends the firmware work
        // before the other language begins.
        scenes << UpdateFormScenes(language);
    }
    return scenes;
}

} // namespace Tools
} // namespace Zorv
