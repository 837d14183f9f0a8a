/*
 * Builds the connected view's form, with the balance, network name, speed and Disconnect button on
 * the left and the signal picture to their right. Children are placed by fixed coordinates and
 * some overlap, so creation order matters: a later one lies above an earlier one. retranslateUi
 * comes last because it writes into labels made before it.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedConnectedView.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

void Ui_DetailedConnectedViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedConnectedViewClass");
    Qt::Alignment const leftTop = Qt::AlignLeft | Qt::AlignTop;
    Qt::Alignment const leftBottom = Qt::AlignLeft | Qt::AlignBottom;
    char const* const darkGrey = "rgb(88, 88, 88)";
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 41, 157, 22),
                             Parts::ColouredTextStyle("TitleLabel", Parts::OperatorTextColour, 18), leftTop);
    // The title reaches x 169 and the picture starts at 128, so the picture, made later, lies over
    // the title's last 42 pixels.
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", QRect(128, 20, 114, 91), QString());
    // The picture is a style sheet background, so a pixmap set on this label would be drawn over
    // it.
    ConnectionIcon->setStyleSheet(
        QStringLiteral("QLabel\n{\n\tbackground-image: url(:/Resources/Connection0.png);\n}"));
    InformationalLabel = Parts::Text(view, "InformationalLabel", QRect(13, 63, 131, 20),
                                     Parts::ColouredTextStyle("InformationalLabel", darkGrey, 14), leftTop);
    DisconnectButton = Parts::PushButton(view, "DisconnectButton", QRect(12, 83, 100, 29));
    // Both mode labels take the same rectangle and start empty; the roaming one is made second and
    // lies on top.
    ConnectionModeLabel = Parts::Picture(view, "ConnectionModeLabel", QRect(224, 93, 34, 31), QString(), leftBottom);
    ConnectionModeRoamingLabel =
        Parts::Picture(view, "ConnectionModeRoamingLabel", QRect(224, 93, 34, 31), QString(), leftBottom);
    BalanceValueLabel = Parts::Text(view, "BalanceValueLabel", QRect(30, 18, 167, 20),
                                    Parts::ColouredTextStyle("BalanceValueLabel", darkGrey, 14), leftTop);
    BalanceIcon = Parts::Picture(view, "BalanceIcon", QRect(13, 20, 12, 11), ":/Resources/Form_BalanceIcon.png");
    retranslateUi(view);
}

void Ui_DetailedConnectedViewClass::retranslateUi(QWidget*)
{
    // Running this again overwrites whatever the labels show with these starting texts.
    TitleLabel->setText(QStringLiteral("EDGE VLT RUS"));
    InformationalLabel->setText(QString::fromUtf8("100 Мбит/c"));
    BalanceValueLabel->setText(QString::fromUtf8("7 567 руб."));
}
