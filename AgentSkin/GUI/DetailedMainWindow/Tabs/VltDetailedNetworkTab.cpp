/*
 * Builds the form that shows mobile and Wi-Fi connection figures in two columns. Each column has
 * an icon and a title at fixed places, then six rows taken from one constant table whose order
 * alone decides a row's column, height and numbered object names. setupUi creates the widgets,
 * stores them in the class through pointers to members, and then has retranslateUi write captions
 * and sample values. Adding, removing or moving a table entry therefore shifts the rows after it
 * and their numbering.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedNetworkTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

using Ui = Ui_DetailedNetworkTabClass;

char const* const NetworkTitleStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 24px \"MetaNormalLFC\";\n}\n";
char const* const NetworkCaptionStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(88,88,88);\n\tfont: 18px \"MetaNormalLFC\";\n"
    "\tborder:none;\n}\n";
char const* const NetworkValueStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 21px \"MetaNormalLFC\";\n"
    "\tborder:none;\n}\n";

// Unlike a position, which is computed from the entry's index, the members have to be listed here
// because C++ cannot reach them by name at run time.
struct NetworkRowMembers
{
    // Prefix of three object names: "Signal" gives "SignalPlaceholder", "SignalLabel" and
    // "SignalValueLabel", matching the members of the class.
    char const* stem;
    // Pointers to members of the form class; setupUi applies them to its own object to store the
    // row's widgets.
    QWidget* Ui::*placeholder;
    QHBoxLayout* Ui::*layout;
    Zorv::GUI::Label* Ui::*caption;
    QFrame* Ui::*spacer;
    Zorv::GUI::Label* Ui::*value;
    // Names and addresses come from the network and may be of any length: they
    // are cut at their end, whole in the tooltip. Figures are never cut.
    bool elides;
};

// Each column's rows start under its icon, not under its title, so that the
// widest figures fit whole beside their captions: "Data Received/Sent:" and
// "9999.99 МБ/9999.99 МБ" need 453 pixels at the skin's fonts, and the Wi-Fi
// title leaves 398 to the tab's edge.
int const MainColumnX = 28;
// The same x as the Wi-Fi icon in setupUi; move both together to keep the rows under it.
int const WifiColumnX = 521;
// Covers the 453 pixels the widest row needs with 11 to spare. The main column ends at 28 + 464 =
// 492, before the Wi-Fi column at 521, which itself ends at 985 inside the 1000 pixel tab.
int const RowWidth = 464;

// Main column first, then Wi-Fi; each column's rows top to bottom.
NetworkRowMembers const NetworkRows[] = {
    {"MaxSessionSpeed", &Ui::MaxSessionSpeedPlaceholder, &Ui::horizontalLayout, &Ui::MaxSessionSpeedLabel,
     &Ui::SpacerFrame_1, &Ui::MaxSessionSpeedValueLabel, false},
    {"CurrentSpeed", &Ui::CurrentSpeedPlaceholder, &Ui::horizontalLayout_2, &Ui::CurrentSpeedLabel, &Ui::SpacerFrame_2,
     &Ui::CurrentSpeedValueLabel, false},
    {"DataReceivedSent", &Ui::DataReceivedSentPlaceholder, &Ui::horizontalLayout_3, &Ui::DataReceivedSentLabel,
     &Ui::SpacerFrame_3, &Ui::DataReceivedSentValueLabel, false},
    {"Signal", &Ui::SignalPlaceholder, &Ui::horizontalLayout_4, &Ui::SignalLabel, &Ui::SpacerFrame_4,
     &Ui::SignalValueLabel, false},
    {"IpAddress", &Ui::IpAddressPlaceholder, &Ui::horizontalLayout_5, &Ui::IpAddressLabel, &Ui::SpacerFrame_5,
     &Ui::IpAddressValueLabel, true},
    {"NetworkName", &Ui::NetworkNamePlaceholder, &Ui::horizontalLayout_6, &Ui::NetworkNameLabel, &Ui::SpacerFrame_6,
     &Ui::NetworkNameValueLabel, true},
    {"WifiMaxSessionSpeed", &Ui::WifiMaxSessionSpeedPlaceholder, &Ui::horizontalLayout_7, &Ui::WifiMaxSessionSpeedLabel,
     &Ui::SpacerFrame_7, &Ui::WifiMaxSessionSpeedValueLabel, false},
    {"WifiCurrentSpeed", &Ui::WifiCurrentSpeedPlaceholder, &Ui::horizontalLayout_8, &Ui::WifiCurrentSpeedLabel,
     &Ui::SpacerFrame_8, &Ui::WifiCurrentSpeedValueLabel, false},
    {"WifiDataReceivedSent", &Ui::WifiDataReceivedSentPlaceholder, &Ui::horizontalLayout_9,
     &Ui::WifiDataReceivedSentLabel, &Ui::SpacerFrame_9, &Ui::WifiDataReceivedSentValueLabel, false},
    {"WifiSignal", &Ui::WifiSignalPlaceholder, &Ui::horizontalLayout_10, &Ui::WifiSignalLabel, &Ui::SpacerFrame_10,
     &Ui::WifiSignalValueLabel, false},
    {"WifiIpAddress", &Ui::WifiIpAddressPlaceholder, &Ui::horizontalLayout_11, &Ui::WifiIpAddressLabel,
     &Ui::SpacerFrame_11, &Ui::WifiIpAddressValueLabel, true},
    {"WifiNetworkName", &Ui::WifiNetworkNamePlaceholder, &Ui::horizontalLayout_12, &Ui::WifiNetworkNameLabel,
     &Ui::SpacerFrame_12, &Ui::WifiNetworkNameValueLabel, true},
};

// The tab owns the title as its parent; the caller only keeps the pointer.
Zorv::GUI::Label* NetworkTitle(QFrame* tab, char const* name, QRect const& geometry)
{
    auto* title = Make<Zorv::GUI::Label>(tab, QLatin1String(name), geometry);
    title->setStyleSheet(QLatin1String(NetworkTitleStyle));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return title;
}

// The icon box runs from y 94 to 165 while the rows start at 158. setupUi creates the icons first,
// so the rows, being later siblings, stack above that 7 pixel overlap.
QLabel* NetworkIcon(QFrame* tab, char const* name, int x, char const* pixmap)
{
    auto* icon = Make<QLabel>(tab, QLatin1String(name), QRect(x, 94, 71, 71));
    // The path is in Qt's resource system; if it cannot be loaded the pixmap is null and the label
    // stays blank.
    icon->setPixmap(QPixmap(QLatin1String(pixmap)));
    return icon;
}

} // namespace

void Ui_DetailedNetworkTabClass::setupUi(QFrame* tab)
{
    // A name the caller has already given the frame is kept.
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("DetailedNetworkTabClass"));
    tab->resize(1000, 481);
    tab->setStyleSheet(QString());
    TitleLabel = NetworkTitle(tab, "TitleLabel", QRect(110, 117, 365, 29));
    MainConnectionIcon = NetworkIcon(tab, "MainConnectionIcon", 28, ":/Resources/ConnectionLarge3.png");
    WifiConnectionIcon = NetworkIcon(tab, "WifiConnectionIcon", 521, ":/Resources/Wifi_ConnectionLarge3.png");
    WifiTitleLabel = NetworkTitle(tab, "WifiTitleLabel", QRect(602, 117, 349, 29));
    // Counts the rows built so far: a zero-based index for the position, then one-based for the
    // names once it is incremented below.
    int number = 0;
    for (NetworkRowMembers const& members : NetworkRows)
    {
        // Entries 0 to 5 fill the main column and 6 to 11 the Wi-Fi one, so the split relies on
        // exactly six main entries coming first in the table.
        int const x = number < 6 ? MainColumnX : WifiColumnX;
        // The remainder restarts the height for the second column: entry 5 sits at 158 + 235 =
        // 393, and entry 6 is back at 158, level with entry 0.
        int const y = 158 + 47 * (number % 6);
        // Must come after x and y are computed and before the names are made: entry 0 becomes
        // SpacerFrame_1, while its layout is plain "horizontalLayout" because the first layout
        // carries no number.
        ++number;
        QString const stem = QLatin1String(members.stem);
        LeaderRow const row = MakeLeaderRow(
            tab, stem + "Placeholder", QRect(x, y, RowWidth, 31),
            number == 1 ? QStringLiteral("horizontalLayout") : QStringLiteral("horizontalLayout_%1").arg(number),
            stem + "Label", QStringLiteral("SpacerFrame_%1").arg(number), stem + "ValueLabel");
        row.caption->setStyleSheet(QLatin1String(NetworkCaptionStyle));
        row.value->setStyleSheet(QLatin1String(NetworkValueStyle));
        // Set for each row, so figures are switched off explicitly and do not depend on the
        // label's default.
        row.value->setEliding(members.elides);
        this->*members.placeholder = row.placeholder;
        this->*members.layout = row.layout;
        this->*members.caption = row.caption;
        this->*members.spacer = row.spacer;
        this->*members.value = row.value;
    }
    // Comes after the loop because it dereferences every label the loop stored.
    retranslateUi(tab);
    QMetaObject::connectSlotsByName(tab);
}

// Rewrites the value labels as well as the captions, so a call made after the form has been filled
// puts the sample figures back until the values are set again.
void Ui_DetailedNetworkTabClass::retranslateUi(QFrame* tab)
{
    // Translations are looked up by this context and the exact source text; without a match the
    // source text is shown. The rows of both columns share source strings such as "Current
    // speed:", so one translation serves both.
    auto tr = [](char const* text) { return QCoreApplication::translate("DetailedNetworkTabClass", text); };
    tab->setWindowTitle(tr("DetailedNetworkTabClass"));
    TitleLabel->setText(tr("2G/3G"));
    WifiTitleLabel->setText(tr("Wi-Fi"));
    MaxSessionSpeedLabel->setText(tr("Max session speed:"));
    MaxSessionSpeedValueLabel->setText(tr("0.00 Mbps"));
    CurrentSpeedLabel->setText(tr("Current speed:"));
    CurrentSpeedValueLabel->setText(tr("0.00/0.00 Mbps"));
    DataReceivedSentLabel->setText(tr("Data Received/Sent:"));
    DataReceivedSentValueLabel->setText(tr("0 KB/0 KB"));
    SignalLabel->setText(tr("Signal (CINR/RSSI):"));
    SignalValueLabel->setText(tr("-70 dBm"));
    IpAddressLabel->setText(tr("IP address:"));
    IpAddressValueLabel->setText(tr("0.0.0.0"));
    NetworkNameLabel->setText(tr("Network name:"));
    NetworkNameValueLabel->setText(tr("Network"));
    WifiMaxSessionSpeedLabel->setText(tr("Max session speed:"));
    WifiMaxSessionSpeedValueLabel->setText(tr("0.00 Mbps"));
    WifiCurrentSpeedLabel->setText(tr("Current speed:"));
    WifiCurrentSpeedValueLabel->setText(tr("0.00/0.00 Mbps"));
    WifiDataReceivedSentLabel->setText(tr("Data Received/Sent:"));
    WifiDataReceivedSentValueLabel->setText(tr("0 KB/0 KB"));
    WifiSignalLabel->setText(tr("Signal (CINR/RSSI):"));
    WifiSignalValueLabel->setText(tr("-70 dBm"));
    WifiIpAddressLabel->setText(tr("IP address:"));
    WifiIpAddressValueLabel->setText(tr("0.0.0.0"));
    WifiNetworkNameLabel->setText(tr("Network name:"));
    WifiNetworkNameValueLabel->setText(tr("Network"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// The tab gets no parent from this argument; the base class is default-constructed.
VltDetailedNetworkTab::VltDetailedNetworkTab(QWidget*) {}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
