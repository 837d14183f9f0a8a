#pragma once

#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

namespace Zorv {
namespace Network {
namespace GUI {
class VltUssdForm;
} // namespace GUI

namespace GuiUnits {

// "App.UssdForm": the USSD dialogue window, made on first use. Its
// properties "Content" (the whole dialogue, shown as plain text) and
// "ReplyRequired" come from the messages core; Send, and Return while Send is
// enabled, fire "Events.SendRaised" with the trimmed request. Send is enabled
// for a request that is not empty while the states allow sending and the
// network is neither WiMAX nor LTE alone.
class VltUssdFormUnit : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    explicit VltUssdFormUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;

    void States_Changed();
    void NetworkTechnology_Changed();
    void RequestLineEdit_TextChanged(QString const& text);
    void Content_Changed();
    void ReplyRequred_Changed();
    void MinimizeButton_Clicked();
    void SendButton_Clicked();
    void ValidateControls();

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // The window once made, else null without a report.
    GUI::VltUssdForm* Form();
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
