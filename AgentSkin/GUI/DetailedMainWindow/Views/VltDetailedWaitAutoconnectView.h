#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QLabel;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

class Ui_DetailedWaitAutoconnectViewClass
{
public:
    QLabel* ConnectionIcon;
    Zorv::GUI::Button* ConnectButton;
    Zorv::GUI::Label* AutoconnectTextLabel;
    QLabel* ReadyIcon;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* AdditionalTextLabel;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// A network found and the seconds left before the service connects by itself.
class VltDetailedWaitAutoconnectView : public ViewWidget<Ui_DetailedWaitAutoconnectViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
