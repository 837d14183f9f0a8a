/*
 * Builds the product and device information form inside a frame the caller supplies. A constant
 * table ties each caption and value pair to its position, its object names and the class members
 * that receive the widgets, and setupUi walks that table through MakeLeaderRow instead of spelling
 * out each row. The title and the two header buttons follow at fixed geometry. Texts come last,
 * from retranslateUi, which dereferences the members and so can run only after setupUi has filled
 * them.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedAboutTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QHBoxLayout>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

// Qt style sheets write the :: of a namespaced class as --, so this selector matches
// Zorv::GUI::Label.
char const* const CaptionStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(88, 88, 88);\n\tfont: 18px \"MetaNormalLFC\";\n}\n";
char const* const ValueStyle =
    "QLabel\n{\n\tbackground:none;\n\tcolor:rgb(32, 32, 32);\n\tfont: 21px \"MetaNormalLFC\";\n}\n";
// Matches by object name: renaming the title widget in setupUi without changing this selector
// would drop its style.
char const* const TitleStyle =
    "#TitleLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 24px \"MetaNormalLFC\";\n\tborder:none;\n}\n";

using AboutUi = Ui_VltDetailedAboutTabClass;

// One table entry per row. The strings become object names; the pointers to members say where
// setupUi stores what MakeLeaderRow returns, so names and members must be kept in step by hand.
struct AboutRowMembers
{
    char const* stem;
    int x;
    int y;
    // The designer's layout names: stem, "_" and the number.
    char const* layoutStem;
    int layoutNumber;
    char const* caption;
    char const* value;
    // These name a slot in the class rather than a widget, so the table can be constant before any
    // form exists; setupUi resolves them with this->*.
    QWidget* AboutUi::*placeholder;
    QHBoxLayout* AboutUi::*layoutMember;
    Zorv::GUI::Label* AboutUi::*captionMember;
    QFrame* AboutUi::*spacer;
    Zorv::GUI::Label* AboutUi::*valueMember;
};

// Two columns of three rows, 47 pixels apart (129, 176, 223). At a row width of 452 the left
// column spans 27 to 479 and the right one 520 to 972, inside the 1000 pixel tab. Order matters:
// spacer names are counted from the position in this table, so the first entry has to point at
// SpacerFrame_1, the second at SpacerFrame_2 and so on.
AboutRowMembers const AboutRows[] = {
    {"VersionPlaceholder", 27, 129, "IpAddressLayout", 2, "PexaAccessVersionLabel", "PexaAccessVersionValueLabel",
     &AboutUi::VersionPlaceholder, &AboutUi::IpAddressLayout_2, &AboutUi::PexaAccessVersionLabel,
     &AboutUi::SpacerFrame_1, &AboutUi::PexaAccessVersionValueLabel},
    {"DriverVersionPlaceholder", 27, 176, "IpAddressLayout", 3, "DriverVersionLabel", "DriverVersionValueLabel",
     &AboutUi::DriverVersionPlaceholder, &AboutUi::IpAddressLayout_3, &AboutUi::DriverVersionLabel,
     &AboutUi::SpacerFrame_2, &AboutUi::DriverVersionValueLabel},
    {"ModelNamePlaceholder", 27, 223, "IpAddressLayout", 4, "ModelNameLabel", "ModelNameValueLabel",
     &AboutUi::ModelNamePlaceholder, &AboutUi::IpAddressLayout_4, &AboutUi::ModelNameLabel, &AboutUi::SpacerFrame_3,
     &AboutUi::ModelNameValueLabel},
    {"FirmwareVersionPlaceholder", 520, 129, "IpAddressLayout", 5, "FirmwareVersionLabel", "FirmwareVersionValueLabel",
     &AboutUi::FirmwareVersionPlaceholder, &AboutUi::IpAddressLayout_5, &AboutUi::FirmwareVersionLabel,
     &AboutUi::SpacerFrame_4, &AboutUi::FirmwareVersionValueLabel},
    {"PhoneNumberPlaceholder", 520, 176, "TrafficLayout", 3, "PhoneNumberLabel", "PhoneNumberValueLabel",
     &AboutUi::PhoneNumberPlaceholder, &AboutUi::TrafficLayout_3, &AboutUi::PhoneNumberLabel, &AboutUi::SpacerFrame_5,
     &AboutUi::PhoneNumberValueLabel},
    {"AddressPlaceholder", 520, 223, "TrafficLayout", 2, "DeviceIdLabel", "DeviceIdValueLabel",
     &AboutUi::AddressPlaceholder, &AboutUi::TrafficLayout_2, &AboutUi::DeviceIdLabel, &AboutUi::SpacerFrame_6,
     &AboutUi::DeviceIdValueLabel},
};

} // namespace

void Ui_VltDetailedAboutTabClass::setupUi(QFrame* tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("VltDetailedAboutTabClass"));
    tab->resize(1000, 481);
    tab->setStyleSheet(QString());
    int number = 0;
    for (AboutRowMembers const& members : AboutRows)
    {
        // Stem "IpAddressLayout" with number 2 gives "IpAddressLayout_2", the same name as the
        // member that receives the layout.
        QString const layout = QStringLiteral("%1_%2").arg(QLatin1String(members.layoutStem)).arg(members.layoutNumber);
        LeaderRow const row =
            MakeLeaderRow(tab, QLatin1String(members.stem), QRect(members.x, members.y, 452, 31), layout,
                          QLatin1String(members.caption), QStringLiteral("SpacerFrame_%1").arg(++number),
                          QLatin1String(members.value));
        row.caption->setStyleSheet(QLatin1String(CaptionStyle));
        row.value->setStyleSheet(QLatin1String(ValueStyle));
        row.value->setTextInteractionFlags(Qt::NoTextInteraction);
        // Values come from the device: a long one is cut at its end, whole in its tooltip.
        row.value->setEliding(true);
        this->*members.placeholder = row.placeholder;
        this->*members.layoutMember = row.layout;
        this->*members.captionMember = row.caption;
        this->*members.spacer = row.spacer;
        this->*members.valueMember = row.value;
    }
    // Has to follow the loop, which is what stores the model name row's layout in this member.
    IpAddressLayout_4->setSpacing(6);
    PexaAccessVersionValueLabel->setCursor(Qt::IBeamCursor);
    PexaAccessVersionValueLabel->setMouseTracking(true);
    PexaAccessVersionValueLabel->setFocusPolicy(Qt::NoFocus);

    TitleLabel = Make<Zorv::GUI::Label>(tab, QStringLiteral("TitleLabel"), QRect(27, 89, 391, 29));
    TitleLabel->setStyleSheet(QLatin1String(TitleStyle));
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wide enough for "Summary" at the skin's font; the update button keeps its gap.
    SummaryButton = MakeTextButton(tab, QStringLiteral("SummaryButton"), QRect(28, 25, 99, 37));
    // Wide enough for the Russian "Обновить программу" in the gray button's padding.
    UpdateButton = MakeTextButton(tab, QStringLiteral("UpdateButton"), QRect(139, 25, 217, 37));

    // Both calls need the finished form: retranslateUi dereferences the labels, and
    // connectSlotsByName finds children by the object names set above.
    retranslateUi(tab);
    QMetaObject::connectSlotsByName(tab);
}

// Can be called again after a language change, but it also writes sample texts into the value
// labels, so real values must be filled in again afterwards. The two header buttons get no text
// here.
void Ui_VltDetailedAboutTabClass::retranslateUi(QFrame* tab)
{
    // The context and the source text together form the lookup key: editing a source string
    // detaches it from its translation, and the source text itself is then shown.
    auto tr = [](char const* text) { return QCoreApplication::translate("VltDetailedAboutTabClass", text); };
    tab->setWindowTitle(tr("VltDetailedAboutTabClass"));
    PexaAccessVersionLabel->setText(tr("Версия Velanta Internet"));
    PexaAccessVersionValueLabel->setText(tr("1.0.0.1"));
    DriverVersionLabel->setText(tr("Driver version:"));
    DriverVersionValueLabel->setText(tr("1.1.1.1"));
    ModelNameLabel->setText(tr("Device model name:"));
    ModelNameValueLabel->setText(tr("1.1.1.1"));
    FirmwareVersionLabel->setText(tr("Firmware version:"));
    FirmwareVersionValueLabel->setText(tr("1.1.1.1"));
    PhoneNumberLabel->setText(tr("Phone number:"));
    PhoneNumberValueLabel->setText(tr("+7 000 000-00-00"));
    DeviceIdLabel->setText(tr("ID:"));
    DeviceIdValueLabel->setText(tr("XXXXXX"));
    TitleLabel->setText(tr("Информация"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// Forwards nothing, so DesignerTab is default-constructed.
VltDetailedAboutTab::VltDetailedAboutTab(QWidget*) {}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
