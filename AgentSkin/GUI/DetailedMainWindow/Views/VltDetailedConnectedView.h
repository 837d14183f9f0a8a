#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QLabel;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

class Ui_DetailedConnectedViewClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    QLabel* ConnectionIcon;
    Zorv::GUI::Label* InformationalLabel;
    Zorv::GUI::Button* DisconnectButton;
    QLabel* ConnectionModeLabel;
    QLabel* ConnectionModeRoamingLabel;
    Zorv::GUI::Label* BalanceValueLabel;
    QLabel* BalanceIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// Connected: the network, the signal, the speed, the technology, the balance
// and the Disconnect button.
class VltDetailedConnectedView : public ViewWidget<Ui_DetailedConnectedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
