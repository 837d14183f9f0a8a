#include "AgentSkin/Forms/VltCompactMainForm.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

char const* const SwitchButtonStyle = "Zorv--GUI--Button #TextLabel\n{\n\tfont: bold 9px \"Tahoma\" ;\n}";
char const* const FooterButtonStyle =
    "Zorv--GUI--Button #TextLabel\n{\n\tfont-family: MetaBoldLFC;\n\tfont-size: 16px;\n\tborder:none;\n}\n";

template <typename W>
W* Make(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

void SetFixedPolicy(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void SetPlainFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
}

Zorv::GUI::Button* SwitchButton(QWidget* form, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(form, name, geometry);
    button->setStyleSheet(QLatin1String(SwitchButtonStyle));
    SetPlainFrame(button);
    return button;
}

Zorv::GUI::Button* FooterButton(QWidget* footer, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(footer, name, geometry);
    button->setStyleSheet(QLatin1String(FooterButtonStyle));
    SetPlainFrame(button);
    return button;
}

Zorv::GUI::Label* Title(QWidget* form, char const* name, int y, char const* color)
{
    auto* label = Make<Zorv::GUI::Label>(form, name, QRect(24, y, 290, 36));
    label->setStyleSheet(QStringLiteral("#%1 {\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: 20px;\n\tcolor: %2;\n}")
                             .arg(QLatin1String(name), QLatin1String(color)));
    return label;
}

Zorv::GUI::SmartButton* TitleButton(QWidget* form, char const* name, int x)
{
    auto* button = Make<Zorv::GUI::SmartButton>(form, name, QRect(x, 10, 28, 28));
    SetFixedPolicy(button);
    return button;
}

void SetNormalFont(QWidget* widget)
{
    QFont font;
    font.setWeight(50);
    font.setItalic(false);
    widget->setFont(font);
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
    Footer->setStyleSheet(QStringLiteral("#Footer {\n\tbackground-image: url(:/Resources/CompactFooter-bg.png);\n"
                                         "\tbackground-position: left top;\n\tbackground-repeat: repeat-x;\n}"));
    SetPlainFrame(Footer);
    Footer->setLineWidth(0);
    FooterDivider = Make<QFrame>(Footer, "FooterDivider", QRect(210, 4, 2, 43));
    FooterDivider->setStyleSheet(
        QStringLiteral("#FooterDivider {\n\tbackground-image: url(:/Resources/CompactFooterDevider.png);\n}"));
    SetPlainFrame(FooterDivider);
    SettingsButton = FooterButton(Footer, "SettingsButton", QRect(0, 2, 210, 40));
    TamvoButton = FooterButton(Footer, "TamvoButton", QRect(212, 2, 203, 40));

    TitleLabel = Title(form, "TitleLabel", 10, "rgb(86,86, 86)");
    TitleLabelBg = Title(form, "TitleLabelBg", 11, "rgb(255,255,255)");

    CloseButton = TitleButton(form, "CloseButton", 386);
    CloseButton->setBaseSize(0, 0);
    CloseButton->setFont(QFont());
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setContextMenuPolicy(Qt::NoContextMenu);
    DetailedModeButton = TitleButton(form, "DetailedModeButton", 355);
    SetNormalFont(DetailedModeButton);
    SetPlainFrame(DetailedModeButton);
    MinimizeButton = TitleButton(form, "MinimizeButton", 324);
    SetNormalFont(MinimizeButton);
    SetPlainFrame(MinimizeButton);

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
