#include "AgentSkin/Network/GUI/VltNetworkProfileForm.h"

#include "AgentSkin/Network/GUI/NetworkFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

#include <QCoreApplication>
#include <QDialog>

namespace NetworkFormLayout = Zorv::Network::GUI::NetworkFormLayout;
using namespace NetworkFormLayout;

void Ui_NetworkProfileFormClass::setupUi(QWidget* dialog)
{
    SetUpDialog(static_cast<QDialog*>(dialog), "NetworkProfileFormClass", 462, 536);
    CancelButton = DialogButton(dialog, "CancelButton", QRect(196, 474, 110, 37));
    SaveButton = DialogButton(dialog, "SaveButton", QRect(327, 474, 110, 37));
    ProfileNameLabel = FieldLabel(dialog, "ProfileNameLabel", QRect(26, 71, 408, 24));
    ProfileNameLineEdit = TextLineEdit(dialog, "ProfileNameLineEdit", QRect(25, 96, 412, 37));
    ApnLabel = FieldLabel(dialog, "ApnLabel", QRect(26, 150, 340, 24));
    ApmLineEdit = TextLineEdit(dialog, "ApmLineEdit", QRect(25, 175, 412, 37));
    NumberLabel = FieldLabel(dialog, "NumberLabel", QRect(26, 229, 340, 24));
    NumberLineEdit = TextLineEdit(dialog, "NumberLineEdit", QRect(25, 254, 412, 37));
    LoginNameLabel = FieldLabel(dialog, "LoginNameLabel", QRect(26, 308, 340, 24));
    LoginNameLineEdit = TextLineEdit(dialog, "LoginNameLineEdit", QRect(25, 333, 412, 37));
    PasswordLabel = FieldLabel(dialog, "PasswordLabel", QRect(26, 387, 340, 24));
    PasswordLineEdit = CodeLineEdit(dialog, "PasswordLineEdit", QRect(25, 412, 412, 37));
    CloseButton = NetworkFormLayout::CloseButton(dialog);
    Title = NetworkFormLayout::Title(dialog, "Title", false);
    TitleBg = NetworkFormLayout::Title(dialog, "TitleBg", true);
    Title->setGeometry(19, 8, 329, 34);
    TitleBg->setGeometry(19, 9, 329, 36);
    for (Zorv::GUI::Label* label : {ProfileNameLabel, ApnLabel, NumberLabel, LoginNameLabel, PasswordLabel})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (QWidget* widget : std::initializer_list<QWidget*>{
             CancelButton, SaveButton, ProfileNameLabel, ProfileNameLineEdit, ApnLabel, ApmLineEdit, NumberLabel,
             NumberLineEdit, LoginNameLabel, LoginNameLineEdit, PasswordLabel, PasswordLineEdit, CloseButton, TitleBg,
             Title})
        widget->raise();
    QWidget::setTabOrder(ProfileNameLineEdit, ApmLineEdit);
    QWidget::setTabOrder(ApmLineEdit, NumberLineEdit);
    QWidget::setTabOrder(NumberLineEdit, LoginNameLineEdit);
    QWidget::setTabOrder(LoginNameLineEdit, PasswordLineEdit);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_NetworkProfileFormClass::retranslateUi(QWidget* dialog)
{
    char const* const context = "NetworkProfileFormClass";
    RetranslateFrame(static_cast<QDialog*>(dialog), context, Title, TitleBg, CloseButton);
    ProfileNameLabel->setText(QCoreApplication::translate(context, "Profile name:"));
    ApnLabel->setText(QCoreApplication::translate(context, "APN:"));
    NumberLabel->setText(QCoreApplication::translate(context, "Access number:"));
    LoginNameLabel->setText(QCoreApplication::translate(context, "User name:"));
    PasswordLabel->setText(QCoreApplication::translate(context, "Password:"));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltNetworkProfileForm::VltNetworkProfileForm(QWidget* parent, QString const& id) : DialogForm(parent, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv
