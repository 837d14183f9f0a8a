#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateForm.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/UpdateViewLayout.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QVariant>

using Zorv::GUI::FormLayout::Make;
namespace FormLayout = Zorv::GUI::FormLayout;

void Ui_UpdateFormClass::setupUi(QWidget* form)
{
    Zorv::Update::GUI::UpdateViewLayout::SetUpView(form, "UpdateFormClass");
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(policy);
    TitleLabel = Make<Zorv::GUI::Label>(form, "TitleLabel", QRect(37, 77, 465, 37));
    TitleLabel->setStyleSheet(QStringLiteral("QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont: 24px \"MetaNormalLFC\";\n}"));
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ViewPlaceholder = Make<QWidget>(form, "ViewPlaceholder", QRect(0, 0, 512, 380));
    CloseButton = FormLayout::CloseTitleButton(form, 471);
    Title = FormLayout::Title(form, "Title", QRect(19, 8, 435, 34), "rgb(86,86, 86)");
    TitleBg = FormLayout::Title(form, "TitleBg", QRect(19, 9, 435, 36), "rgb(255,255,255)");
    // Bottom to top: any view lies under the heading and the title bar, and
    // the grey title over its white shadow.
    for (QWidget* widget : {ViewPlaceholder, static_cast<QWidget*>(TitleLabel), static_cast<QWidget*>(CloseButton),
                            static_cast<QWidget*>(TitleBg), static_cast<QWidget*>(Title)})
        widget->raise();
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Placeholders: the unit puts the current language's texts on before showing.
void Ui_UpdateFormClass::retranslateUi(QWidget* form)
{
    char const* const context = "UpdateFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "UpdateForm"));
    TitleLabel->setText(QCoreApplication::translate(context, "Firmware update"));
    CloseButton->setProperty("text", QVariant(QString()));
    Title->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
    TitleBg->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
}

namespace Zorv {
namespace Update {
namespace GUI {

VltUpdateForm::VltUpdateForm(QString const& id) : AgentForm(nullptr, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Update
} // namespace Zorv
