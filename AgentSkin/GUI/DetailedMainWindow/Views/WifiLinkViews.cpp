/*
 * Builds the form shared by three Wi-Fi views, stacking its title, picture and button in the order
 * the caller asks for. The shared setupUi ends with retranslateUi; the connected form then adds
 * its own label and calls retranslateUi a second time to fill it.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/WifiLinkViews.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

void Ui_WifiLinkForm::setupUi(QWidget* view, char const* formName, Stacking stacking)
{
    Parts::Top(view, formName);
    // Each piece is a lambda so that the switch below can choose the creation order, and with it
    // which sibling lies on top.
    auto const addPicture = [&] {
        ConnectionIcon =
            Parts::Picture(view, "ConnectionIcon", Parts::WifiPictureGeometry, ":/Resources/Wifi_Connection0.png");
    };
    auto const addTitle = [&] {
        ButtonPlaceholder = new QWidget(view);
        ButtonPlaceholder->setObjectName(QStringLiteral("ButtonPlaceholder"));
        ButtonPlaceholder->setGeometry(Parts::WifiTitleGeometry);
        horizontalLayout = new QHBoxLayout(ButtonPlaceholder);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // The row widget is the label's parent, and the layout places it, so it gets no geometry
        // of its own.
        TitleButton = new Zorv::GUI::Label(ButtonPlaceholder);
        TitleButton->setObjectName(QStringLiteral("TitleButton"));
        TitleButton->setContextMenuPolicy(Qt::NoContextMenu);
        TitleButton->setStyleSheet(
            QStringLiteral("Zorv--GUI--Label\n{\n\tcolor: %1;\n\tfont: 17px \"MetaNormalLFC\";\n\tborder:none;\n}")
                .arg(QLatin1String(Parts::OperatorTextColour)));
        TitleButton->setFrameShape(QFrame::NoFrame);
        TitleButton->setFrameShadow(QFrame::Plain);
        horizontalLayout->addWidget(TitleButton);
        // The expanding spacer takes the width the title does not need, keeping a short title at
        // the left edge. The layout owns it.
        horizontalSpacer = new QSpacerItem(117, 18, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
    };
    auto const addButton = [&] {
        WifiOffButton = Parts::PushButton(view, "WifiOffButton", QRect(12, 83, 81, 29));
    };
    // The title row covers x 13 to 162 and the picture starts at 143, so they share 20 pixels. In
    // that strip the title is on top only for PictureUnderTitle.
    switch (stacking)
    {
    case PictureUnderTitle:
        addPicture();
        addTitle();
        addButton();
        break;
    case PictureOverTitle:
        addTitle();
        addPicture();
        addButton();
        break;
    case ButtonFirst:
        addButton();
        addTitle();
        addPicture();
        break;
    }
    retranslateUi(view);
}

void Ui_WifiLinkForm::retranslateUi(QWidget*)
{
    // The check is needed even for the connected form, whose label is still null when the shared
    // setupUi makes its first call here.
    if (TitleLabel != nullptr)
        TitleLabel->setText(QStringLiteral("Network:"));
}

void Ui_DetailedWifiConnectedViewClass::setupUi(QWidget* view)
{
    Ui_WifiLinkForm::setupUi(view, "DetailedWifiConnectedViewClass", PictureUnderTitle);
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 30, 105, 20), Parts::GreyTextStyle("TitleLabel", 13),
                             Qt::AlignLeft | Qt::AlignBottom);
    retranslateUi(view);
}
