/*
 * Builds the summary window at fixed positions: a title drawn by two labels, a close button, a
 * heading and an area for the current view. The constructor runs setupUi, which creates the
 * controls, stacks them, fills in placeholder texts through retranslateUi and connects slots by
 * name last.
 */
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryForm.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/SummaryViewLayout.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QVariant>

using Zorv::GUI::FormLayout::Make;
namespace FormLayout = Zorv::GUI::FormLayout;

void Ui_SummaryFormClass::setupUi(QWidget* form)
{
    Zorv::Support::GUI::SummaryViewLayout::SetUpView(form, "SummaryFormClass");
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new QSizePolicy starts without the height-for-width flag, so the form's present flag is
    // carried over before the policy is replaced.
    policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(policy);
    // Covers the whole 462 by 310 form, so it has to stay at the bottom of the stack, or a view in
    // it would hide the title and the close button.
    ViewPlaceholder = Make<QWidget>(form, "ViewPlaceholder", QRect(0, 0, 462, 310));
    ViewPlaceholder->setFont(QFont());
    TitleLabel = Make<Zorv::GUI::Label>(form, "TitleLabel", QRect(37, 77, 389, 30));
    TitleLabel->setStyleSheet(QStringLiteral("QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont: 24px \"MetaNormalLFC\";\n}"));
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CloseButton = FormLayout::CloseTitleButton(form, 421);
    Title = FormLayout::Title(form, "Title", QRect(19, 8, 385, 34), "rgb(86,86, 86)");
    // Starts one pixel below Title, at y 9 against 8, so that the white copy shows past the grey
    // letters.
    TitleBg = FormLayout::Title(form, "TitleBg", QRect(19, 9, 385, 36), "rgb(255,255,255)");
    // Bottom to top; the grey title lies over its white shadow.
    for (QWidget* widget : {ViewPlaceholder, static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(TitleBg),
                            static_cast<QWidget*>(Title), static_cast<QWidget*>(TitleLabel)})
        widget->raise();
    // Needs the controls above, since it writes through their pointers.
    retranslateUi(form);
    // Qt matches slot names to the object names of children, so this must follow the creation of
    // the controls.
    QMetaObject::connectSlotsByName(form);
}

// Placeholders: the unit puts the current language's texts on before showing.
void Ui_SummaryFormClass::retranslateUi(QWidget* form)
{
    char const* const context = "SummaryFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "SummaryForm"));
    TitleLabel->setText(QCoreApplication::translate(context, "Diagnostic Summary"));
    CloseButton->setProperty("text", QVariant(QString()));
    Title->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
    TitleBg->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
}

namespace Zorv {
namespace Support {
namespace GUI {

VltSummaryForm::VltSummaryForm(QString const& id) : AgentForm(nullptr, id, QString())
{
    // The pointers in ui are unset until this call returns; nothing may use them earlier.
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Support
} // namespace Zorv
