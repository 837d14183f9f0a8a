/*
 * Builds the widgets of the messages page in code and gives them their sizes, style sheets and
 * input behaviour. The page's constructor calls setupUi, which creates the panel first, then the
 * controls that stand on it, then the table under it, and ends by setting the starting texts. No
 * message is loaded and no click is handled here: the tab unit does both through the pointers in
 * Gui.
 */
#include "Plugins/Messages/MessagesSkin/GUI/DetailedMainWindow/Tabs/VltDetailedMessageTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

// The selector goes by object name, so the rule applies only while setupUi names the label
// TitleLabel.
char const* const TitleStyle =
    "#TitleLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 24px \"MetaNormalLFC\";\n\tborder:none;\n}\n";

// The list grows to fit its text: its field picture is cut in nine and stretched
// to the list's width, its 4 px rim whole on every side (the padding is the
// designed 10 and 4 less that rim). Disabled, its text is greyed but seen (3.4:1 on the field's white).
char const* const UssdComboBoxStyle =
    "QComboBox\n{\n\tcolor:rgb(32,32,32);\n\tfont: 18px \"MetaNormalLFC\";\n"
    "\tborder-image: url(:/Resources/ComboBox_Bk_Small_Normal.png) 4 4 4 4 stretch stretch;\n\tborder-width: 4px;\n"
    "\tpadding:0px;\n\tpadding-left:6px;\n\tpadding-right:0px;\n\tmargin:0px;\n}\n"
    "QComboBox:disabled\n{\n\tcolor:rgb(138, 138, 138);\n}\n"
    "QComboBox::drop-down\n{\n\tsubcontrol-origin: border;\n\tsubcontrol-position: top right;\n\tpadding:0px;\n"
    "\tmargin:0px;\n\tright: 2px;\n"
    "\tborder:none;\n\twidth: 33px;\n}\n"
    "QComboBox::down-arrow:disabled\n{\n\timage: url(:/Resources/ComboBox_DropDown_Disabled.png);\n}\n"
    "QComboBox::down-arrow\n{\n\timage: url(:/Resources/ComboBox_DropDown_Normal.png);\n}\n"
    "QComboBox::down-arrow:hover\n{\n\timage: url(:/Resources/ComboBox_DropDown_Hover.png);\n}\n"
    "QComboBox::down-arrow:pressed\n{\n\timage: url(:/Resources/ComboBox_DropDown_Pressed.png);\n}\n"
    "QComboBox QAbstractItemView\n{\n\tbackground-color:rgb(255, 255, 255);\n\tcolor:rgb(32,32,32);\n"
    "\tfont: 18px \"MetaNormalLFC\";\n\tborder: 1px solid gray;\n\tpadding:0px;\n\tmargin-top:0px;\n"
    "\tmargin-bottom:0px;\n}\n"
    "QComboBox QAbstractItemView::item\n{\n\tpadding:0px;\n\tmin-height: 33px;\n\tmax-height: 33px;\n"
    "\theight: 33px;\n}\n";

// Selected text keeps the normal colour, rgb(32,32,32), so the background alone marks a selected
// row.
char const* const TableStyle =
    "QTableView\n{\n\tcolor:rgb(32,32,32);\n\tselection-color:rgb(32, 32, 32);\n"
    "\tselection-background-color:rgb(190, 214, 174);\n\tfont: 13px \"Arial\";\n\tbackground:transparent;\n}\n"
    "QHeaderView\n{\n\tbackground:transparent;\n}\n"
    "QHeaderView::section\n{\n\tbackground:transparent;\n\tcolor:rgb(88, 88, 88);\n\tborder:none;\n"
    "\tpadding:3px;\n\tfont: 13px \"MetaNormalLFC\";\n}\n";

} // namespace

// Meant to run once for a form, since each call builds a new set of widgets. Positions are
// absolute, so resizing one widget here does not move its neighbours.
void Ui_DetailedMessageTabClass::setupUi(QFrame* form)
{
    // A name given before the call is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DetailedMessageTabClass"));
    form->resize(1000, 481);

    // The panel takes the top 120 of the 481 pixels and the table the 361 below it; change one
    // height and the other must follow.
    ButtonsPanelFrame = Make<QFrame>(form, QStringLiteral("ButtonsPanelFrame"), QRect(0, 0, 1000, 120));
    ButtonsPanelFrame->setMinimumSize(QSize(0, 41));
    ButtonsPanelFrame->setStyleSheet(QString());
    SetPlainFrame(ButtonsPanelFrame);

    NewSmsButton = MakeTextButton(ButtonsPanelFrame, QStringLiteral("NewSmsButton"), QRect(28, 25, 127, 37));
    NewSmsButton->setFont(QFont());
    NewUssdButton = MakeTextButton(ButtonsPanelFrame, QStringLiteral("NewUssdButton"), QRect(380, 25, 135, 37));
    NewUssdButton->setFont(QFont());

    TitleLabel = Make<Zorv::GUI::Label>(ButtonsPanelFrame, QStringLiteral("TitleLabel"), QRect(27, 89, 391, 29));
    TitleLabel->setStyleSheet(QLatin1String(TitleStyle));
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Starts 12 pixels after the New SMS button, which ends at 28 + 127 = 155. The unit may widen
    // the list later to fit its text.
    UssdComboBox = Make<QComboBox>(ButtonsPanelFrame, QStringLiteral("UssdComboBox"), QRect(167, 25, 171, 37));
    UssdComboBox->setFocusPolicy(Qt::ClickFocus);
    UssdComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    UssdComboBox->setStyleSheet(QLatin1String(UssdComboBoxStyle));

    // 27 + 946 = 973, which leaves the same 27 pixels free on the right of the form as on the
    // left.
    MessagesTable = Make<QTableView>(form, QStringLiteral("MessagesTable"), QRect(27, 120, 946, 361));
    MessagesTable->setFocusPolicy(Qt::ClickFocus);
    // A right click now emits customContextMenuRequested, from which the unit opens its own menu.
    MessagesTable->setContextMenuPolicy(Qt::CustomContextMenu);
    MessagesTable->setFrameShape(QFrame::NoFrame);
    MessagesTable->setFrameShadow(QFrame::Plain);
    MessagesTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessagesTable->setAlternatingRowColors(false);
    // Several rows can be selected, but only as whole rows; the unit's use of selectedRows depends
    // on that.
    MessagesTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MessagesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    MessagesTable->setShowGrid(false);
    MessagesTable->setWordWrap(false);
    MessagesTable->horizontalHeader()->setHighlightSections(false);
    MessagesTable->verticalHeader()->setVisible(false);
    MessagesTable->verticalHeader()->setHighlightSections(false);
    MessagesTable->setStyleSheet(QLatin1String(TableStyle));

    // Both calls need finished widgets: the first writes to TitleLabel, the second looks children
    // up by object name.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// These are starting texts; the unit's updateLocalization sets the title again from the
// localization manager.
void Ui_DetailedMessageTabClass::retranslateUi(QFrame* form)
{
    form->setWindowTitle(QCoreApplication::translate("DetailedMessageTabClass", "DetailedMessageTabClass"));
    TitleLabel->setText(QCoreApplication::translate("DetailedMessageTabClass", "Мои сообщения"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

VltDetailedMessageTab::VltDetailedMessageTab(QWidget*) : QFrame(nullptr, Qt::WindowFlags())
{
    // The pointers in Gui are not set before this call.
    Gui.setupUi(this);
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
