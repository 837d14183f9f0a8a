/*
 * Sets up the shared web content form with the names and sizes of the feedback window, and looks
 * its title up in the localization manager whenever asked.
 */
#include "AgentSkin/Support/GuiUnits/VltFeedbackFormUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

VltFeedbackFormUnit::VltFeedbackFormUnit(QString const& id)
    : WebContentFormUnit(id, {"FeedbackFormClass", "FeedbackForm", QSize(457, 600), QSize(462, 669), false})
{
}

QString VltFeedbackFormUnit::TitleText() const
{
    return Localization::VltLocalizationManager::GetInstance()->FeedbackForm_TitleText.GetData()->value;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
