#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace Zorv {
namespace Statistics {

// How one user works with the agent; each field is named by its variant-map key.
class AgentRawStatistics
{
public:
    QString UserInstallationId;
    QString CurrentLanguage;
    int OpenCount_MainWindowFromShortcut;
    int OpenCount_MainWindowFromTrayIcon;
    int ButtonClicks_MainWindow_DeviceOff;
    int ButtonClicks_MainWindow_DeviceOn;
    int ButtonClicks_MainWindow_WifiOff;
    int ButtonClicks_MainWindow_WifiOn;
    int ButtonClicks_MainWindow_Scan;
    int ButtonClicks_MainWindow_ConnectFromReadyToConnect;
    int ButtonClicks_MainWindow_ConnectFromAutoconnect;
    int ButtonClicks_MainWindow_StartService;
    int ButtonClicks_MainWindow_Activation;
    int ButtonClicks_MainWindow_SelfCare;
    int ButtonClicks_MainWindow_Settings;
    int MenuItemClicks_MainMenu_Open;
    int MenuItemClicks_MainMenu_Settings;
    int MenuItemClicks_MainMenu_SelfCare;
    int MenuItemClicks_MainMenu_WimaxOff;
    int MenuItemClicks_MainMenu_WimaxOn;
    int MenuItemClicks_MainMenu_WifiOn;
    int MenuItemClicks_MainMenu_WifiWimaxOff;
    int MenuItemClicks_MainMenu_Exit;
    int ButtonClicks_UpdateWindow_CheckForUpdates_Accept;
    int ButtonClicks_UpdateWindow_CheckForUpdates_Reject;
    int ButtonClicks_UpdateWindow_Downloading_Cancel;
    // Milliseconds.
    unsigned int OpenTicks_MainWindow;
    unsigned int OpenTicks_NetworkTab;
    unsigned int OpenTicks_SettingsTab;
    unsigned int OpenTicks_AboutTab;
    int SumSecondsBeforeClick_ConnectFromAutoconnect;

    AgentRawStatistics() { Init(QString(), QString()); }

    void Init(QString const& userInstallationId, QString const& currentLanguage);
    // Takes other's texts and adds its counters (wrapping modulo 2^32).
    void Increase(AgentRawStatistics const& other);
    // Subtracts other's counters; the texts stay.
    void Decrease(AgentRawStatistics const& other);

    QMap<QString, QVariant> ToVariantMap() const;
    // Absent keys and values that do not convert give 0 or the empty text.
    static AgentRawStatistics FromVariantMap(QMap<QString, QVariant> const& map);

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     AgentRawStatistics const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       AgentRawStatistics& value);

    bool operator==(AgentRawStatistics const& other) const;
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, AgentRawStatistics const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, AgentRawStatistics& value);
// The keyed collection of the service statistics; a later duplicate key wins.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message,
                                           QMap<QString, AgentRawStatistics>& values);

} // namespace Statistics
} // namespace Zorv
