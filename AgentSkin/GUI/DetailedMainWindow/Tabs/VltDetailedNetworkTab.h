/*
 * Declares the network form's widget holder and the tab class built on it through DesignerTab. The
 * holder keeps plain pointers to the widgets that setupUi creates, so that other code can set
 * figures directly on the value labels. The pointers are not usable before setupUi has run, and
 * the widgets live only as long as the frame they were built in.
 */
#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/DesignerTab.h"

// Forward declarations are enough here because the form holds only pointers; code that calls
// methods on these widgets needs the full headers.
class QHBoxLayout;
class QLabel;

namespace Zorv {
namespace GUI {
class Label;
} // namespace GUI
} // namespace Zorv

// The Network tab's widgets, laid out as a designer class would: a head and
// six caption-value rows for each of the main and the Wi-Fi link.
class Ui_DetailedNetworkTabClass
{
public:
    // None of the pointers has an initialiser: setupUi assigns the heads directly and the rows
    // through its table. Each member's name is also the widget's object name, so a rename has to
    // be made in both places.
    Zorv::GUI::Label* TitleLabel;
    QLabel* MainConnectionIcon;
    QLabel* WifiConnectionIcon;
    Zorv::GUI::Label* WifiTitleLabel;
    // Each row takes five members in the same order: placeholder, layout, caption, dotted spacer
    // and value. A new row needs all five here and an entry in the table that setupUi walks.
    QWidget* MaxSessionSpeedPlaceholder;
    // The first layout has no number and the second is _2, which setupUi reproduces when it makes
    // the object names.
    QHBoxLayout* horizontalLayout;
    Zorv::GUI::Label* MaxSessionSpeedLabel;
    QFrame* SpacerFrame_1;
    Zorv::GUI::Label* MaxSessionSpeedValueLabel;
    QWidget* CurrentSpeedPlaceholder;
    QHBoxLayout* horizontalLayout_2;
    Zorv::GUI::Label* CurrentSpeedLabel;
    QFrame* SpacerFrame_2;
    Zorv::GUI::Label* CurrentSpeedValueLabel;
    QWidget* DataReceivedSentPlaceholder;
    QHBoxLayout* horizontalLayout_3;
    Zorv::GUI::Label* DataReceivedSentLabel;
    QFrame* SpacerFrame_3;
    Zorv::GUI::Label* DataReceivedSentValueLabel;
    QWidget* SignalPlaceholder;
    QHBoxLayout* horizontalLayout_4;
    Zorv::GUI::Label* SignalLabel;
    QFrame* SpacerFrame_4;
    Zorv::GUI::Label* SignalValueLabel;
    QWidget* IpAddressPlaceholder;
    QHBoxLayout* horizontalLayout_5;
    Zorv::GUI::Label* IpAddressLabel;
    QFrame* SpacerFrame_5;
    Zorv::GUI::Label* IpAddressValueLabel;
    QWidget* NetworkNamePlaceholder;
    QHBoxLayout* horizontalLayout_6;
    Zorv::GUI::Label* NetworkNameLabel;
    QFrame* SpacerFrame_6;
    Zorv::GUI::Label* NetworkNameValueLabel;
    // The Wi-Fi rows repeat the six main ones with a prefix and carry the layout and spacer
    // numbers on from 7 to 12.
    QWidget* WifiMaxSessionSpeedPlaceholder;
    QHBoxLayout* horizontalLayout_7;
    Zorv::GUI::Label* WifiMaxSessionSpeedLabel;
    QFrame* SpacerFrame_7;
    Zorv::GUI::Label* WifiMaxSessionSpeedValueLabel;
    QWidget* WifiCurrentSpeedPlaceholder;
    QHBoxLayout* horizontalLayout_8;
    Zorv::GUI::Label* WifiCurrentSpeedLabel;
    QFrame* SpacerFrame_8;
    Zorv::GUI::Label* WifiCurrentSpeedValueLabel;
    QWidget* WifiDataReceivedSentPlaceholder;
    QHBoxLayout* horizontalLayout_9;
    Zorv::GUI::Label* WifiDataReceivedSentLabel;
    QFrame* SpacerFrame_9;
    Zorv::GUI::Label* WifiDataReceivedSentValueLabel;
    QWidget* WifiSignalPlaceholder;
    QHBoxLayout* horizontalLayout_10;
    Zorv::GUI::Label* WifiSignalLabel;
    QFrame* SpacerFrame_10;
    Zorv::GUI::Label* WifiSignalValueLabel;
    QWidget* WifiIpAddressPlaceholder;
    QHBoxLayout* horizontalLayout_11;
    Zorv::GUI::Label* WifiIpAddressLabel;
    QFrame* SpacerFrame_11;
    Zorv::GUI::Label* WifiIpAddressValueLabel;
    QWidget* WifiNetworkNamePlaceholder;
    QHBoxLayout* horizontalLayout_12;
    Zorv::GUI::Label* WifiNetworkNameLabel;
    QFrame* SpacerFrame_12;
    Zorv::GUI::Label* WifiNetworkNameValueLabel;

    // Fills the members and calls retranslateUi itself, so a caller needs no separate call for the
    // first texts.
    void setupUi(QFrame* tab);
    // Requires setupUi to have run; it overwrites the value labels too.
    void retranslateUi(QFrame* tab);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// The figures of both links side by side; its unit fills every label.
class VltDetailedNetworkTab : public DesignerTab<Ui_DetailedNetworkTabClass>
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedNetworkTab(QWidget* parent = nullptr);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
