#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/DesignerTab.h"

class QCheckBox;
class QComboBox;
class QSpacerItem;
class QVBoxLayout;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

// The Settings tab's widgets, laid out as a designer class would: six rows of
// settings at the top left, the two PIN buttons and a description text.
class Ui_VltDetailedSettingsTabClass
{
public:
    Zorv::GUI::Label* TitleLabel;
    QWidget* LeftPlaceholder;
    QVBoxLayout* verticalLayout;
    QWidget* LanguagePlaceholder;
    Zorv::GUI::Label* LanguageLabel;
    QComboBox* LanguageComboBox;
    QWidget* ProfilePlaceholder;
    Zorv::GUI::Label* ProfileLabel;
    Zorv::GUI::Button* DeleteButton;
    Zorv::GUI::Button* EditButton;
    QComboBox* ProfileComboBox;
    QWidget* ConnectionModePlaceholder;
    Zorv::GUI::Label* ConnectionModeLabel;
    QComboBox* ConnectionModeComboBox;
    QWidget* NetworkSelectionModePlaceholder;
    Zorv::GUI::Label* NetworkSelectionModeLabel;
    Zorv::GUI::Button* NetworkSelectionModeEditButton;
    QComboBox* NetworkSelectionModeComboBox;
    QWidget* AutoConnectPlaceholder;
    QCheckBox* AutoConnectCheckBox;
    QWidget* PreferWifiPlaceholder;
    QCheckBox* PreferWifiCheckBox;
    QSpacerItem* verticalSpacer;
    Zorv::GUI::Button* EnableDisablePasswordButton;
    Zorv::GUI::Button* ChangePasswordButton;
    Zorv::GUI::Label* DescriptionLabel;

    void setupUi(QFrame* tab);
    void retranslateUi(QFrame* tab);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

class VltDetailedSettingsTab : public DesignerTab<Ui_VltDetailedSettingsTabClass>
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedSettingsTab(QWidget* parent = nullptr);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
