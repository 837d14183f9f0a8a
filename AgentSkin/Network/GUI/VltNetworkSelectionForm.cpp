#include "AgentSkin/Network/GUI/VltNetworkSelectionForm.h"

#include "AgentSkin/Network/GUI/NetworkFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

namespace NetworkFormLayout = Zorv::Network::GUI::NetworkFormLayout;
using namespace NetworkFormLayout;

namespace {

QRect const PanelGeometry(25, 106, 412, 228);

// A white panel over the list carrying one centred message.
QFrame* MessagePanel(QWidget* dialog, char const* name, char const* labelName, Zorv::GUI::Label** label)
{
    auto* panel = new QFrame(dialog);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(PanelGeometry);
    panel->setStyleSheet(QStringLiteral("#%1 {\n\tborder: 1px solid rgb(191, 191, 191);\n\tbackground-color: rgb(255, "
                                        "255, 255);\n}")
                             .arg(QLatin1String(name)));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFrameShadow(QFrame::Plain);
    *label = new Zorv::GUI::Label(panel);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setGeometry(0, 0, 412, 228);
    (*label)->setStyleSheet(
        QStringLiteral("#%1 {\n\tbackground:none;\n\tcolor: rgb(88, 88, 88);\n\tfont: 18px \"MetaNormalLFC\";\n}")
            .arg(QLatin1String(labelName)));
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setWordWrap(true);
    return panel;
}

} // namespace

void Ui_NetworkSelectionFormClass::setupUi(QDialog* dialog)
{
    SetUpDialog(dialog, "NetworkSelectionFormClass", 462, 421);
    CancelButton = DialogButton(dialog, "CancelButton", QRect(327, 359, 110, 37));
    SelectButton = DialogButton(dialog, "SelectButton", QRect(196, 359, 110, 37));
    NetworksLabel = FieldLabel(dialog, "NetworksLabel", QRect(26, 71, 420, 24));
    NetworksLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScanningButton = DialogButton(dialog, "ScanningButton", QRect(25, 359, 130, 37));
    NetworksList = new QListWidget(dialog);
    NetworksList->setObjectName(QStringLiteral("NetworksList"));
    NetworksList->setGeometry(PanelGeometry);
    NetworksList->setStyleSheet(QStringLiteral(
        "QListWidget {\n\tcolor:rgb(32,32,32);\n\tfont: 18px \"MetaNormalLFC\";\n\tborder: 1px solid rgb(191, 191, "
        "191);\n}\n\nQAbstractItemView::item {\n \t padding: 0;\n\t min-height: 33px;\n\t max-height: 33px;\n\t height: "
        "33px;\n }"));
    NetworksList->setFrameShape(QFrame::NoFrame);
    NetworksList->setFrameShadow(QFrame::Plain);
    NetworksList->setSelectionRectVisible(false);
    ErrorPanel = MessagePanel(dialog, "ErrorPanel", "ErrorLabel", &ErrorLabel);
    ProgressPanel = MessagePanel(dialog, "ProgressPanel", "ProgressLabel", &ProgressLabel);
    ProgressIcon = new QLabel(ProgressPanel);
    ProgressIcon->setObjectName(QStringLiteral("ProgressIcon"));
    ProgressIcon->setGeometry(96, 49, 100, 100);
    ProgressIcon->raise();
    ProgressLabel->raise();
    Title = NetworkFormLayout::Title(dialog, "Title", false);
    Title->setGeometry(19, 9, 329, 34);
    TitleBg = NetworkFormLayout::Title(dialog, "TitleBg", true);
    TitleBg->setGeometry(19, 9, 329, 36);
    CloseButton = NetworkFormLayout::CloseButton(dialog);

    for (QWidget* widget : std::initializer_list<QWidget*>{TitleBg, CancelButton, SelectButton, NetworksLabel,
                                                            ScanningButton, NetworksList, ErrorPanel, ProgressPanel,
                                                            Title, CloseButton})
        widget->raise();
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_NetworkSelectionFormClass::retranslateUi(QDialog* dialog)
{
    char const* const context = "NetworkSelectionFormClass";
    RetranslateFrame(dialog, context, Title, TitleBg, CloseButton);
    NetworksLabel->setText(QCoreApplication::translate(context, "Select a network for connection from list:"));
    ErrorLabel->setText(QCoreApplication::translate(context, "Error"));
    ProgressLabel->setText(QCoreApplication::translate(context, "Progress..."));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltNetworkSelectionForm::VltNetworkSelectionForm(QWidget* parent, QString const& id) : DialogForm(parent, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv
