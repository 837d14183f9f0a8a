#pragma once

#include "Widgetry/GUI/DialogForm.h"

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI
} // namespace Zorv

class Ui_NetworkProfileFormClass
{
public:
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::Button* SaveButton;
    Zorv::GUI::Label* ProfileNameLabel;
    Zorv::GUI::LineEdit* ProfileNameLineEdit;
    Zorv::GUI::Label* ApnLabel;
    Zorv::GUI::LineEdit* ApmLineEdit;
    Zorv::GUI::Label* NumberLabel;
    Zorv::GUI::LineEdit* NumberLineEdit;
    Zorv::GUI::Label* LoginNameLabel;
    Zorv::GUI::LineEdit* LoginNameLineEdit;
    Zorv::GUI::Label* PasswordLabel;
    Zorv::GUI::LineEdit* PasswordLineEdit;
    Zorv::GUI::Button* CloseButton;
    Zorv::GUI::Label* Title;
    Zorv::GUI::Label* TitleBg;

    void setupUi(QWidget* dialog);
    void retranslateUi(QWidget* dialog);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The connection profile editor; its unit gives it all behaviour.
class VltNetworkProfileForm : public Zorv::GUI::DialogForm
{
    Q_OBJECT

public:
    VltNetworkProfileForm(QWidget* parent, QString const& id);

    Ui_NetworkProfileFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
