#pragma once

#include <QWidget>

class QProgressBar;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class ProgressAnimationLabel;
} // namespace GUI
} // namespace Zorv

class Ui_UpdateFormInformationalViewClass
{
public:
    Zorv::GUI::Button* OkButton;
    Zorv::GUI::Label* TextLabel;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_UpdateFormProgressViewClass
{
public:
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::Label* TextLabel;
    QProgressBar* ProgressBar;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_UpdateFormQuestionViewClass
{
public:
    Zorv::GUI::Button* NoButton;
    Zorv::GUI::Button* YesButton;
    Zorv::GUI::Label* TextLabel;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_UpdateFormFirmwareUpdatingViewClass
{
public:
    Zorv::GUI::Label* TextLabel;
    Zorv::GUI::ProgressAnimationLabel* ProgressIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace Update {
namespace GUI {

// A message and the OK button.
class VltUpdateFormInformationalView : public QWidget
{
    Q_OBJECT

public:
    VltUpdateFormInformationalView();

    Ui_UpdateFormInformationalViewClass ui;
};

// The download's percentage, its bar and Cancel.
class VltUpdateFormProgressView : public QWidget
{
    Q_OBJECT

public:
    VltUpdateFormProgressView();

    Ui_UpdateFormProgressViewClass ui;
};

// A question with Yes left of No.
class VltUpdateFormQuestionView : public QWidget
{
    Q_OBJECT

public:
    VltUpdateFormQuestionView();

    Ui_UpdateFormQuestionViewClass ui;
};

// A message and the animation strip while the firmware is installed.
class VltUpdateFormFirmwareUpdatingView : public QWidget
{
    Q_OBJECT

public:
    VltUpdateFormFirmwareUpdatingView();

    Ui_UpdateFormFirmwareUpdatingViewClass ui;
};

} // namespace GUI
} // namespace Update
} // namespace Zorv
