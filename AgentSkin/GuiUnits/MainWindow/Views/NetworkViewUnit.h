#pragma once

#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"
#include "Basis/Network/LinkEnums.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A view that names the main link's network in "TitleLabel" and shows its
// signal in "ConnectionIcon", following both App properties.
template <typename Widget>
class NetworkViewUnit : public TypedViewUnit<Widget>
{
public:
    using TypedViewUnit<Widget>::TypedViewUnit;

    void Init() override
    {
        ViewUnit::Init();
        using Unit = NetworkViewUnit<Widget>;
        ViewDressing::Subscribe(this, "SignalLevel", System::Delegate<void(QString const&, Network::SIGNAL_LEVEL)>(
                                                         this, &Unit::SignalLevel_Changed));
        ViewDressing::Subscribe(this, "NetworkName",
                                System::Delegate<void(QString const&, QString const&)>(this, &Unit::NetworkName_Changed));
    }

    void SignalLevel_Changed(QString const&, Network::SIGNAL_LEVEL level)
    {
        if (this->IsWidgetCreated())
            this->View()->ui.ConnectionIcon->setPixmap(
                Localization::ResourceManager::GetInstance()->ConnectionPixmap(level));
    }

    void NetworkName_Changed(QString const&, QString const& networkName)
    {
        if (this->IsWidgetCreated())
            this->View()->ui.TitleLabel->setText(networkName);
    }

protected:
    // The name comes from the network: shown as typed, never as markup, and a
    // long one cut at its end, whole in its tooltip.
    void ShowNetwork()
    {
        auto& ui = this->View()->ui;
        ui.TitleLabel->setTextFormat(Qt::PlainText);
        ui.TitleLabel->setEliding(true);
        ViewDressing::TitleShadow(ui.TitleLabel);
        SignalLevel_Changed(QString(),
                            static_cast<Network::SIGNAL_LEVEL>(ViewDressing::AppProperty("SignalLevel").toInt()));
    }
    void ReadNetworkName() { NetworkName_Changed(QString(), ViewDressing::AppProperty("NetworkName").toString()); }
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
