/*
 * Forwards the skin's C entry points to its two singleton managers and hangs the summary form with
 * its views into the GUI-units tree. The getters lend out the managers' static instances, so what
 * they return is valid only until the instance is replaced or DeinitializeSummaryExtension deletes
 * it.
 */
#include "Plugins/Summary/SummarySkin/SummarySkinExports.h"

#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryResourceManager.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryFormUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryInformationalViewUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryProgressViewUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryResultViewUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

using Zorv::Localization::VltSummaryLocalizationManager;
using Zorv::Localization::VltSummaryResourceManager;

void CreateSummaryResourceManager(Zorv::Localization::LANGUAGE language)
{
    VltSummaryResourceManager::CreateInstance(language);
}

Zorv::Localization::SummaryResourceManager* GetSummaryResourceManager()
{
    return VltSummaryResourceManager::GetInstance();
}

void ResetSummaryLocalizationManager(Zorv::Localization::LANGUAGE language)
{
    VltSummaryLocalizationManager::ResetInstance(language);
}

// A reset to English or Russian deletes the manager behind an earlier pointer, so fetch it again
// afterwards; a refused language leaves the pointer valid.
Zorv::Localization::SummaryLocalizationManager* GetSummaryLocalizationManager()
{
    return VltSummaryLocalizationManager::GetInstance();
}

// The form goes in before the views, because their parent path "App.SummaryForm.Views" lies below
// the form's node.
void InitializeSummaryExtension()
{
    using namespace Zorv::Support::GuiUnits;
    // Attaching runs each unit's Init, the form's first.
    Zorv::GuiUnits::GuiUnitsTree::Root()["App"].AddChildUnit(new VltSummaryFormUnit("SummaryForm"));
    auto addView = [](Zorv::GuiUnits::GuiUnitBase* view) {
        Zorv::GuiUnits::GuiUnitsTree::Root()["App.SummaryForm.Views"].AddChildUnit(view);
    };
    addView(new VltSummaryInformationalViewUnit("InformationalView"));
    addView(new VltSummaryProgressViewUnit("ProgressView"));
    addView(new VltSummaryResultViewUnit("ResultView"));
}

// Takes down the two managers only; the units that InitializeSummaryExtension added are not
// removed here.
void DeinitializeSummaryExtension()
{
    VltSummaryResourceManager::DeleteInstance();
    VltSummaryLocalizationManager::DeleteInstance();
}
