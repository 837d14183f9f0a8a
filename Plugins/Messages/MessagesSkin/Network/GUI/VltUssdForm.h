#pragma once

#include "AgentFrame/AgentForm.h"

class QLineEdit;
class QPlainTextEdit;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

class Ui_UssdFormClass
{
public:
    Zorv::GUI::SmartButton* MinimizeButton;
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::Label* TitleLabel;
    QLineEdit* RequestLineEdit;
    QPlainTextEdit* ChatPlainTextEdit;
    Zorv::GUI::Button* SendButton;
    Zorv::GUI::Label* RequestLabel;
    Zorv::GUI::Label* TitleLabelBg;
    Zorv::GUI::Label* ChatLabel;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The USSD dialogue window: a request line with its Send button above the
// dialogue so far. Return and Enter click Send while it is enabled and
// visible; every other key stops here.
class VltUssdForm : public Zorv::GUI::AgentForm
{
    Q_OBJECT

public:
    explicit VltUssdForm(QString const& name);

    Ui_UssdFormClass ui;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
