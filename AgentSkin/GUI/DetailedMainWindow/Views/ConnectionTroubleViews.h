#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QLabel;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

class Ui_DetailedNoNetworkViewClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Button* RefreshButton;
    QLabel* ConnectionIcon;
    QLabel* WarningIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_DetailedConnectionFailViewClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    QLabel* ConnectionIcon;
    QLabel* ErrorIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// No network found: a title, the level-0 picture and a Refresh button.
class VltDetailedNoNetworkView : public ViewWidget<Ui_DetailedNoNetworkViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

// The last attempt to connect failed: a title and the signal picture.
class VltDetailedConnectionFailView : public ViewWidget<Ui_DetailedConnectionFailViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
