#pragma once

#include "AgentFrame/AgentForm.h"

class QLineEdit;
class QPlainTextEdit;

namespace Zorv {
namespace GUI {
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

class Ui_OpenSmsFormClass
{
public:
    QPlainTextEdit* MessageTextEdit;
    Zorv::GUI::SmartButton* MinimizeButton;
    Zorv::GUI::SmartButton* CloseButton;
    QLineEdit* PhoneNumberEdit;
    Zorv::GUI::Label* MessageTimeLabel;
    Zorv::GUI::Label* OutgoingMessagePhoneNumberLabel;
    Zorv::GUI::Label* IncomingMessagePhoneNumberLabel;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* TitleLabelBg;
    Zorv::GUI::Label* MessageTextLabel;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The read-only window that shows one SMS; its unit and wrapper give it all
// behaviour. Made with the unit's path and its item key.
class VltOpenSmsForm : public Zorv::GUI::AgentForm
{
    Q_OBJECT

public:
    VltOpenSmsForm(QString const& unitPath, QString const& key);

    Ui_OpenSmsFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
