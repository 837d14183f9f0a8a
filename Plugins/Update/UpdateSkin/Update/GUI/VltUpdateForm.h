#pragma once

#include "AgentFrame/AgentForm.h"

namespace Zorv {
namespace GUI {
class Label;
class SmartButton;
} // namespace GUI
} // namespace Zorv

class Ui_UpdateFormClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    QWidget* ViewPlaceholder;
    Zorv::GUI::SmartButton* CloseButton;
    Zorv::GUI::Label* Title;
    Zorv::GUI::Label* TitleBg;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Zorv {
namespace Update {
namespace GUI {

// The update window: a title bar, a heading and the placeholder that holds
// the current view, under the heading and the title bar.
class VltUpdateForm : public Zorv::GUI::AgentForm
{
    Q_OBJECT

public:
    explicit VltUpdateForm(QString const& id);

    Ui_UpdateFormClass ui;
};

} // namespace GUI
} // namespace Update
} // namespace Zorv
