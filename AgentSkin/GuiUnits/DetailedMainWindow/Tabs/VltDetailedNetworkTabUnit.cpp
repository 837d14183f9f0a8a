/*
 * Fills two columns of connection figures, one for the modem and one for Wi-Fi, from the values
 * under "App.Properties". Every subscribed change ends in UpdateStatistics, which repaints both
 * columns from the current values or empties them when AppState is not 3. No figure is stored in
 * this unit, so the order in which changes arrive does not matter. Texts are looked up while
 * painting; a new language therefore needs a repaint too, and updateLocalization ends with one.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedNetworkTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedNetworkTab.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TrafficText.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/Network/LinkEnums.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::VltDetailedNetworkTab;
using Localization::LocalizationManager;
using Localization::VltLocalizationManager;
using System::Delegate;

namespace {

// The Wi-Fi column's mark for "no value", next to absence.
int const NoWifiSignal = 127;

// Each name gets its own subscription in Init. Whichever column it belongs to, a change repaints
// both, so several changes in a row cause as many repaints.
char const* const StatisticsProperties[] = {"NetworkTechnology",
                                            "TotalBytesReceived",
                                            "TotalBytesSent",
                                            "MaxIncomingSpeed",
                                            "MaxOutgoingSpeed",
                                            "CurrentIncomingSpeed",
                                            "CurrentOutgoingSpeed",
                                            "SignalQuality",
                                            "SignalStrength",
                                            "SignalLevel",
                                            "NetworkName",
                                            "IpAddress",
                                            "BaseStationId",
                                            "WifiTotalBytesReceived",
                                            "WifiTotalBytesSent",
                                            "WifiMaxIncomingSpeed",
                                            "WifiMaxOutgoingSpeed",
                                            "WifiCurrentIncomingSpeed",
                                            "WifiCurrentOutgoingSpeed",
                                            "WifiSignalStrength",
                                            "WifiSignalQualityPercent",
                                            "WifiNetworkName",
                                            "WifiIpAddress",
                                            "WifiBaseStationId"};

// Takes a pointer to the member and not the text itself, so the text is read at the moment of the
// call and follows a change of language.
QString GenericText(Localization::LocalizationProperty LocalizationManager::*key)
{
    return (LocalizationManager::GetInstance()->*key).GetData()->value;
}

// The same for texts that belong to the skin's own manager; the type of the key keeps the two from
// being mixed up.
QString OperatorText(Localization::LocalizationProperty VltLocalizationManager::*key)
{
    return (VltLocalizationManager::GetInstance()->*key).GetData()->value;
}

// Tells a missing value from a zero, which AppProperty cannot: it returns 0 for both.
bool HasAppProperty(QString const& name)
{
    GuiPropertiesUnit const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr && properties->HasProperty(name);
}

// The larger maximum; the incoming one when equal or not comparable.
QString MaxSpeedText(char const* outgoing, char const* incoming)
{
    // An outgoing maximum of 5.76 and an incoming one of 21.6 give "21.60" in the format text. A
    // missing property counts as 0, so the other one wins.
    double const out = AppProperty<double>(outgoing);
    double const in = AppProperty<double>(incoming);
    return GenericText(&LocalizationManager::InformationalWindow_NetworkTab_MaxSessionSpeedFormatText)
        .arg(FormatTwoDecimals(out > in ? out : in));
}

// Incoming comes first here, while MaxSpeedText takes outgoing first. Both are plain strings, so
// swapped names would compile and show the speeds in the wrong places.
QString CurrentSpeedText(char const* incoming, char const* outgoing)
{
    return GenericText(&LocalizationManager::InformationalWindow_NetworkTab_CurrentSpeedFormatText)
        .arg(FormatTwoDecimals(AppProperty<double>(incoming)), FormatTwoDecimals(AppProperty<double>(outgoing)));
}

QString TrafficPairText(char const* received, char const* sent)
{
    // 1536000 bytes received and 20480 sent give 1.46 in the megabyte format, a slash and 20 in
    // the kilobyte format. The member function is called because it supplies the localized
    // formats.
    return VltDetailedNetworkTabUnit::FormatTraffic(AppProperty<long long>(received)) + "/" +
           VltDetailedNetworkTabUnit::FormatTraffic(AppProperty<long long>(sent));
}

// "<value> <unit>" when the property holds a value, else the em dash.
QString SignalPart(char const* property, Localization::LocalizationProperty LocalizationManager::*format,
                   Localization::LocalizationProperty LocalizationManager::*invalidFormat)
{
    // Presence decides, not the number: a stored 0 is shown as 0.
    if (HasAppProperty(property))
        return GenericText(format).arg(AppProperty<int>(property));
    return GenericText(invalidFormat).arg(LocalizationManager::GetInstance()->GetInvalidSignText());
}

// What the main column writes above its values for one technology: the title comes from the skin's
// texts, the signal caption from the general ones.
struct TechnologyTitle
{
    // Compared for equality with the "NetworkTechnology" property, not tested as a flag.
    int technology;
    Localization::LocalizationProperty VltLocalizationManager::*title;
    Localization::LocalizationProperty LocalizationManager::*signalCaption;
};

// A value without a row, such as 0 or the combination 6, leaves the default title and the
// empty-signal caption in place.
TechnologyTitle const TechnologyTitles[] = {
    {1, &VltLocalizationManager::NetworkTab_WimaxTitleText,
     &LocalizationManager::InformationalWindow_NetworkTab_SignalWimaxText},
    {2, &VltLocalizationManager::NetworkTab_LteTitleText,
     &LocalizationManager::InformationalWindow_NetworkTab_SignalLteText},
    {4, &VltLocalizationManager::NetworkTab_2gTitleText,
     &LocalizationManager::InformationalWindow_NetworkTab_Signal2gText},
    {8, &VltLocalizationManager::NetworkTab_3gTitleText,
     &LocalizationManager::InformationalWindow_NetworkTab_Signal3gText},
};

QPixmap const& WifiLevelPixmap(int percent)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    // The upper bounds belong to their step: 25 gives level 1 and 26 gives level 2. Anything above
    // 75 gives level 4, even a number over 100, and zero or less gives level 0.
    if (percent <= 0)
        return resources->WifiConnectionLargePixmapLevel0();
    if (percent <= 25)
        return resources->WifiConnectionLargePixmapLevel1();
    if (percent <= 50)
        return resources->WifiConnectionLargePixmapLevel2();
    if (percent <= 75)
        return resources->WifiConnectionLargePixmapLevel3();
    return resources->WifiConnectionLargePixmapLevel4();
}

} // namespace

VltDetailedNetworkTabUnit::VltDetailedNetworkTabUnit(QString const& id) : DetailedTabUnit(id) {}

void VltDetailedNetworkTabUnit::Init()
{
    using Unit = VltDetailedNetworkTabUnit;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    // One delegate serves four subscriptions: the view group of the detailed window and the three
    // states below.
    Delegate<void()> const states(this, &Unit::States_Changed);
    root["App.DetailedForm.Properties.Events.PropertyChanged"].AddChildUnit(
        new GuiPropertyChangeUnit(this, "CurrentViewGroup", states));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    for (char const* property : {"AppState", "MainState", "WifiState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, states));
    // All these names lead to the same handler without arguments, because the repaint reads the
    // properties itself.
    for (char const* property : StatisticsProperties)
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, property, Delegate<void()>(this, &Unit::Statistics_Changed)));
    // Only the tab's name needs a node of its own; the subscriptions above are already made by
    // then.
    if (ALARM_IF(!HasNode()))
        return;
    GetNode()->AddChildUnit(new GuiLocalizationUnit("TabName", "Form_NetworkTabText"));
}

QWidget* VltDetailedNetworkTabUnit::CreateWidget()
{
    return new VltDetailedNetworkTab();
}

void VltDetailedNetworkTabUnit::InitWidget()
{
    // This also fills in the values, since updateLocalization ends with UpdateStatistics.
    updateLocalization();
}

VltDetailedNetworkTab* VltDetailedNetworkTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedNetworkTab>(this);
}

void VltDetailedNetworkTabUnit::updateLocalization()
{
    VltDetailedNetworkTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedNetworkTabClass& ui = tab->ui;
    // Both rows list the same five captions in the same order, because the loop below picks the
    // text by position. A label put in another place would get the wrong caption.
    GUI::Label* const columns[2][5] = {{ui.MaxSessionSpeedLabel, ui.CurrentSpeedLabel, ui.DataReceivedSentLabel,
                                        ui.IpAddressLabel, ui.NetworkNameLabel},
                                       {ui.WifiMaxSessionSpeedLabel, ui.WifiCurrentSpeedLabel,
                                        ui.WifiDataReceivedSentLabel, ui.WifiIpAddressLabel, ui.WifiNetworkNameLabel}};
    for (auto const& column : columns)
    {
        column[0]->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_MaxSessionSpeedText));
        column[1]->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_CurrentSpeedText));
        column[2]->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_DataReceivedSentText));
        column[3]->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_IpAddressText));
        column[4]->setText(OperatorText(&VltLocalizationManager::NetworkTab_NetworkNameText));
    }
    // Values, titles and signal captions contain localized text as well, so new captions alone
    // would leave a mix of two languages.
    UpdateStatistics();
}

void VltDetailedNetworkTabUnit::States_Changed()
{
    UpdateStatistics();
}

void VltDetailedNetworkTabUnit::Statistics_Changed()
{
    UpdateStatistics();
}

void VltDetailedNetworkTabUnit::UpdateStatistics()
{
    // The three methods called below check for the widget themselves, so this may run before there
    // is one. A missing AppState reads as 0 and takes the empty branch.
    if (AppProperty<int>("AppState") == 3)
    {
        UpdateMainStatistics();
        UpdateWifiStatistics();
    }
    else
    {
        UpdateEmptyStatistics();
    }
}

void VltDetailedNetworkTabUnit::UpdateMainStatistics()
{
    VltDetailedNetworkTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedNetworkTabClass& ui = tab->ui;
    int const state = AppProperty<int>("MainState");
    int const technology = AppProperty<int>("NetworkTechnology");
    int const level = AppProperty<int>("SignalLevel");
    // Outside these states a stored signal level is ignored: the icon is drawn for level 0, and
    // the signal value and network name stay empty.
    bool const signalState =
        state == 2 || state == 4 || state == 5 || state == 6 || state == 7 || state == 8 || state == 18;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    // Undoes the hide() of UpdateEmptyStatistics; without it the icon would stay away after
    // AppState returned to 3.
    ui.MainConnectionIcon->show();
    bool const connected = state == 8;
    // State 5 is also one of the signal states, so only the icon differs, and the signal text
    // below may still be shown.
    if (state == 5)
        ui.MainConnectionIcon->setPixmap(resources->ConnectionFailLargePixmap());
    else
        ui.MainConnectionIcon->setPixmap(
            resources->ConnectionLargePixmap(static_cast<Network::SIGNAL_LEVEL>(signalState ? level : 0)));
    // Speeds and traffic are blanked unless the state is 8, so that figures still stored from
    // before do not look current.
    ui.MaxSessionSpeedValueLabel->setText(connected ? MaxSpeedText("MaxOutgoingSpeed", "MaxIncomingSpeed") : QString());
    ui.CurrentSpeedValueLabel->setText(connected ? CurrentSpeedText("CurrentIncomingSpeed", "CurrentOutgoingSpeed")
                                                 : QString());
    ui.DataReceivedSentValueLabel->setText(connected ? TrafficPairText("TotalBytesReceived", "TotalBytesSent")
                                                     : QString());

    // Defaults for a technology without a row; the loop replaces both together. The numbers in the
    // table differ, so at most one row matches.
    QString title = OperatorText(&VltLocalizationManager::NetworkTab_DefaultTitleText);
    QString caption = GenericText(&LocalizationManager::InformationalWindow_NetworkTab_SignalEmptyText);
    for (TechnologyTitle const& row : TechnologyTitles)
    {
        if (row.technology == technology)
        {
            title = OperatorText(row.title);
            caption = GenericText(row.signalCaption);
        }
    }
    ui.TitleLabel->setText(title);
    ui.SignalLabel->setText(caption);

    // One of the three is enough to blank both values: technology 2 in state 4 with level 0 keeps
    // its title and caption but shows no figures.
    if (technology == 0 || !signalState || level == 0)
    {
        ui.SignalValueLabel->setText(QString());
        ui.NetworkNameValueLabel->setText(QString());
    }
    else
    {
        using L = LocalizationManager;
        // The parts are prepared ahead of the choice below, which uses at most two of them.
        QString const quality = SignalPart("SignalQuality", &L::InformationalWindow_NetworkTab_SignalQualityFormatText,
                                           &L::InformationalWindow_NetworkTab_InvalidSignalQualityFormatText);
        QString const strength =
            SignalPart("SignalStrength", &L::InformationalWindow_NetworkTab_SignalStrengthFormatText,
                       &L::InformationalWindow_NetworkTab_InvalidSignalStrengthFormatText);
        QString const reference =
            SignalPart("ReferenceSignalStrength", &L::InformationalWindow_NetworkTab_SignalStrengthFormatText,
                       &L::InformationalWindow_NetworkTab_InvalidSignalStrengthFormatText);
        // The two-argument arg() fills both places in one pass, so a percent sign in the first
        // text cannot be mistaken for the second placeholder.
        QString const pair = GenericText(&L::InformationalWindow_NetworkTab_SignalFormatText);
        QString value;
        // Technology 2 pairs the quality with the reference strength, technology 1 with the plain
        // strength. The others show the strength alone in a format of its own. A missing part does
        // not drop the pair: its place is taken by the invalid sign.
        if (technology == 2)
            value = pair.arg(quality, reference);
        else if (technology == 1)
            value = pair.arg(quality, strength);
        else
            value = SignalPart("SignalStrength", &L::InformationalWindow_NetworkTab_Signal3gFormatText,
                               &L::InformationalWindow_NetworkTab_InvalidSignal3gFormatText);
        ui.SignalValueLabel->setText(value);
        ui.NetworkNameValueLabel->setText(AppProperty<QString>("NetworkName"));
    }
    // Set in every main state, unlike the Wi-Fi address, which needs a connection.
    ui.IpAddressValueLabel->setText(AppProperty<QString>("IpAddress"));
}

void VltDetailedNetworkTabUnit::UpdateWifiStatistics()
{
    VltDetailedNetworkTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedNetworkTabClass& ui = tab->ui;
    int const state = AppProperty<int>("WifiState");
    bool const connected = state == 3;
    // State 1 has a signal to show but no connection: icon and signal strength appear, while
    // speeds, traffic, name and address stay empty.
    bool const signal = state == 1 || connected;
    ui.WifiTitleLabel->setText(OperatorText(&VltLocalizationManager::NetworkTab_WifiTitleText));
    ui.WifiConnectionIcon->show();
    // Without a signal the stored percentage is ignored and 0 is passed, which picks the level 0
    // picture.
    ui.WifiConnectionIcon->setPixmap(WifiLevelPixmap(signal ? AppProperty<int>("WifiSignalQualityPercent") : 0));
    ui.WifiMaxSessionSpeedValueLabel->setText(connected ? MaxSpeedText("WifiMaxOutgoingSpeed", "WifiMaxIncomingSpeed")
                                                        : QString());
    ui.WifiCurrentSpeedValueLabel->setText(
        connected ? CurrentSpeedText("WifiCurrentIncomingSpeed", "WifiCurrentOutgoingSpeed") : QString());
    ui.WifiDataReceivedSentValueLabel->setText(
        connected ? TrafficPairText("WifiTotalBytesReceived", "WifiTotalBytesSent") : QString());
    ui.WifiNetworkNameValueLabel->setText(connected ? AppProperty<QString>("WifiNetworkName") : QString());
    ui.WifiIpAddressValueLabel->setText(connected ? AppProperty<QString>("WifiIpAddress") : QString());
    // The signal texts come last so that this return skips nothing else. A label set further down
    // would keep its former text whenever there is no signal.
    if (!signal)
    {
        ui.WifiSignalLabel->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_SignalEmptyText));
        ui.WifiSignalValueLabel->setText(QString());
        return;
    }
    ui.WifiSignalLabel->setText(GenericText(&LocalizationManager::InformationalWindow_NetworkTab_SignalWifiText));
    // The Wi-Fi column may be written with the no-value mark; it shows as the main column's missing values do.
    bool const known = HasAppProperty("WifiSignalStrength") && AppProperty<int>("WifiSignalStrength") != NoWifiSignal;
    // A strength of -60 is put into the Wi-Fi format as it is; 127 or a missing property shows the
    // invalid sign.
    ui.WifiSignalValueLabel->setText(
        known ? GenericText(&LocalizationManager::InformationalWindow_NetworkTab_SignalWifiFormatText)
                    .arg(AppProperty<int>("WifiSignalStrength"))
              : GenericText(&LocalizationManager::InformationalWindow_NetworkTab_InvalidSignalStrengthFormatText)
                    .arg(LocalizationManager::GetInstance()->GetInvalidSignText()));
}

void VltDetailedNetworkTabUnit::UpdateEmptyStatistics()
{
    VltDetailedNetworkTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_DetailedNetworkTabClass& ui = tab->ui;
    QString const signalEmpty = GenericText(&LocalizationManager::InformationalWindow_NetworkTab_SignalEmptyText);
    ui.TitleLabel->setText(OperatorText(&VltLocalizationManager::NetworkTab_DefaultTitleText));
    ui.SignalLabel->setText(signalEmpty);
    ui.WifiSignalLabel->setText(signalEmpty);
    // Value labels of both columns are listed by hand, so a new one has to be added here or it
    // would keep its last figure when AppState leaves 3.
    for (GUI::Label* value :
         {ui.MaxSessionSpeedValueLabel, ui.CurrentSpeedValueLabel, ui.DataReceivedSentValueLabel, ui.SignalValueLabel,
          ui.NetworkNameValueLabel, ui.IpAddressValueLabel, ui.WifiMaxSessionSpeedValueLabel,
          ui.WifiCurrentSpeedValueLabel, ui.WifiDataReceivedSentValueLabel, ui.WifiSignalValueLabel,
          ui.WifiNetworkNameValueLabel, ui.WifiIpAddressValueLabel})
        value->setText(QString());
    // Hidden and not set to a level 0 picture; UpdateMainStatistics and UpdateWifiStatistics show
    // the icons again.
    ui.MainConnectionIcon->hide();
    ui.WifiConnectionIcon->hide();
}

QString VltDetailedNetworkTabUnit::FormatTraffic(long long bytes)
{
    using L = LocalizationManager;
    // The Tabs:: prefix is needed: inside this class the plain name finds this one-argument method
    // and hides the free function. The formats are matched to the fields by position, from
    // kilobytes up to exabytes, so a swapped pair would label the figures with the wrong unit.
    return Tabs::FormatTraffic(bytes, {GenericText(&L::InformationalWindow_NetworkTab_DataKilobytesFormatText),
                                       GenericText(&L::InformationalWindow_NetworkTab_DataMegabytesFormatText),
                                       GenericText(&L::InformationalWindow_NetworkTab_DataGigabytesFormatText),
                                       GenericText(&L::InformationalWindow_NetworkTab_DataTerabyteFormatText),
                                       GenericText(&L::InformationalWindow_NetworkTab_DataPetabyteFormatText),
                                       GenericText(&L::InformationalWindow_NetworkTab_DataExabyteFormatText)});
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
