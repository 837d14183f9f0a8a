#pragma once

#include "AgentSkin/GuiUnits/WebContentFormUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

// The feedback window at "App.FeedbackForm", titled in the user's language.
class VltFeedbackFormUnit : public Zorv::GuiUnits::WebContentFormUnit
{
public:
    explicit VltFeedbackFormUnit(QString const& id);

protected:
    QString TitleText() const override;
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
