#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// "QuestionView": a question with Yes and No.
class UpdateQuestionViewUnit : public UpdateViewUnit
{
public:
    explicit UpdateQuestionViewUnit(QString const& id);

    void Init() override;
    bool SetUpdateResult(UPDATE_RESULT result) override;

    virtual void SetText(QString const& text, QString const& additional) = 0;
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
