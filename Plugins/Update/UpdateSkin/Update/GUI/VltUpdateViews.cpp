#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateViews.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/UpdateViewLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include <QCoreApplication>
#include <QProgressBar>

using Zorv::GUI::FormLayout::Make;
using namespace Zorv::Update::GUI::UpdateViewLayout;

namespace {

// Every view's designer texts: its window title and the label's placeholder.
void RetranslateView(QWidget* view, Zorv::GUI::Label* label, char const* context, char const* title)
{
    view->setWindowTitle(QCoreApplication::translate(context, title));
    label->setText(QCoreApplication::translate(context, "TextLabel"));
}

} // namespace

void Ui_UpdateFormInformationalViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "UpdateFormInformationalViewClass");
    OkButton = ViewButton(view, "OkButton", 381);
    // Wider to the left than the other views' buttons, same right edge: the
    // English "Close window" needs about 125 px at 18 px.
    OkButton->setGeometry(335, 314, 140, 37);
    Zorv::GUI::FormLayout::SetPlainFrame(OkButton);
    TextLabel = MessageLabel(view, 191);
    TextLabel->raise();
    OkButton->raise();
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

void Ui_UpdateFormInformationalViewClass::retranslateUi(QWidget* view)
{
    RetranslateView(view, TextLabel, "UpdateFormInformationalViewClass", "UpdateFormInformationalView");
}

void Ui_UpdateFormProgressViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "UpdateFormProgressViewClass");
    CancelButton = ViewButton(view, "CancelButton", 381);
    TextLabel = MessageLabel(view, 100);
    TextLabel->setWordWrap(false);
    TextLabel->setContextMenuPolicy(Qt::DefaultContextMenu);
    ProgressBar = Make<QProgressBar>(view, "ProgressBar", QRect(39, 237, 434, 24));
    ProgressBar->setValue(24);
    ProgressBar->setTextVisible(false);
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

void Ui_UpdateFormProgressViewClass::retranslateUi(QWidget* view)
{
    RetranslateView(view, TextLabel, "UpdateFormProgressViewClass", "UpdateFormProgressView");
}

void Ui_UpdateFormQuestionViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "UpdateFormQuestionViewClass");
    NoButton = ViewButton(view, "NoButton", 381);
    YesButton = ViewButton(view, "YesButton", 265);
    TextLabel = MessageLabel(view, 191);
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

void Ui_UpdateFormQuestionViewClass::retranslateUi(QWidget* view)
{
    RetranslateView(view, TextLabel, "UpdateFormQuestionViewClass", "UpdateFormQuestionView");
}

void Ui_UpdateFormFirmwareUpdatingViewClass::setupUi(QWidget* view)
{
    SetUpView(view, "UpdateFormFirmwareUpdatingViewClass");
    TextLabel = MessageLabel(view, 201);
    ProgressIcon = Make<Zorv::GUI::ProgressAnimationLabel>(view, "ProgressIcon", QRect(222, 322, 69, 21));
    ProgressIcon->setPixmap(QPixmap(QStringLiteral(":/Resources/Form_ProgressAnimation1.png")));
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

void Ui_UpdateFormFirmwareUpdatingViewClass::retranslateUi(QWidget* view)
{
    RetranslateView(view, TextLabel, "UpdateFormFirmwareUpdatingViewClass", "UpdateFormFirmwareUpdatingView");
    ProgressIcon->setText(QString());
}

namespace Zorv {
namespace Update {
namespace GUI {

VltUpdateFormInformationalView::VltUpdateFormInformationalView()
{
    ui.setupUi(this);
}

VltUpdateFormProgressView::VltUpdateFormProgressView()
{
    ui.setupUi(this);
}

VltUpdateFormQuestionView::VltUpdateFormQuestionView()
{
    ui.setupUi(this);
}

VltUpdateFormFirmwareUpdatingView::VltUpdateFormFirmwareUpdatingView()
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Update
} // namespace Zorv
