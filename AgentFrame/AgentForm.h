#pragma once

#include "Widgetry/GUI/Form.h"
#include "Widgetry/Localization/Localizable.h"

#include <QColor>
#include <QPair>

namespace Zorv {
namespace GUI {

// The window base of the agent's skins: a form that can be locked, drawn in
// the skin's form colours, and dimmed while inactive once highlighting is on.
class AgentForm : public Form, public Localization::Localizable
{
    Q_OBJECT

public:
    AgentForm(QWidget* parent, QString const& first, QString const& second);

    // Set once during start-up; backgrounds set before keep one look.
    static void setActiveFormHighlighted(bool highlighted);

    // A locked form is disabled and, when visible, no longer kept on top.
    virtual void lock(bool locked);
    void updateLocalization() override;

    void setBackground(QString const& imagePath);
    void setBackground(QPixmap const& image);

private:
    // The active and the inactive colour of the skin, equal while highlighting is off.
    static QPair<QColor, QColor> BackgroundColors();

    static bool isActiveFormHighlighted_;
};

} // namespace GUI
} // namespace Zorv
