#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QHBoxLayout;
class QLabel;
class QSpacerItem;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

// The form of the Wi-Fi views with a title link, the Wi-Fi picture and a
// "Turn off" button; the views differ in the order they stack them.
class Ui_WifiLinkForm
{
public:
    QLabel* ConnectionIcon;
    QWidget* ButtonPlaceholder;
    QHBoxLayout* horizontalLayout;
    Zorv::GUI::Label* TitleButton;
    QSpacerItem* horizontalSpacer;
    Zorv::GUI::Button* WifiOffButton;
    // The connected view's "Network:" line; null in the others.
    Zorv::GUI::Label* TitleLabel = nullptr;

    enum Stacking
    {
        PictureUnderTitle,
        PictureOverTitle,
        ButtonFirst,
    };
    void setupUi(QWidget* view, char const* formName, Stacking stacking);
    void retranslateUi(QWidget* view);
};

class Ui_DetailedWifiConnectedViewClass : public Ui_WifiLinkForm
{
public:
    void setupUi(QWidget* view);
};

class Ui_DetailedWifiReadyToConnectViewClass : public Ui_WifiLinkForm
{
public:
    void setupUi(QWidget* view) { Ui_WifiLinkForm::setupUi(view, "DetailedWifiReadyToConnectViewClass", PictureOverTitle); }
};

class Ui_DetailedWifiNoNetworkViewClass : public Ui_WifiLinkForm
{
public:
    void setupUi(QWidget* view) { Ui_WifiLinkForm::setupUi(view, "DetailedWifiNoNetworkViewClass", ButtonFirst); }
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

class VltDetailedWifiConnectedView : public ViewWidget<Ui_DetailedWifiConnectedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiReadyToConnectView : public ViewWidget<Ui_DetailedWifiReadyToConnectViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiNoNetworkView : public ViewWidget<Ui_DetailedWifiNoNetworkViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
