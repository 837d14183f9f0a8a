#pragma once

#include "Widgetry/GUI/DialogForm.h"

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI
} // namespace Zorv

class Ui_PasswordProtectionModeFormClass
{
public:
    Zorv::GUI::LineEdit* PasswordLineEdit;
    Zorv::GUI::Label* PasswordLabel;
    Zorv::GUI::Button* CloseButton;
    Zorv::GUI::Button* OkButton;
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* TitleBg;
    Zorv::GUI::Button* ErrorTooltip;
    Zorv::GUI::Label* TriesCountLabel;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The dialog that switches the SIM's PIN request on or off; its unit gives it all behaviour.
class VltPasswordProtectionModeForm : public Zorv::GUI::DialogForm
{
    Q_OBJECT

public:
    VltPasswordProtectionModeForm(QWidget* parent, QString const& id);

    Ui_PasswordProtectionModeFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
