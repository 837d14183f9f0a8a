/*
 * Builds the form for a found network that is waiting to connect by itself, adding a countdown
 * line between the network name and the Connect button. The signal picture is made first here, so
 * the texts and the ready mark lie above it where they overlap. retranslateUi then fills the three
 * labels.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedWaitAutoconnectView.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

void Ui_DetailedWaitAutoconnectViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedWaitAutoconnectViewClass");
    Qt::Alignment const leftTop = Qt::AlignLeft | Qt::AlignTop;
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", QRect(128, 20, 114, 91), ":/Resources/Connection0.png");
    ConnectButton = Parts::PushButton(view, "ConnectButton", QRect(13, 83, 102, 29));
    ConnectButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AutoconnectTextLabel =
        Parts::Text(view, "AutoconnectTextLabel", QRect(13, 62, 140, 16),
                    "Zorv--GUI--Label\n{\n\tcolor: rgb(113, 113, 113);\n\tfont: 11px \"MetaNormalLFC\";\n"
                    "\tborder:none;\n}",
                    leftTop);
    ReadyIcon = Parts::Picture(view, "ReadyIcon", QRect(227, 95, 27, 27), ":/Resources/ReadyIcon.png",
                               Qt::AlignLeft | Qt::AlignBottom);
    // The two upper texts stand 15 pixels higher than in the ready to connect form (42 against 57,
    // 6 against 21), which makes room for the countdown at y 62 to 77.
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 42, 138, 20),
                             Parts::ColouredTextStyle("TitleLabel", Parts::OperatorTextColour, 15), leftTop);
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 6, 138, 36),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), leftTop, true);
    retranslateUi(view);
}

void Ui_DetailedWaitAutoconnectViewClass::retranslateUi(QWidget*)
{
    // The number is part of the whole text, so a new count means setting the entire line again.
    AutoconnectTextLabel->setText(QString::fromUtf8("автоподключение: 0"));
    TitleLabel->setText(QStringLiteral("Velanta 4G"));
    AdditionalTextLabel->setText(QString::fromUtf8("Найдена сеть:"));
}
