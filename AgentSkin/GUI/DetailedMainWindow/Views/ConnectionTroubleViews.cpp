#include "AgentSkin/GUI/DetailedMainWindow/Views/ConnectionTroubleViews.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QLabel>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

namespace {

QRect const LinkPictureGeometry(128, 20, 114, 91);
QRect const BadgeGeometry(227, 95, 27, 27);
Qt::Alignment const LeftTop = Qt::AlignLeft | Qt::AlignTop;
Qt::Alignment const LeftBottom = Qt::AlignLeft | Qt::AlignBottom;

} // namespace

void Ui_DetailedNoNetworkViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedNoNetworkViewClass");
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 36, 131, 47), Parts::GreyTextStyle("TitleLabel"), LeftTop);
    RefreshButton = Parts::PushButton(view, "RefreshButton", QRect(13, 83, 102, 29));
    RefreshButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", LinkPictureGeometry, ":/Resources/Connection0.png");
    WarningIcon = Parts::Picture(view, "WarningIcon", BadgeGeometry, ":/Resources/WarningIcon.png", LeftBottom);
    retranslateUi(view);
}

void Ui_DetailedNoNetworkViewClass::retranslateUi(QWidget*)
{
    TitleLabel->setText(QString::fromUtf8("Сеть не<br>найдена"));
}

void Ui_DetailedConnectionFailViewClass::setupUi(QWidget* view)
{
    Parts::Top(view, "DetailedConnectionFailViewClass");
    TitleLabel =
        Parts::Text(view, "TitleLabel", QRect(13, 44, 143, 77), Parts::GreyTextStyle("TitleLabel"), LeftTop, true);
    ConnectionIcon = Parts::Picture(view, "ConnectionIcon", LinkPictureGeometry, QString());
    // The level-0 picture stays beneath the one the unit sets.
    ConnectionIcon->setStyleSheet(
        QStringLiteral("QLabel\n{\n\tbackground-image: url(:/Resources/Connection0.png);\n}"));
    ErrorIcon = Parts::Picture(view, "ErrorIcon", BadgeGeometry, ":/Resources/ErrorIcon.png", LeftBottom);
    retranslateUi(view);
}

void Ui_DetailedConnectionFailViewClass::retranslateUi(QWidget*)
{
    TitleLabel->setText(QString::fromUtf8("Ошибка<br>подключения<br>к сети"));
}
