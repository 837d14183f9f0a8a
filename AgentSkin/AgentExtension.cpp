// The skin's part of the agent start. The web engine comes first: the skin's
// units may make web views as they are attached.
#include "AgentSkin/AgentSkinExports.h"
#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/VltDetailedMainFormUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedAboutTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedOptionsTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedSettingsTabUnit.h"
#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewTable.h"
#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"
#include "AgentSkin/GuiUnits/VltNewsFormUnit.h"
#include "AgentSkin/GuiUnits/VltTellivoxFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkProfileFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkSelectionFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordChangeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordProtectionModeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordResetFormUnit.h"
#include "AgentSkin/Support/GuiUnits/VltFeedbackFormUnit.h"
#include "Basis/System/Delegate.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"

#include <QWebSettings>

void InitializeAgentExtension(QString const& storageFolder, bool developerExtras)
{
    using Zorv::GuiUnits::GuiScriptableUnit;
    // Offline storage, application cache and local storage under the agent's per-user folder.
    QWebSettings::enablePersistentStorage(storageFolder);
    if (developerExtras)
        QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);

    Zorv::System::Delegate<void()> const initializeWebViews(
        &GuiScriptableUnit::InitializeNonLazyWidgets<QWebView, QGraphicsWebView>);
    Zorv::GuiUnits::GuiUnitsTree::Root()["App.Events.Initialized"].AddChildUnit(
        new Zorv::GuiUnits::GuiActionUnit("AgentExtension", initializeWebViews));

    // Attaching runs each unit's Init, in this order.
    auto attach = [](Zorv::GuiUnits::GuiUnitBase* unit) { Zorv::GuiUnits::GuiUnitsTree::Root()["App"].AddChildUnit(unit); };
    attach(new Zorv::GuiUnits::VltGuiTrayIconUnit("SystemTray"));
    attach(new Zorv::Network::GuiUnits::VltNetworkProfileFormUnit("NetworkProfileForm"));
    attach(new Zorv::Network::GuiUnits::VltNetworkSelectionFormUnit("NetworkSelectionForm"));
    attach(new Zorv::Support::GuiUnits::VltFeedbackFormUnit("FeedbackForm"));
    attach(new Zorv::Network::GuiUnits::VltPasswordProtectionModeFormUnit("PasswordProtectionModeForm"));
    attach(new Zorv::Network::GuiUnits::VltPasswordResetFormUnit("PasswordResetForm"));
    attach(new Zorv::Network::GuiUnits::VltPasswordChangeFormUnit("PasswordChangeForm"));
    attach(new Zorv::GuiUnits::VltNewsFormUnit("NewsForm"));
    attach(new Zorv::GuiUnits::VltTellivoxFormUnit("TellivoxForm"));
    attach(new Zorv::GuiUnits::DetailedMainWindow::VltDetailedMainFormUnit("DetailedForm"));
    Zorv::GuiUnits::MainWindow::Views::AttachConnectionViews("App.DetailedForm", true);
    attach(new Zorv::GuiUnits::CompactMainWindow::VltCompactMainFormUnit("CompactForm"));
    Zorv::GuiUnits::MainWindow::Views::AttachConnectionViews("App.CompactForm", false);
    Zorv::GuiUnits::GuiUnitsTreeNode& tabs = Zorv::GuiUnits::GuiUnitsTree::Root()["App.DetailedForm.Tabs"];
    tabs.AddChildUnit(new Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedOptionsTabUnit("OptionsTab"));
    tabs.AddChildUnit(new Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedSettingsTabUnit("SettingsTab"));
    tabs.AddChildUnit(new Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedAboutTabUnit("AboutTab"));
}
