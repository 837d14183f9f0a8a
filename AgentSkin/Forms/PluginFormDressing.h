#pragma once

namespace Zorv {
namespace GUI {
class AgentForm;
class Label;
class SmartButton;

// The agent skin's looks on a plug-in's window of the default frame: the
// frame picture at the window's size, the heading's and the close button's
// shadows and the close icon. Nothing without the agent skin's resources.
void DressPluginForm(AgentForm* form, Label* heading, SmartButton* closeButton);

} // namespace GUI
} // namespace Zorv
