#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/WifiLinkViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"

#include <QColor>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// The Wi-Fi title: a link to the network settings or plain coloured text.
// The text may be a network's name, which any access point chooses: it is
// shown as typed, never read as markup, and one longer than the title's room
// is cut at its end with "…", whole in the title's tooltip.
QString WifiTitle(GUI::Label* title, QString const& text, QColor const& colour, bool hyperlinked,
                  bool blanksForUnderscores);

// A Wi-Fi view with a title link, the Wi-Fi picture and "Turn off".
class WifiLinkViewUnit : public ViewUnit
{
public:
    void Init() override;
    void updateLocalization() override;
    void NetworkNameHyperlinked_Changed();
    void WifiTurnOffSupported_Changed(QString const& propertyName, bool supported);
    void TitleButton_LinkActivated(QString const& link);
    void WifiOffButton_Clicked();

protected:
    struct Row
    {
        char const* titleAction;
        bool followsQuality;   // the picture follows "WifiSignalQualityPercent"
    };
    WifiLinkViewUnit(QString const& id, Row const& row);

    void InitWidget() override;
    // The widget's form, null (reported) when the widget is of another class.
    virtual Ui_WifiLinkForm* Form() = 0;
    virtual void ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked) = 0;
    void ShowQuality(int percent);

private:
    Row row_;
};

template <typename Widget>
class WifiLinkViewUnitOf : public WifiLinkViewUnit
{
public:
    using WifiLinkViewUnit::WifiLinkViewUnit;

protected:
    QWidget* CreateWidget() override { return new Widget(); }
    Ui_WifiLinkForm* Form() override
    {
        Widget* view = GetWidget<Widget>();
        return view != nullptr ? &view->ui : nullptr;
    }
};

// The Wi-Fi link is up: the network's name and the signal.
class VltWifiConnectedViewUnit
    : public WifiLinkViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedWifiConnectedView>
{
public:
    explicit VltWifiConnectedViewUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;
    // Makes the widget when there is none yet.
    void WifiSignalQualityPercent_Changed(QString const& propertyName, int percent);
    void WifiNetworkName_Changed();

protected:
    void ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked) override;
};

// The Wi-Fi adapter sees networks.
class VltWifiReadyToConnectViewUnit
    : public WifiLinkViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedWifiReadyToConnectView>
{
public:
    explicit VltWifiReadyToConnectViewUnit(QString const& id);

    void Init() override;
    void WifiSignalQualityPercent_Changed(QString const& propertyName, int percent);

protected:
    void ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked) override;
};

// The Wi-Fi adapter sees no network.
class VltWifiNoNetworkViewUnit
    : public WifiLinkViewUnitOf<GUI::DetailedMainWindow::Views::VltDetailedWifiNoNetworkView>
{
public:
    explicit VltWifiNoNetworkViewUnit(QString const& id);

protected:
    void ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked) override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
