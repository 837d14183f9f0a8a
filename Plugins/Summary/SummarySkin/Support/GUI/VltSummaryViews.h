#pragma once

#include <QWidget>

namespace Zorv {
namespace GUI {
class Button;
class Label;
class ProgressAnimationLabel;
} // namespace GUI
} // namespace Zorv

class Ui_SummaryInformationalViewClass
{
public:
    Zorv::GUI::Label* InformationalLabel;
    Zorv::GUI::Button* ShowSummaryButton;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_SummaryProgressViewClass
{
public:
    Zorv::GUI::Label* ProgressTextLabel;
    Zorv::GUI::Button* CancelButton;
    Zorv::GUI::ProgressAnimationLabel* ProgressIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

class Ui_SummaryResultViewClass
{
public:
    Zorv::GUI::Label* InformationalLabel;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

namespace Zorv {
namespace Support {
namespace GUI {

// Why sending failed or stopped, and the button that opens the report.
class VltSummaryInformationalView : public QWidget
{
    Q_OBJECT

public:
    VltSummaryInformationalView();

    Ui_SummaryInformationalViewClass ui;
};

// What the report is doing, its animation and Cancel.
class VltSummaryProgressView : public QWidget
{
    Q_OBJECT

public:
    VltSummaryProgressView();

    Ui_SummaryProgressViewClass ui;
};

// The report code, or that sending succeeded.
class VltSummaryResultView : public QWidget
{
    Q_OBJECT

public:
    VltSummaryResultView();

    Ui_SummaryResultViewClass ui;
};

} // namespace GUI
} // namespace Support
} // namespace Zorv
