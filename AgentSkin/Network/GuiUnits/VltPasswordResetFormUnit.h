#pragma once

#include "AgentSkin/Network/GuiUnits/PinFormUnit.h"

namespace Zorv {
namespace Network {
namespace GUI {
class VltPasswordResetForm;
} // namespace GUI

namespace GuiUnits {

// "App.PasswordResetForm": unblocks the SIM with its PUK and a new PIN typed
// twice alike.
class VltPasswordResetFormUnit : public PinFormUnit
{
public:
    explicit VltPasswordResetFormUnit(QString const& id);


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
