#pragma once

#include "AgentSkin/Network/GuiUnits/NetworkFormUnit.h"
#include "Basis/Network/NetworkProfile.h"

namespace Zorv {
namespace Network {
namespace GUI {
class VltNetworkProfileForm;
} // namespace GUI

namespace GuiUnits {

// "App.NetworkProfileForm": views, edits and creates a connection profile. The
// stored profile is the form's model; the automatic profile is read-only.
class VltNetworkProfileFormUnit : public NetworkFormUnit
{
public:
    explicit VltNetworkProfileFormUnit(QString const& id);

    void SetProfile(NetworkProfile const& profile);
    // Closes the form when the device can no longer take a profile.
    void States_Changed();
    void SaveButton_Clicked();
    void ValidateControls();
    void SetReadonly(bool readonly);
    int ShowModal() override;
    void updateLocalization() override;

protected:
    QWidget* MakeForm(QWidget* parent, QString const& id) override;
    void AddFormSubscriptions() override;
    void InitWidget() override;

private:
    GUI::VltNetworkProfileForm* Form();

    NetworkProfile profile_;
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
