#include "AgentSkin/Network/GUI/VltPasswordProtectionModeForm.h"

#include "AgentSkin/Network/GUI/NetworkFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

#include <QCoreApplication>

namespace NetworkFormLayout = Zorv::Network::GUI::NetworkFormLayout;
using namespace NetworkFormLayout;

void Ui_PasswordProtectionModeFormClass::setupUi(QDialog* dialog)
{
    SetUpDialog(dialog, "PasswordProtectionModeFormClass", 462, 247);
    PasswordLineEdit = CodeLineEdit(dialog, "PasswordLineEdit", QRect(25, 96, 412, 37));
    PasswordLabel = FieldLabel(dialog, "PasswordLabel", QRect(25, 71, 340, 24));
    CloseButton = NetworkFormLayout::CloseButton(dialog);
    OkButton = DialogButton(dialog, "OkButton", QRect(196, 185, 110, 37));
    CancelButton = DialogButton(dialog, "CancelButton", QRect(327, 185, 110, 37));
    TitleLabel = Title(dialog, "TitleLabel", false);
    TitleBg = Title(dialog, "TitleBg", true);
    ErrorTooltip = NetworkFormLayout::ErrorTooltip(dialog, "ErrorTooltip", QRect(365, 71, 71, 23));
    TriesCountLabel = FieldLabel(dialog, "TriesCountLabel", QRect(25, 147, 340, 24));

    for (QWidget* widget : std::initializer_list<QWidget*>{PasswordLineEdit, PasswordLabel, CloseButton, OkButton,
                                                            CancelButton, TitleBg, TitleLabel, ErrorTooltip,
                                                            TriesCountLabel})
        widget->raise();
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_PasswordProtectionModeFormClass::retranslateUi(QDialog* dialog)
{
    char const* const context = "PasswordProtectionModeFormClass";
    RetranslateFrame(dialog, context, TitleLabel, TitleBg, CloseButton);
    PasswordLabel->setText(QCoreApplication::translate(context, "Current PIN-code"));
    TriesCountLabel->setText(QCoreApplication::translate(context, "attempts remained: "));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltPasswordProtectionModeForm::VltPasswordProtectionModeForm(QWidget* parent, QString const& id)
    : DialogForm(parent, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv
