/*
 * Picks the two background colours from the skin's resources and forwards them to the base form
 * with the image. One static flag, shared by the forms, decides whether the inactive colour may
 * differ; it is read when a background is set, not when the form is painted.
 */
#include "AgentFrame/AgentForm.h"

#include "AgentFrame/Localization/ResourceManager.h"

namespace Zorv {
namespace GUI {

bool AgentForm::isActiveFormHighlighted_ = false;

AgentForm::AgentForm(QWidget* parent, QString const& first, QString const& second) : Form(parent, first, second)
{
}

void AgentForm::setActiveFormHighlighted(bool highlighted)
{
    isActiveFormHighlighted_ = highlighted;
}

// Unlocking only enables the form again; a topmost state dropped by locking is not brought back
// here.
void AgentForm::lock(bool locked)
{
    setEnabled(!locked);
    if (locked && isVisible())
        setTopmost(false);
}

void AgentForm::updateLocalization()
{
}

void AgentForm::setBackground(QString const& imagePath)
{
    QPair<QColor, QColor> const colors = BackgroundColors();
    Form::setBackground(imagePath, colors.first, colors.second);
}

void AgentForm::setBackground(QPixmap const& image)
{
    QPair<QColor, QColor> const colors = BackgroundColors();
    Form::setBackground(image, colors.first, colors.second);
}

QPair<QColor, QColor> AgentForm::BackgroundColors()
{
    // Without a skin the forwarder has logged it; the image is drawn unchanged.
    Localization::ResourceManager* resources = Localization::ResourceManager::GetInstance();
    if (resources == nullptr)
        return qMakePair(QColor(), QColor());
    QColor const active(resources->FormColorActive());
    QColor const inactive = isActiveFormHighlighted_ ? QColor(resources->FormColorInactive()) : active;
    return qMakePair(active, inactive);
}

} // namespace GUI
} // namespace Zorv
