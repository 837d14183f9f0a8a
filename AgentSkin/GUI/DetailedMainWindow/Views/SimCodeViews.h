#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI
} // namespace Zorv

// The PIN and the card unlock code forms: a masked entry, Enter, the tries
// line and an error tooltip beside the entry.
class Ui_CodeEntryForm
{
public:
    Zorv::GUI::LineEdit* PasswordLineEdit;
    Zorv::GUI::Label* InformationalLabel;
    Zorv::GUI::Button* EnterButton;
    Zorv::GUI::Label* AdditionalTextLabel;
    Zorv::GUI::Button* ErrorTooltip;

    void setupUi(QWidget* view, bool unlockCode);
    void retranslateUi(QWidget* view);

private:
    bool unlockCode_ = false;
};

class Ui_DetailedPasswordRequiredViewClass : public Ui_CodeEntryForm
{
public:
    void setupUi(QWidget* view) { Ui_CodeEntryForm::setupUi(view, false); }
};

class Ui_DetailedCardUnlockCodeRequiredViewClass : public Ui_CodeEntryForm
{
public:
    void setupUi(QWidget* view) { Ui_CodeEntryForm::setupUi(view, true); }
};

class Ui_DetailedPasswordResetRequiredViewClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Button* EnterButton;
    Zorv::GUI::Label* AdditionalTextLabel;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

class VltDetailedPasswordRequiredView : public ViewWidget<Ui_DetailedPasswordRequiredViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedCardUnlockCodeRequiredView : public ViewWidget<Ui_DetailedCardUnlockCodeRequiredViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedPasswordResetRequiredView : public ViewWidget<Ui_DetailedPasswordResetRequiredViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
