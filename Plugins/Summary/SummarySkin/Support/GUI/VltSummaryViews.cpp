/*
 * Builds the three widgets that serve as the summary form's views: a message with a button, a
 * message with Cancel and an animation, and a message alone. Each constructor runs its setupUi,
 * which names and sizes the view, makes the controls through the shared layout helpers, adds the
 * view's own settings and connects slots by name last. The layouts supply no message text; it has
 * to be set afterwards.
 */
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryViews.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/SummaryViewLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include <QCoreApplication>

using Zorv::GUI::FormLayout::Make;
using namespace Zorv::Support::GUI::SummaryViewLayout;

namespace {

// The 50 is QFont::Normal on Qt's weight scale of 0 to 99.
QFont NormalWeight()
{
    QFont font;
    font.setFamily(QStringLiteral("MetaNormalLFC"));
    font.setWeight(50);
    font.setItalic(false);
    return font;
}

} // namespace

void Ui_SummaryInformationalViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "SummaryInformationalViewClass");
    InformationalLabel = MessageLabel(
        view, "InformationalLabel",
        "QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont-family:  \"MetaNormalLFC\";\n\tfont-size: 18px;\n}");
    InformationalLabel->setLineWidth(0);
    ShowSummaryButton = ViewButton(view, "ShowSummaryButton");
    // ViewButton has already set a style sheet with an 18 px font, and that keeps precedence over
    // this one.
    ShowSummaryButton->setFont(NormalWeight());
    Zorv::GUI::FormLayout::SetPlainFrame(ShowSummaryButton);
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

// Also empties the message, so a second run on a view in use drops its text until that is set
// again.
void Ui_SummaryInformationalViewClass::retranslateUi(QWidget* view)
{
    char const* const context = "SummaryInformationalViewClass";
    view->setWindowTitle(QCoreApplication::translate(context, "SummaryInformationalView"));
    InformationalLabel->setText(QString());
}

void Ui_SummaryProgressViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "SummaryProgressViewClass");
    ProgressTextLabel = MessageLabel(
        view, "ProgressTextLabel",
        "QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: 18px;\n}");
    CancelButton = ViewButton(view, "CancelButton");
    CancelButton->setFrameShape(QFrame::StyledPanel);
    CancelButton->setFrameShadow(QFrame::Raised);
    // Shares the bottom row with Cancel: it ends at x = 197 + 69 = 266, well before the button at
    // 331, and its middle, 231.5, is practically that of the 462 wide view.
    ProgressIcon = Make<Zorv::GUI::ProgressAnimationLabel>(view, "ProgressIcon", QRect(197, 252, 69, 21));
    // A still picture to begin with; setupUi starts no animation.
    ProgressIcon->setPixmap(QPixmap(QStringLiteral(":/Resources/Form_ProgressAnimation1.png")));
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

// Like the informational view's, this clears the message each time it runs.
void Ui_SummaryProgressViewClass::retranslateUi(QWidget* view)
{
    char const* const context = "SummaryProgressViewClass";
    view->setWindowTitle(QCoreApplication::translate(context, "SummaryProgressView"));
    ProgressTextLabel->setText(QString());
}

void Ui_SummaryResultViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "SummaryResultViewClass");
    InformationalLabel = MessageLabel(
        view, "InformationalLabel",
        "QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont-family: \"MetaNormalLFC\";\n\tfont: 18px;\n}");
    // Replaces the font from MessageLabel with one of the same family whose weight and slant are
    // set explicitly.
    InformationalLabel->setFont(NormalWeight());
    InformationalLabel->setLineWidth(0);
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

// Leaves the label alone, unlike the other two views, so a report code already shown survives
// another run.
void Ui_SummaryResultViewClass::retranslateUi(QWidget* view)
{
    view->setWindowTitle(QCoreApplication::translate("SummaryResultViewClass", "SummaryResultView"));
}

namespace Zorv {
namespace Support {
namespace GUI {

// The view starts without a parent; VltSummaryFormUnit::OnUnitActivating relies on that to tell
// whether it still has to place the view in the form.
VltSummaryInformationalView::VltSummaryInformationalView()
{
    ui.setupUi(this);
}

VltSummaryProgressView::VltSummaryProgressView()
{
    ui.setupUi(this);
}

VltSummaryResultView::VltSummaryResultView()
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Support
} // namespace Zorv
