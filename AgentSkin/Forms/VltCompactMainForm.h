#pragma once

#include "AgentFrame/AgentForm.h"

class QFrame;
class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

// The compact window's widgets, laid out as a designer class would.
class Ui_CompactMainFormClass
{
public:
    QWidget* ViewPlaceholder;
    Zorv::GUI::Label* UrlLabel;
    QWidget* WifiViewPlaceholder;
    Zorv::GUI::Button* Switch2g3gButton;
    Zorv::GUI::Button* SwitchWifiButton;
    QWidget* filler_horiz;
    QFrame* Footer;
    QFrame* FooterDivider;
    Zorv::GUI::Button* SettingsButton;
    Zorv::GUI::Button* TamvoButton;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* TitleLabelBg;
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::SmartButton* DetailedModeButton;
    Zorv::GUI::SmartButton* MinimizeButton;
    QWidget* ContentBackground;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace GUI {
namespace CompactMainWindow {

// The compact main window: a title line, one view placeholder per view group,
// the two mode-switch buttons and a footer. Its unit gives it all behaviour.
class VltCompactMainForm : public AgentForm
{
    Q_OBJECT

public:
    explicit VltCompactMainForm(QString const& name);

    Ui_CompactMainFormClass ui;
};

} // namespace CompactMainWindow
} // namespace GUI
} // namespace Zorv
