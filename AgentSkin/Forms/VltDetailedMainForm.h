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

// The detailed window's widgets, laid out as a designer class would.
class Ui_DetailedMainFormClass
{
public:
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::SmartButton* CompactModeButton;
    QWidget* TabsPlaceholder;
    QFrame* Footer;
    QWidget* Divider1;
    QWidget* Divider2;
    Zorv::GUI::Button* MessagesButton;
    QWidget* MessagesBarPlaceholder;
    Zorv::GUI::Button* FeedbackButton;
    QFrame* Header;
    Zorv::GUI::Button* Switch2g3gButton;
    QWidget* WifiViewPlaceholder;
    QWidget* filler_horiz;
    QWidget* ViewPlaceholder;
    Zorv::GUI::Button* SwitchWifiButton;
    QWidget* TabsHeaderPlaceholder;
    Zorv::GUI::Label* UrlLabel;
    QWidget* Divider;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* TitleLabelBg;
    Zorv::GUI::SmartButton* MinimizeButton;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
    // Widens the footer's buttons where their texts need it, each at least as
    // designed (a hidden feedback button as designed), and moves the dividers
    // and the message bar along.
    void fitFooter();
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {

// The detailed main window: a title line, a header with the view placeholders
// beside the tab header, the current tab's area and a footer with the messages
// and feedback buttons and the message bar. Its unit gives it all behaviour.
class VltDetailedMainForm : public AgentForm
{
    Q_OBJECT

public:
    explicit VltDetailedMainForm(QString const& name);

    Ui_DetailedMainFormClass ui;
};

} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
