#pragma once

#include "AgentSkin/Network/GuiUnits/PinFormUnit.h"

namespace Zorv {
namespace Network {
namespace GUI {
class VltPasswordProtectionModeForm;
} // namespace GUI

namespace GuiUnits {

// "App.PasswordProtectionModeForm": switches the SIM's PIN request off while
// it is on (mode 1) and on while it is off (mode 2), with the current PIN.
class VltPasswordProtectionModeFormUnit : public PinFormUnit
{
public:
    explicit VltPasswordProtectionModeFormUnit(QString const& id);

    // Title and action follow the mode; another mode closes the form.
    void PasswordProtectionMode_Changed();

protected:
    QWidget* MakeForm(QWidget* parent, QString const& id) override;
    void AddFormSubscriptions() override;
    Controls FormControls() override;
    ButtonImages OkImages() const override;
    ButtonImages CancelImages() const override;
    void LocalizeForm(Controls const& controls) override;
    bool CheckBeforeSending(Controls const& controls) override;
    void SendRequest(Controls const& controls) override;
    QString FailureText() const override;
    QString TriesText(int tries) const override;
    QString TriesProperty() const override;
    bool StatesKeepForm(int appState, int mainState) const override;
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
