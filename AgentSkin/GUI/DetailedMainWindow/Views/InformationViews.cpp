#include "AgentSkin/GUI/DetailedMainWindow/Views/InformationViews.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

namespace {

Qt::Alignment const LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

QLabel* ErrorBadge(QWidget* view)
{
    return Parts::Picture(view, "ErrorIcon", QRect(227, 95, 27, 27), ":/Resources/ErrorIcon.png",
                          Qt::AlignLeft | Qt::AlignBottom);
}

} // namespace

void Ui_LoneTextForm::setupUi(QWidget* view, char const* formName, char const* labelName, bool wordWrap)
{
    Parts::Top(view, formName);
    Text = Parts::Text(view, labelName, QRect(13, 32, 242, 80), Parts::GreyTextStyle(labelName), LeftMiddle, wordWrap);
    retranslateUi(view);
}

void Ui_LoneTextForm::retranslateUi(QWidget*)
{
    Text->setText(QStringLiteral("TextLabel"));
}

void Ui_TextButtonForm::setupUi(QWidget* view, char const* formName, char const* buttonName)
{
    Parts::Top(view, formName);
    Button = Parts::PushButton(view, buttonName, QRect(13, 83, 102, 29));
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 53, 242, 20),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), LeftMiddle);
    retranslateUi(view);
}

void Ui_TextButtonForm::retranslateUi(QWidget*)
{
    AdditionalTextLabel->setText(QStringLiteral("TextLabel"));
}

void Ui_DetailedDeviceAbsentViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedDeviceAbsentViewClass");
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 32, 115, 80),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), LeftMiddle, true);
    DeviceIcon = Parts::Picture(view, "DeviceIcon", QRect(129, 35, 112, 75), ":/Resources/Modem.png");
    ErrorIcon = ErrorBadge(view);
    retranslateUi(view);
}

void Ui_DetailedDeviceAbsentViewClass::retranslateUi(QWidget*)
{
    AdditionalTextLabel->setText(QStringLiteral("TextLabel"));
}

void Ui_SimCardForm::setupUi(QWidget* view, char const* formName, bool errorBadge)
{
    Parts::Top(view, formName);
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 32, 115, 80), Parts::GreyTextStyle("TitleLabel"), LeftMiddle);
    SimCardLabel = Parts::Picture(view, "SimCardLabel", QRect(129, 31, 119, 79), ":/Resources/SIMcard.png");
    if (errorBadge)
        ErrorIcon = ErrorBadge(view);
    retranslateUi(view);
}

void Ui_SimCardForm::retranslateUi(QWidget*)
{
    TitleLabel->setText(QStringLiteral("TextLabel"));
}

void Ui_SwitchedOffForm::setupUi(QWidget* view, bool wifi)
{
    Parts::Top(view, wifi ? "DetailedWifiSoftwareOffViewClass" : "DetailedSoftwareOffViewClass");
    auto addText = [this, view](int width) {
        AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 36, width, 47),
                                          Parts::GreyTextStyle("AdditionalTextLabel"), Qt::AlignLeft | Qt::AlignTop);
    };
    if (wifi)
    {
        ConnectionIcon =
            Parts::Picture(view, "ConnectionIcon", Parts::WifiPictureGeometry, ":/Resources/Wifi_Connection0.png");
        addText(111);
    }
    else
    {
        addText(131);
        ConnectionIcon = Parts::Picture(view, "ConnectionIcon", QRect(128, 20, 114, 91), ":/Resources/Connection0.png");
        ConnectionIcon->setStyleSheet(
            QStringLiteral("QLabel\n{\n\tbackground-image: url(:/Resources/Connection0.png);\n}"));
    }
    Button = Parts::PushButton(view, wifi ? "WifiOnButton" : "OnButton", QRect(13, 83, wifi ? 81 : 102, 29));
    QFont font = Button->font();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    Button->setFont(font);
    retranslateUi(view);
}

void Ui_SwitchedOffForm::retranslateUi(QWidget*)
{
    AdditionalTextLabel->setText(QStringLiteral("TextLabel"));
}
