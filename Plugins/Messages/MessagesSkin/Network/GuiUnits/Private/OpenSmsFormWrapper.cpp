/*
 * Closes or minimises one open-SMS window on request. The window is looked up once, in the
 * constructor, and used unchecked afterwards, so the key must name an existing one.
 */
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/Private/OpenSmsFormWrapper.h"

#include "Basis/System/Assert.h"
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltOpenSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltOpenSmsFormUnit.h"

namespace Zorv {
namespace Network {
namespace GuiUnits {
namespace Private {

OpenSmsFormWrapper::OpenSmsFormWrapper(VltOpenSmsFormUnit* unit, QString const& key) : form_(nullptr)
{
    ALARM_IF_UNEQUAL(unit != NULL, true);
    if (unit != nullptr)
        form_ = unit->GetItem<GUI::VltOpenSmsForm>(key);
    // Makes the window the owner: the wrapper is deleted with it and needs no cleanup elsewhere.
    setParent(form_);
}

void OpenSmsFormWrapper::CloseButton_Clicked()
{
    form_->close();
}

void OpenSmsFormWrapper::MinimizeButton_Clicked()
{
    form_->showMinimized();
}

void OpenSmsFormWrapper::Form_BeforeClosing()
{
    form_->close();
}

} // namespace Private
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
