#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

class QLabel;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

// The forms of the views that only tell a state: a text, maybe a picture and
// at most one button. Views that share a form differ only by their names.

// One text line across the view.
class Ui_LoneTextForm
{
public:
    Zorv::GUI::Label* Text;

    void setupUi(QWidget* view, char const* formName, char const* labelName, bool wordWrap);
    void retranslateUi(QWidget* view);
};

// A text line over one button.
class Ui_TextButtonForm
{
public:
    Zorv::GUI::Button* Button;
    Zorv::GUI::Label* AdditionalTextLabel;

    void setupUi(QWidget* view, char const* formName, char const* buttonName);
    void retranslateUi(QWidget* view);
};

class Ui_DetailedInitViewClass : public Ui_LoneTextForm
{
public:
    void setupUi(QWidget* view) { Ui_LoneTextForm::setupUi(view, "DetailedInitViewClass", "AdditionalTextLabel", false); }
};

class Ui_DetailedApplicationCorruptedViewClass : public Ui_LoneTextForm
{
public:
    void setupUi(QWidget* view)
    {
        Ui_LoneTextForm::setupUi(view, "DetailedApplicationCorruptedViewClass", "AdditionalTextLabel", true);
    }
};

class Ui_DetailedHardwareOffViewClass : public Ui_LoneTextForm
{
public:
    void setupUi(QWidget* view) { Ui_LoneTextForm::setupUi(view, "DetailedHardwareOffViewClass", "TitleLabel", false); }
};

class Ui_DetailedWifiHardwareOffViewClass : public Ui_LoneTextForm
{
public:
    void setupUi(QWidget* view)
    {
        Ui_LoneTextForm::setupUi(view, "DetailedWifiHardwareOffViewClass", "TitleLabel", false);
    }
};

class Ui_DetailedServiceStoppedViewClass : public Ui_TextButtonForm
{
public:
    void setupUi(QWidget* view) { Ui_TextButtonForm::setupUi(view, "DetailedServiceStoppedViewClass", "StartButton"); }
};

class Ui_DetailedPermissionDeniedViewClass : public Ui_TextButtonForm
{
public:
    void setupUi(QWidget* view)
    {
        Ui_TextButtonForm::setupUi(view, "DetailedPermissionDeniedViewClass", "RefreshButton");
    }
};

class Ui_DetailedDeviceAbsentViewClass
{
public:
    Zorv::GUI::Label* AdditionalTextLabel;
    QLabel* DeviceIcon;
    QLabel* ErrorIcon;

    void setupUi(QWidget* view);
    void retranslateUi(QWidget* view);
};

// The SIM card picture beside the text, with an error badge when asked for.
class Ui_SimCardForm
{
public:
    Zorv::GUI::Label* TitleLabel;
    QLabel* SimCardLabel;
    QLabel* ErrorIcon = nullptr;

    void setupUi(QWidget* view, char const* formName, bool errorBadge);
    void retranslateUi(QWidget* view);
};

class Ui_DetailedSimAbsentViewClass : public Ui_SimCardForm
{
public:
    void setupUi(QWidget* view) { Ui_SimCardForm::setupUi(view, "DetailedSimAbsentViewClass", false); }
};

class Ui_DetailedSimNotSupportedViewClass : public Ui_SimCardForm
{
public:
    void setupUi(QWidget* view) { Ui_SimCardForm::setupUi(view, "DetailedSimNotSupportedViewClass", true); }
};

// A link picture with a text and an "on" button.
class Ui_SwitchedOffForm
{
public:
    Zorv::GUI::Label* AdditionalTextLabel;
    QLabel* ConnectionIcon;
    Zorv::GUI::Button* Button;

    void setupUi(QWidget* view, bool wifi);
    void retranslateUi(QWidget* view);
};

class Ui_DetailedSoftwareOffViewClass : public Ui_SwitchedOffForm
{
public:
    void setupUi(QWidget* view) { Ui_SwitchedOffForm::setupUi(view, false); }
};

class Ui_DetailedWifiSoftwareOffViewClass : public Ui_SwitchedOffForm
{
public:
    void setupUi(QWidget* view) { Ui_SwitchedOffForm::setupUi(view, true); }
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

class VltDetailedInitView : public ViewWidget<Ui_DetailedInitViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedApplicationCorruptedView : public ViewWidget<Ui_DetailedApplicationCorruptedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedHardwareOffView : public ViewWidget<Ui_DetailedHardwareOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiHardwareOffView : public ViewWidget<Ui_DetailedWifiHardwareOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedServiceStoppedView : public ViewWidget<Ui_DetailedServiceStoppedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedPermissionDeniedView : public ViewWidget<Ui_DetailedPermissionDeniedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedDeviceAbsentView : public ViewWidget<Ui_DetailedDeviceAbsentViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedSimAbsentView : public ViewWidget<Ui_DetailedSimAbsentViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedSimNotSupportedView : public ViewWidget<Ui_DetailedSimNotSupportedViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedSoftwareOffView : public ViewWidget<Ui_DetailedSoftwareOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiSoftwareOffView : public ViewWidget<Ui_DetailedWifiSoftwareOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
