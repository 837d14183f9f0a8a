#pragma once

#include "AgentSkin/Network/GuiUnits/PinFormUnit.h"

namespace Zorv {
namespace Network {
namespace GUI {
class VltPasswordChangeForm;
} // namespace GUI

namespace GuiUnits {

// "App.PasswordChangeForm": changes the SIM's PIN, sending the current and
// the new one once the new one was typed twice alike.
class VltPasswordChangeFormUnit : public PinFormUnit
{
public:
    explicit VltPasswordChangeFormUnit(QString const& id);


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
