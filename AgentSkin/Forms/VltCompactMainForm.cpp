#include "AgentSkin/Forms/VltCompactMainForm.h"

#include "AgentSkin/Forms/FormLayout.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QVariant>

using namespace Zorv::GUI::FormLayout;

namespace {

Zorv::GUI::Button* CompactFooterButton(QWidget* footer, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(footer, name, geometry);
    button->setStyleSheet(QStringLiteral(
        "Zorv--GUI--Button #TextLabel\n{\n\tfont-family: MetaBoldLFC;\n\tfont-size: 16px;\n\tborder:none;\n}\n"));
    SetPlainFrame(button);
    return button;
}

} // namespace

void Ui_CompactMainFormClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CompactMainFormClass"));
    form->resize(423, 298);
    SetFixedPolicy(form);

    ViewPlaceholder = Make<QWidget>(form, "ViewPlaceholder", QRect(59, 104, 303, 130));
    ViewPlaceholder->setFont(QFont());
    UrlLabel = Make<Zorv::GUI::Label>(form, "UrlLabel", QRect(24, 63, 152, 33));
    UrlLabel->setFont(QFont());
    UrlLabel->setContextMenuPolicy(Qt::NoContextMenu);
    WifiViewPlaceholder = Make<QWidget>(form, "WifiViewPlaceholder", QRect(59, 104, 303, 130));
    WifiViewPlaceholder->setFont(QFont());
    Switch2g3gButton = SwitchButton(form, "Switch2g3gButton", QRect(383, 44, 35, 104));
    SwitchWifiButton = SwitchButton(form, "SwitchWifiButton", QRect(383, 149, 35, 103));
    filler_horiz = Make<QWidget>(form, "filler_horiz", QRect(383, 148, 35, 1));
    filler_horiz->setStyleSheet(
        QStringLiteral("#filler_horiz{\n\tbackground-image: url(:/Resources/Compact_SwitchButton_Divider.png);\n}\n"));

    Footer = Make<QFrame>(form, "Footer", QRect(4, 252, 415, 42));
    // Stretched, never tiled: a bar's picture shows no seams at any width.
    Footer->setStyleSheet(
        QStringLiteral("#Footer {\n\tborder-image: url(:/Resources/CompactFooter-bg.png) 0 0 0 0 stretch stretch;\n}"));
    SetPlainFrame(Footer);
    Footer->setLineWidth(0);
    FooterDivider = Make<QFrame>(Footer, "FooterDivider", QRect(210, 4, 2, 34));
    FooterDivider->setStyleSheet(
        QStringLiteral("#FooterDivider {\n\tbackground-image: url(:/Resources/CompactFooterDevider.png);\n}"));
    SetPlainFrame(FooterDivider);
    SettingsButton = CompactFooterButton(Footer, "SettingsButton", QRect(0, 2, 210, 40));
    TamvoButton = CompactFooterButton(Footer, "TamvoButton", QRect(212, 2, 203, 40));

    TitleLabel = Title(form, "TitleLabel", QRect(24, 10, 290, 36), "rgb(86,86, 86)");
    TitleLabelBg = Title(form, "TitleLabelBg", QRect(24, 11, 290, 36), "rgb(255,255,255)");

    CloseButton = CloseTitleButton(form, 386);
    DetailedModeButton = TitleButton(form, "DetailedModeButton", 355);
    MinimizeButton = TitleButton(form, "MinimizeButton", 324);

    ContentBackground = Make<QWidget>(form, "ContentBackground", QRect(4, 44, 415, 250));
    ContentBackground->setStyleSheet(QStringLiteral("#ContentBackground {\n\tbackground-color: rgb(255, 255, 255);\n}"));

    for (QWidget* widget : {ContentBackground, WifiViewPlaceholder, ViewPlaceholder, static_cast<QWidget*>(UrlLabel),
                            static_cast<QWidget*>(Switch2g3gButton), static_cast<QWidget*>(SwitchWifiButton), filler_horiz,
                            static_cast<QWidget*>(Footer), static_cast<QWidget*>(TitleLabelBg),
                            static_cast<QWidget*>(TitleLabel), static_cast<QWidget*>(CloseButton),
                            static_cast<QWidget*>(DetailedModeButton), static_cast<QWidget*>(MinimizeButton)})
        widget->raise();

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CompactMainFormClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CompactMainFormClass", "CompactMainForm"));
    UrlLabel->setText(QCoreApplication::translate(
        "CompactMainFormClass", "<a href=\"navigateOperatorCmd\"><img src=\":/Resources/Logo_RU_small.png\" /></a>"));
    TitleLabel->setText(QCoreApplication::translate("CompactMainFormClass", "Velanta Connection Manager"));
    TitleLabelBg->setText(QCoreApplication::translate("CompactMainFormClass", "Velanta Connection Manager"));
    CloseButton->setProperty("text", QVariant(QString()));
}

namespace Zorv {
namespace GUI {
namespace CompactMainWindow {

VltCompactMainForm::VltCompactMainForm(QString const& name) : AgentForm(nullptr, name, QString())
{
    ui.setupUi(this);
}

} // namespace CompactMainWindow
} // namespace GUI
} // namespace Zorv
