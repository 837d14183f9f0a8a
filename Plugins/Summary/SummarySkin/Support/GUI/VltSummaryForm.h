#pragma once

#include "AgentFrame/AgentForm.h"

namespace Zorv {
namespace GUI {
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

class Ui_SummaryFormClass
{
public:
    QWidget* ViewPlaceholder;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::Label* Title;
    Zorv::GUI::Label* TitleBg;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace Support {
namespace GUI {

// The summary window: a title bar, a heading and the placeholder that holds
// the current view.
class VltSummaryForm : public Zorv::GUI::AgentForm
{
    Q_OBJECT

public:
    explicit VltSummaryForm(QString const& id);

    Ui_SummaryFormClass ui;
};

} // namespace GUI
} // namespace Support
} // namespace Zorv
