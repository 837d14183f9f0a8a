#pragma once

#include "Widgetry/GUI/DialogForm.h"

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI
} // namespace Zorv

class Ui_PasswordResetFormClass
{
public:
    Zorv::GUI::LineEdit* PukPasswordLineEdit;
    Zorv::GUI::LineEdit* PinPasswordLineEdit;
    Zorv::GUI::Label* PukPasswordLabel;
    Zorv::GUI::Label* PinPasswordLabel;
    Zorv::GUI::Button* CloseButton;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* TitleBg;
    Zorv::GUI::Button* OkButton;
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::LineEdit* ConfirmPinPasswordLineEdit;
    Zorv::GUI::Label* ConfirmPinPasswordLabel;
    Zorv::GUI::Button* PukPasswordErrorTooltip;
    Zorv::GUI::Button* ConfirmPinPasswordErrorTooltip;
    Zorv::GUI::Label* TriesCountLabel;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The dialog that unblocks the SIM with its PUK; its unit gives it all behaviour.
class VltPasswordResetForm : public Zorv::GUI::DialogForm
{
    Q_OBJECT

public:
    VltPasswordResetForm(QWidget* parent, QString const& id);

    Ui_PasswordResetFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
