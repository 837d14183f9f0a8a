#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateProgressViewUnit.h"

#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateViews.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/UpdateViewDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QVariant>
#include <QProgressBar>

namespace Zorv {
namespace Update {
namespace GuiUnits {

using GUI::VltUpdateFormProgressView;
using Localization::VltUpdateResourceManager;
using namespace UpdateViewDressing;

// The bar's range: the service reports whole percents.
int const ProgressBarMaximum = 100;

VltUpdateProgressViewUnit::VltUpdateProgressViewUnit(QString const& id) : UpdateProgressViewUnit(id) {}

VltUpdateProgressViewUnit::~VltUpdateProgressViewUnit() = default;

QWidget* VltUpdateProgressViewUnit::CreateWidget()
{
    return new VltUpdateFormProgressView();
}

void VltUpdateProgressViewUnit::InitWidget()
{
    VltUpdateFormProgressView* view = View();
    if (view == nullptr)
        return;
    DressMessageLabel(view->ui.TextLabel);
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
        DressButton(view->ui.CancelButton, CancelButtonLooks(*resources));
    updateLocalization();
    view->ui.ProgressBar->setRange(0, ProgressBarMaximum);
    if (ALARM_IF(!HasNode()))
        return;
    new Zorv::GuiUnits::ClickedSignalAdapter(GetNode()->GetNodePath() + ".Controls.CancelButton",
                                             view->ui.CancelButton);
    UpdateProgress();
}

void VltUpdateProgressViewUnit::SetProgress(int progress)
{
    UpdateProgressViewUnit::SetProgress(progress);
    if (View() != nullptr)
        UpdateProgress();
}

void VltUpdateProgressViewUnit::ShowCancelButton(bool show)
{
    if (VltUpdateFormProgressView* view = GetWidget<VltUpdateFormProgressView>())
        view->ui.CancelButton->setVisible(show);
}

void VltUpdateProgressViewUnit::OnActivated()
{
    ShowCancelButton(true);
}

void VltUpdateProgressViewUnit::updateLocalization()
{
    VltUpdateFormProgressView* view = View();
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
        SetCaption(view->ui.CancelButton, *this, "Controls.CancelButton", CancelButtonLooks(*resources));
    view->ui.TextLabel->setText(TextOf(*this, "Controls.TextLabel"));
}

VltUpdateFormProgressView* VltUpdateProgressViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltUpdateFormProgressView>() : nullptr;
}

void VltUpdateProgressViewUnit::UpdateProgress()
{
    VltUpdateFormProgressView* view = View();
    view->ui.ProgressBar->setValue(GetProgress());
    view->ui.TextLabel->setText(TextOf(*this, "Controls.TextLabel"));
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
