#pragma once

#include "Widgetry/GUI/DialogForm.h"

class QFrame;
class QLabel;
class QListWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

class Ui_NetworkSelectionFormClass
{
public:
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::Button* SelectButton;
    Zorv::GUI::Label* NetworksLabel;
    Zorv::GUI::Button* ScanningButton;
    QListWidget* NetworksList;
    QFrame* ErrorPanel;
    Zorv::GUI::Label* ErrorLabel;
    QFrame* ProgressPanel;
    Zorv::GUI::Label* ProgressLabel;
    QLabel* ProgressIcon;
    Zorv::GUI::Label* Title;
    Zorv::GUI::Label* TitleBg;
    Zorv::GUI::Button* CloseButton;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Zorv {
namespace Network {
namespace GUI {

// The manual network selection dialog; its unit gives it all behaviour.
class VltNetworkSelectionForm : public Zorv::GUI::DialogForm
{
    Q_OBJECT

public:
    VltNetworkSelectionForm(QWidget* parent, QString const& id);

    Ui_NetworkSelectionFormClass ui;
};

} // namespace GUI
} // namespace Network
} // namespace Zorv
