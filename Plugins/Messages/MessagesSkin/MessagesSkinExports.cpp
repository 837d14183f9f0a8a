#include "Plugins/Messages/MessagesSkin/MessagesSkinExports.h"

#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTabUnit.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltNewSmsFormUnit.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltOpenSmsFormUnit.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltUssdFormUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

using Zorv::Localization::VltMessagesLocalizationManager;
using Zorv::Localization::VltMessagesResourceManager;

namespace {

// The tree refuses a unit whose place is taken and leaves it to the caller.
void Attach(char const* path, Zorv::GuiUnits::GuiUnitBase* unit)
{
    if (Zorv::GuiUnits::GuiUnitsTree::Root()[QLatin1String(path)].AddChildUnit(unit) == nullptr)
        delete unit;
}

} // namespace

void CreateMessagesResourceManager(Zorv::Localization::LANGUAGE language)
{
    VltMessagesResourceManager::CreateInstance(language);
}

Zorv::Localization::MessagesResourceManager* GetMessagesResourceManager()
{
    return VltMessagesResourceManager::GetInstance();
}

void ResetMessagesLocalizationManager(Zorv::Localization::LANGUAGE language)
{
    VltMessagesLocalizationManager::ResetInstance(language);
}

Zorv::Localization::MessagesLocalizationManager* GetMessagesLocalizationManager()
{
    return VltMessagesLocalizationManager::GetInstance();
}

void InitializeMessagesExtension()
{
    using namespace Zorv::Network::GuiUnits;
    // Attaching runs each unit's Init, in this order.
    Attach("App", new VltUssdFormUnit("UssdForm"));
    Attach("App", new VltNewSmsFormUnit("NewSmsForm"));
    Attach("App", new VltOpenSmsFormUnit("OpenSmsForm"));
    Attach("App.DetailedForm.Tabs",
           new Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedMessageTabUnit("MessagesTab"));
}

void DeinitializeMessagesExtension()
{
    VltMessagesResourceManager::DeleteInstance();
    VltMessagesLocalizationManager::DeleteInstance();
}
