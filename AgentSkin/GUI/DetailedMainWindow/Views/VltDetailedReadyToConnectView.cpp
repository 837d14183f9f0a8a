/*
 * Builds the form for a found network: two texts and the Connect button on the left, the signal
 * picture with a ready mark on the right. The pictures are made last, so they lie above the texts
 * where they overlap.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedReadyToConnectView.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

void Ui_DetailedReadyToConnectViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedReadyToConnectViewClass");
    Qt::Alignment const leftTop = Qt::AlignLeft | Qt::AlignTop;
    // Word wrap is on here, and the 36 pixel height ends at y 57, just where the title begins.
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 21, 138, 36),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), leftTop, true);
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 57, 138, 20),
                             Parts::ColouredTextStyle("TitleLabel", Parts::OperatorTextColour, 15), leftTop);
    ConnectButton = Parts::PushButton(view, "ConnectButton", QRect(13, 83, 102, 29));
    ConnectButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", QRect(128, 20, 114, 91), ":/Resources/Connection0.png");
    // Must follow the signal picture: the mark starts at (227, 95), inside the picture's lower
    // right corner, which ends at (241, 110).
    ReadyIcon = Parts::Picture(view, "ReadyIcon", QRect(227, 95, 27, 27), ":/Resources/ReadyIcon.png",
                               Qt::AlignLeft | Qt::AlignBottom);
    retranslateUi(view);
}

void Ui_DetailedReadyToConnectViewClass::retranslateUi(QWidget*)
{
    AdditionalTextLabel->setText(QString::fromUtf8("Найдена сеть:"));
    TitleLabel->setText(QStringLiteral("Velanta 4G"));
}
