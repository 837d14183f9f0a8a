#pragma once

#include "AgentFrame/AgentForm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

class Ui_NewSmsFormClass
{
public:
    Zorv::GUI::SmartButton* MinimizeButton;
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::Label* TitleLabel;
    QLineEdit* PhoneNumberEdit;
    QPlainTextEdit* MessageTextEdit;
    Zorv::GUI::Button* SendButton;
    QCheckBox* DeliveryReportStatusCheckBox;
    Zorv::GUI::Label* PhoneNumberLabel;
    Zorv::GUI::Label* MessageTextLabel;
    Zorv::GUI::Label* TitleLabelBg;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The window in which the user writes an SMS; its unit and wrapper give it
// all behaviour. Made with the unit's path and its item key.
class VltNewSmsForm : public Zorv::GUI::AgentForm
{
    Q_OBJECT

public:
    VltNewSmsForm(QString const& unitPath, QString const& key);

    Ui_NewSmsFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
