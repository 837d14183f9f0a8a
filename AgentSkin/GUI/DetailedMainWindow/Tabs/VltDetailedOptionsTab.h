#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/DesignerTab.h"

namespace Zorv {
namespace GUI {
class Button;
} // namespace GUI
} // namespace Zorv

// The Options tab's widgets, laid out as a designer class would: a header of
// two sub-tab buttons over the area that receives the chosen sub-tab.
class Ui_VltDetailedOptionsTabClass
{
public:
    QFrame* TabHeaderPlaceholder;
    Zorv::GUI::Button* NetworkTabButton;
    Zorv::GUI::Button* StatisticsTabButton;
    QWidget* OptionsTabsPlaceholder;

    void setupUi(QFrame* tab);
    void retranslateUi(QFrame* tab);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

class VltDetailedOptionsTab : public DesignerTab<Ui_VltDetailedOptionsTabClass>
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedOptionsTab(QWidget* parent = nullptr);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
