#include "AgentSkin/Forms/VltDetailedMainForm.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVariant>

using namespace Zorv::GUI::FormLayout;

namespace {

QString TabTextStyle(int pixels)
{
    return QStringLiteral("Zorv--GUI--Button #TextLabel\n{\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: %1px;\n"
                          "\tborder:none;\n}\n")
        .arg(pixels);
}

QWidget* Styled(QWidget* parent, char const* name, QRect const& geometry, QString const& style)
{
    auto* widget = Make<QWidget>(parent, name, geometry);
    widget->setStyleSheet(style);
    return widget;
}

QWidget* Background(QWidget* parent, char const* name, QRect const& geometry, char const* image)
{
    return Styled(parent, name, geometry,
                  QStringLiteral("#%1 {\n\tbackground-image: url(:/Resources/%2);\n}")
                      .arg(QLatin1String(name), QLatin1String(image)));
}

Zorv::GUI::Button* DetailedFooterButton(QWidget* footer, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(footer, name, geometry);
    SetPlainFrame(button);
    button->setLineWidth(0);
    button->setStyleSheet(TabTextStyle(18));
    return button;
}

// Room between a footer button's text and its right edge, past the image's rim.
int const FooterTextRoom = 10;
// The designed widths of the feedback and the messages buttons.
int const FeedbackButtonWidth = 169;
int const MessagesButtonWidth = 160;

// The button's width for its text: the text is centred after the icon, so the
// room is kept on both of its sides.
int FittedWidth(Zorv::GUI::Button* button, int designed)
{
    // The text's font comes from the style sheet.
    button->textLabel()->ensurePolished();
    return qMax(designed, button->minimumSizeHint().width() + 2 * FooterTextRoom);
}

QFrame* Frame(QWidget* form, char const* name, QRect const& geometry, QString const& style)
{
    auto* frame = Make<QFrame>(form, name, geometry);
    SetPlainFrame(frame);
    frame->setStyleSheet(style);
    return frame;
}

QWidget* ViewArea(QWidget* header, char const* name)
{
    auto* placeholder = Make<QWidget>(header, name, QRect(697, 1, 303, 130));
    placeholder->setFont(QFont());
    return placeholder;
}

} // namespace

