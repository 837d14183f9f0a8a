#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/DesignerTab.h"

class QHBoxLayout;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

// The About tab's widgets, laid out as a designer class would.
class Ui_VltDetailedAboutTabClass
{
public:
    QWidget* VersionPlaceholder;
    QHBoxLayout* IpAddressLayout_2;
    Zorv::GUI::Label* PexaAccessVersionLabel;
    QFrame* SpacerFrame_1;
    Zorv::GUI::Label* PexaAccessVersionValueLabel;
    QWidget* DriverVersionPlaceholder;
    QHBoxLayout* IpAddressLayout_3;
    Zorv::GUI::Label* DriverVersionLabel;
    QFrame* SpacerFrame_2;
    Zorv::GUI::Label* DriverVersionValueLabel;
    QWidget* ModelNamePlaceholder;
    QHBoxLayout* IpAddressLayout_4;
    Zorv::GUI::Label* ModelNameLabel;
    QFrame* SpacerFrame_3;
    Zorv::GUI::Label* ModelNameValueLabel;
    QWidget* FirmwareVersionPlaceholder;
    QHBoxLayout* IpAddressLayout_5;
    Zorv::GUI::Label* FirmwareVersionLabel;
    QFrame* SpacerFrame_4;
    Zorv::GUI::Label* FirmwareVersionValueLabel;
    QWidget* PhoneNumberPlaceholder;
    QHBoxLayout* TrafficLayout_3;
    Zorv::GUI::Label* PhoneNumberLabel;
    QFrame* SpacerFrame_5;
    Zorv::GUI::Label* PhoneNumberValueLabel;
    QWidget* AddressPlaceholder;
    QHBoxLayout* TrafficLayout_2;
    Zorv::GUI::Label* DeviceIdLabel;
    QFrame* SpacerFrame_6;
    Zorv::GUI::Label* DeviceIdValueLabel;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Button* SummaryButton;
    Zorv::GUI::Button* UpdateButton;

    void setupUi(QFrame* tab);
    void retranslateUi(QFrame* tab);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// The product and device facts; its unit fills every value.
class VltDetailedAboutTab : public DesignerTab<Ui_VltDetailedAboutTabClass>
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedAboutTab(QWidget* parent = nullptr);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
