/*
 * Declares the forms and widgets shown while a link changes state. Each view's constructor, in
 * ViewWidget, calls setupUi on its form; the six main link forms pass a Layout on to
 * Ui_ProgressForm, and the two Wi-Fi forms pass a name and a flag to Ui_WifiProgressForm. The
 * per-view form classes add no members, so a view differs from its neighbours only by those
 * arguments and by its class.
 */
#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewWidget.h"

#include <QRect>

class QLabel;

namespace Zorv {
namespace GUI {
class Label;
class ProgressAnimationLabel;
} // namespace GUI
} // namespace Zorv

// The form of the six views that show the main link passing between states:
// a text, the link picture and an animation over its lower right corner.
class Ui_ProgressForm
{
public:
    // The three pointers have no initial value, so nothing may read them before setupUi has run.
    Zorv::GUI::Label* AdditionalTextLabel;
    QLabel* ConnectionIcon;
    Zorv::GUI::ProgressAnimationLabel* ProgressIcon;

    // Where each form puts its text and animation.
    struct Layout
    {
        // VELANTA_PROGRESS_FORM fills this struct by position, so the field order must match its
        // argument lists: two swapped flags would still compile.
        char const* formName;
        QRect text;
        bool textOnTop;
        bool textUnderIcon;
        bool scanning;
    };
    void setupUi(QWidget* view, Layout const& layout);
    void retranslateUi(QWidget* view);
};

// The stem goes into both the class and the string: Connecting gives
// Ui_DetailedConnectingViewClass and the name "DetailedConnectingViewClass". The setupUi made here
// hides the base's, so the call inside must name the base.
#define VELANTA_PROGRESS_FORM(stem, ...)                                                                               \
    class Ui_Detailed##stem##ViewClass : public Ui_ProgressForm                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        void setupUi(QWidget* view) { Ui_ProgressForm::setupUi(view, {"Detailed" #stem "ViewClass", __VA_ARGS__}); }    \
    };

// The flags are textOnTop, textUnderIcon and scanning, in that order. TurningOff and TurningOn use
// the same rectangle as Connecting but clear textUnderIcon.
VELANTA_PROGRESS_FORM(Connecting, QRect(13, 32, 138, 80), false, true, false)
VELANTA_PROGRESS_FORM(ObtainingIp, QRect(13, 53, 138, 53), true, true, false)
VELANTA_PROGRESS_FORM(Disconnecting, QRect(13, 32, 138, 80), false, true, false)
VELANTA_PROGRESS_FORM(Scanning, QRect(13, 62, 138, 35), true, true, true)
VELANTA_PROGRESS_FORM(TurningOff, QRect(13, 32, 138, 80), false, false, false)
VELANTA_PROGRESS_FORM(TurningOn, QRect(13, 32, 138, 80), false, false, false)
#undef VELANTA_PROGRESS_FORM

// The Wi-Fi link's form: a text, the Wi-Fi picture and a small animation
// over the text.
class Ui_WifiProgressForm : public Ui_ProgressForm
{
public:
    // Hides the base's setupUi rather than overriding it: nothing here is virtual, so the form
    // type given to ViewWidget decides which one runs.
    void setupUi(QWidget* view, char const* formName, bool textOverPicture);
};

class Ui_DetailedWifiTurningOffViewClass : public Ui_WifiProgressForm
{
public:
    void setupUi(QWidget* view) { Ui_WifiProgressForm::setupUi(view, "DetailedWifiTurningOffViewClass", false); }
};

class Ui_DetailedWifiTurningOnViewClass : public Ui_WifiProgressForm
{
public:
    void setupUi(QWidget* view) { Ui_WifiProgressForm::setupUi(view, "DetailedWifiTurningOnViewClass", true); }
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// Q_OBJECT stands in each view because moc does not support class templates, so ViewWidget cannot
// carry it.
class VltDetailedConnectingView : public ViewWidget<Ui_DetailedConnectingViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedObtainingIpView : public ViewWidget<Ui_DetailedObtainingIpViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedDisconnectingView : public ViewWidget<Ui_DetailedDisconnectingViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedScanningView : public ViewWidget<Ui_DetailedScanningViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedTurningOffView : public ViewWidget<Ui_DetailedTurningOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedTurningOnView : public ViewWidget<Ui_DetailedTurningOnViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiTurningOffView : public ViewWidget<Ui_DetailedWifiTurningOffViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

class VltDetailedWifiTurningOnView : public ViewWidget<Ui_DetailedWifiTurningOnViewClass>
{
    Q_OBJECT
public:
    using ViewWidget::ViewWidget;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
