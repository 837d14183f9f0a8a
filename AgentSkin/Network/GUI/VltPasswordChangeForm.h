#pragma once

#include "Widgetry/GUI/DialogForm.h"

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI
} // namespace Zorv

class Ui_PasswordChangeFormClass
{
public:
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::Button* OkButton;
    Zorv::GUI::LineEdit* CurrentPasswordLineEdit;
    Zorv::GUI::LineEdit* NewPasswordLineEdit;
    Zorv::GUI::LineEdit* ConfirmNewPasswordLineEdit;
    Zorv::GUI::Label* CurrentPasswordLabel;
    Zorv::GUI::Label* NewPasswordLabel;
    Zorv::GUI::Label* ConfirmNewPasswordLabel;
    Zorv::GUI::Label* TitleBg;
    Zorv::GUI::Label* Title;
    Zorv::GUI::Button* CloseButton;
    Zorv::GUI::Button* CurrentPasswordErrorTooltip;
    Zorv::GUI::Button* ConfirmNewPasswordErrorTooltip;
    Zorv::GUI::Label* TriesCountLabel;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The dialog that changes the SIM's PIN; its unit gives it all behaviour.
class VltPasswordChangeForm : public Zorv::GUI::DialogForm
{
    Q_OBJECT

public:
    VltPasswordChangeForm(QWidget* parent, QString const& id);

    Ui_PasswordChangeFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
