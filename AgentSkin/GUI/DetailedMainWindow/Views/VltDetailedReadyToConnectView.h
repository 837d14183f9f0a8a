#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QLabel;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

class Ui_DetailedReadyToConnectViewClass
{
public:
    Zorv::GUI::Label* AdditionalTextLabel;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Button* ConnectButton;
    QLabel* ConnectionIcon;
    QLabel* ReadyIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// A network found: its name, the signal and the Connect button.
class VltDetailedReadyToConnectView : public ViewWidget<Ui_DetailedReadyToConnectViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
