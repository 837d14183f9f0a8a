#pragma once

#include "AgentSkin/Forms/WebContentForm.h"
#include "Widgetry/GuiUnits/GuiFormUnit.h"

namespace Zorv {
namespace GuiUnits {

// The unit of a web-content window: its content is the web view of the
// scriptable unit at its child node "Content".
class WebContentFormUnit : public GuiFormUnit
{
public:
    WebContentFormUnit(QString const& id, Forms::WebContentFormKind const& kind);

    void Init() override;
    void Resize(int width, int height) override;
    void updateLocalization() override;

    // Sets the titles; makes the widget when there is none.
    void SetWindowTitle(QString const& text);
    void CloseButton_Clicked();
    void MinimizeButton_Clicked();

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

    // Moves the window back onto the available area of its screen.
    void AdjustFormPosition();
    virtual QString TitleText() const;
    // Runs after the close button hid the window.
    virtual void AfterClosedByButton() {}

private:
    void SetTitles(Forms::WebContentForm* form, QString const& text);
    void EmbedContent(Forms::WebContentForm* form);

    Forms::WebContentFormKind kind_;
};

} // namespace GuiUnits
} // namespace Zorv
