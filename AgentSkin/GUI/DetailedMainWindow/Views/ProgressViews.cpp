#include "AgentSkin/GUI/DetailedMainWindow/Views/ProgressViews.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

void Ui_ProgressForm::setupUi(QWidget* view, Layout const& layout)
{
    Parts::Top(view, layout.formName);
    Qt::Alignment const alignment = Qt::AlignLeft | (layout.textOnTop ? Qt::AlignTop : Qt::AlignVCenter);
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", layout.text,
                                      Parts::GreyTextStyle("AdditionalTextLabel"), alignment);
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", QRect(128, 20, 114, 91), ":/Resources/Connection0.png");
    if (!layout.textUnderIcon)
        AdditionalTextLabel->raise();
    ProgressIcon = layout.scanning
                       ? Parts::Animation(view, QRect(227, 95, 27, 27), ":/Resources/Form_ScanningAnimation0.png")
                       : Parts::Animation(view, QRect(182, 98, 69, 21), ":/Resources/Form_ProgressAnimation1.png");
    retranslateUi(view);
}

void Ui_ProgressForm::retranslateUi(QWidget*)
{
    AdditionalTextLabel->setText(QStringLiteral("TextLabel"));
}

void Ui_WifiProgressForm::setupUi(QWidget* view, char const* formName, bool textOverPicture)
{
    Parts::Top(view, formName);
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 32, 111, 80),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), Qt::AlignLeft | Qt::AlignVCenter);
    ConnectionIcon =
        Parts::Picture(view, "ConnectionIcon", Parts::WifiPictureGeometry, ":/Resources/Wifi_Connection0.png");
    if (textOverPicture)
        ConnectionIcon->lower();
    ProgressIcon = Parts::Animation(view, QRect(13, 93, 52, 16), ":/Resources/Form_ProgressAnimationSmall0.png");
    retranslateUi(view);
}
