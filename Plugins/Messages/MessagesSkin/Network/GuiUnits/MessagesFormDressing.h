#pragma once

#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"

#include <QPixmap>
#include <QRgb>
#include <QString>

class QWidget;

namespace Zorv {
namespace GUI {
class AgentForm;
class Button;
class Label;
class SmartButton;
} // namespace GUI

namespace Network {
namespace GuiUnits {

// What the units of the three message forms put on their windows alike, and
// the one rule of the states in which the device can send.
namespace MessagesFormDressing {

struct ButtonImages
{
    QPixmap normal;
    QPixmap hover;
    QPixmap pressed;
    QPixmap disabled;
};

// The window picture fitted to the form, the close and minimise icons.
void DressFrame(Zorv::GUI::AgentForm* form, Zorv::GUI::SmartButton* closeButton,
                Zorv::GUI::SmartButton* minimizeButton);
void DressSendButton(Zorv::GUI::Button* button, ButtonImages const& images);
// The title on the label, its shadow and the window title; the close
// button's tooltip from the agent's texts and the minimise button's given.
void LocalizeFrame(QWidget* form, Zorv::GUI::Label* title, Zorv::GUI::Label* titleShadow, QString const& titleText,
                   Zorv::GUI::SmartButton* closeButton, Zorv::GUI::SmartButton* minimizeButton,
                   QString const& minimizeTooltip);
void SetSendText(Zorv::GUI::Button* button, QString const& text, QRgb normal, QRgb hover, QRgb pressed,
                 QRgb disabled);

// The current text of one of the skin's keys; empty while it has no texts.
QString Text(Localization::LocalizationProperty Localization::VltMessagesLocalizationManager::*key);

// An App property as an integer, 0 when missing.
int AppInteger(QString const& name);
// The service runs ("AppState" 3) and the device has a usable SIM: not absent,
// switched off by hardware, without SIM, locked by a code, or denied.
bool StatesAllowSending();

} // namespace MessagesFormDressing
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
