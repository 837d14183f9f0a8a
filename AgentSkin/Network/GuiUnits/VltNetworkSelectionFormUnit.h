#pragma once

#include "AgentSkin/Network/GuiUnits/NetworkFormUnit.h"

#include <QMap>

#include <memory>

class QTimer;

namespace Zorv {
namespace Network {
namespace GUI {
class VltNetworkSelectionForm;
} // namespace GUI

namespace GuiUnits {

// "App.NetworkSelectionForm": asks the modem for the networks it sees and
// registers on the one the user picks. While an answer is awaited the form
// cannot be closed, for at most the progress time limit.
class VltNetworkSelectionFormUnit : public NetworkFormUnit
{
public:
    enum SELECTION_PHASE : int
    {
        SELECTION_PHASE_Ready = 0,
        SELECTION_PHASE_Scanning = 1,
        SELECTION_PHASE_NetworkListRetrievalFailed = 2,
        SELECTION_PHASE_Selecting = 3,
        SELECTION_PHASE_NetworkSelectionFailed = 4
    };

    explicit VltNetworkSelectionFormUnit(QString const& id);
    ~VltNetworkSelectionFormUnit() override;

    // How long a scan or a selection may go unanswered before it counts as failed.
    static void SetProgressTimeLimit(int milliseconds);
    static bool IsProgressPhase(SELECTION_PHASE phase);

    void Show() override;
    int ShowModal() override;
    // Refused while an answer is awaited.
    void Hide() override;
    void updateLocalization() override;

    void App_NetworkSelectionSucceeded();
    void App_NetworkSelectionFailed();
    void App_NetworkListRetrievalSucceeded(QMap<unsigned int, QString> const& networks);
    void App_NetworkListRetrievalFailed();
    void States_Changed();
    void IsAutoNetworkSelection_Changed();
    void ScanningButton_Clicked();
    void SelectButton_Clicked();
    void NetworksList_ItemSelectionChanged();

protected:
    QWidget* MakeForm(QWidget* parent, QString const& id) override;
    void AddFormSubscriptions() override;
    void InitWidget() override;

private:
    GUI::VltNetworkSelectionForm* Form();
    void SetSelectionPhase(SELECTION_PHASE phase);
    void UpdateControls();
    void UpdatePanels();
    void UpdateSelectButton();
    void ProgressTimeLimit_Passed();

    SELECTION_PHASE phase_;
    std::unique_ptr<QTimer> progressLimit_;
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