void Ui_DetailedMainFormClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DetailedMainFormClass"));
    form->resize(1008, 717);
    SetFixedPolicy(form);

    CloseButton = CloseTitleButton(form, 967);
    CompactModeButton = TitleButton(form, "CompactModeButton", 936);
    TabsPlaceholder = Styled(form, "TabsPlaceholder", QRect(4, 177, 1000, 481),
                             QStringLiteral("#TabsPlaceholder {\n\tborder-image: url(:/Resources/ContentBackground.png) "
                                            "0 0 0 0 stretch stretch;\n}"));

    Footer = Frame(form, "Footer", QRect(4, 658, 1000, 55),
                   QStringLiteral("#Footer {\n\tborder: none;\n\tborder-top: 2px solid rgb(147, 147, 147);\n}"));
    Divider1 = Background(Footer, "Divider1", QRect(169, 11, 2, 43), "Footer_Divider1_Bg.png");
    Divider2 = Background(Footer, "Divider2", QRect(332, 19, 2, 22), "Footer_Divider2_Bg.png");
    MessagesButton = DetailedFooterButton(Footer, "MessagesButton", QRect(171, 0, MessagesButtonWidth, 55));
    MessagesBarPlaceholder = Styled(Footer, "MessagesBarPlaceholder", QRect(334, 2, 666, 53), QString());
    FeedbackButton = DetailedFooterButton(Footer, "FeedbackButton", QRect(0, 0, FeedbackButtonWidth, 55));

    Header = Frame(form, "Header", QRect(4, 43, 1000, 134),
                   QStringLiteral("#Header {\n\tbackground-image: url(:/Resources/Header_Background.png);\n"
                                  "\tbackground-repeat: repeat-y;\n\tbackground-position: left top;\n\tborder: none;\n"
                                  "\tborder-top: 1px solid rgb(198,198,196);\n\tborder-bottom: 3px solid rgb(88,88,88);\n}"));
    Switch2g3gButton = SwitchButton(Header, "Switch2g3gButton", QRect(965, 1, 35, 64));
    WifiViewPlaceholder = ViewArea(Header, "WifiViewPlaceholder");
    filler_horiz = Styled(Header, "filler_horiz", QRect(965, 65, 35, 1),
                          QStringLiteral("QWidget\n{\n\tbackground-image: "
                                         "url(:/Resources/SwitchButton_Divider.png);\n}"));
    ViewPlaceholder = ViewArea(Header, "ViewPlaceholder");
    SwitchWifiButton = SwitchButton(Header, "SwitchWifiButton", QRect(965, 66, 35, 65));
    TabsHeaderPlaceholder = Styled(Header, "TabsHeaderPlaceholder", QRect(0, 80, 695, 54), TabTextStyle(20));
    UrlLabel = Make<Zorv::GUI::Label>(Header, "UrlLabel", QRect(18, 21, 181, 39));
    UrlLabel->setFont(QFont());
    UrlLabel->setContextMenuPolicy(Qt::NoContextMenu);
    Divider = Styled(Header, "Divider", QRect(695, 19, 2, 111),
                     QStringLiteral("#Divider {\n\t\n\tbackground-image: url(:/Resources/Header_Divider.png);\n}"));

    TitleLabel = Title(form, "TitleLabel", QRect(19, 5, 503, 36), "rgb(86,86, 86)");
    TitleLabelBg = Title(form, "TitleLabelBg", QRect(19, 6, 503, 36), "rgb(255,255,255)");
    MinimizeButton = TitleButton(form, "MinimizeButton", 905);

    for (QWidget* widget : {WifiViewPlaceholder, filler_horiz, ViewPlaceholder, TabsHeaderPlaceholder,
                            static_cast<QWidget*>(UrlLabel), Divider, static_cast<QWidget*>(Switch2g3gButton),
                            static_cast<QWidget*>(SwitchWifiButton)})
        widget->raise();
    // The grey title text lies one pixel above its white copy.
    for (QWidget* widget : {static_cast<QWidget*>(TitleLabelBg), static_cast<QWidget*>(CloseButton),
                            static_cast<QWidget*>(CompactModeButton), TabsPlaceholder, static_cast<QWidget*>(Footer),
                            static_cast<QWidget*>(Header), static_cast<QWidget*>(TitleLabel),
                            static_cast<QWidget*>(MinimizeButton)})
        widget->raise();

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_DetailedMainFormClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("DetailedMainFormClass", "DetailedMainForm"));
    CloseButton->setProperty("text", QVariant(QString()));
    UrlLabel->setText(QCoreApplication::translate(
        "DetailedMainFormClass", "<a href=\"navigateOperatorCmd\"><img src=\":/Resources/Logo_RU.png\" /></a>"));
    TitleLabel->setText(QCoreApplication::translate("DetailedMainFormClass", "Velanta Connection Manager"));
    TitleLabelBg->setText(QCoreApplication::translate("DetailedMainFormClass", "Velanta Connection Manager"));
}

void Ui_DetailedMainFormClass::fitFooter()
{
    // A hidden feedback button keeps its place as designed.
    int const feedbackWidth = FeedbackButton->isHidden() ? FeedbackButtonWidth
                                                         : FittedWidth(FeedbackButton, FeedbackButtonWidth);
    FeedbackButton->resize(feedbackWidth, FeedbackButton->height());
    Divider1->move(FeedbackButton->geometry().right() + 1, Divider1->y());
    MessagesButton->setGeometry(Divider1->geometry().right() + 1, MessagesButton->y(),
                                FittedWidth(MessagesButton, MessagesButtonWidth), MessagesButton->height());
    Divider2->move(MessagesButton->geometry().right() + 2, Divider2->y());
    int const barLeft = Divider2->geometry().right() + 1;
    MessagesBarPlaceholder->setGeometry(barLeft, MessagesBarPlaceholder->y(), Footer->width() - barLeft,
                                        MessagesBarPlaceholder->height());
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {

VltDetailedMainForm::VltDetailedMainForm(QString const& name) : AgentForm(nullptr, name, QString())
{
    ui.setupUi(this);
}

} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
