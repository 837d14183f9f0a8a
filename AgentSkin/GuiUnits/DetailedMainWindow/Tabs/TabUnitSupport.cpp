#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"

#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

namespace {

// Room on either side of a gray button's text: what the roomier buttons of
// the tabs keep, well clear of the image's 4 px rim.
int const GrayButtonTextPadding = 16;
// The gap the tabs' designs keep between neighbouring controls of a row.
int const RowGap = 12;

} // namespace

QString CurrentViewGroup()
{
    GuiPropertiesUnit const* window = GuiUnitsTree::Root()["App.DetailedForm.Properties"].GetUnit<GuiPropertiesUnit>();
    return window != nullptr ? window->GetProperty<QString>("CurrentViewGroup") : QString();
}

void SetTabIconUrls(GuiUnitBase* tab, TabIconUrls const& urls)
{
    GuiPropertiesUnit* properties = (*tab->GetNode())["Properties"].GetUnit<GuiPropertiesUnit>();
    if (ALARM_IF(properties == NULL))
        return;
    properties->SetProperty<QString>("IconUrlNormal", urls.normal);
    properties->SetProperty<QString>("IconUrlHover", urls.hover);
    properties->SetProperty<QString>("IconUrlPressed", urls.pressed);
    properties->SetProperty<QString>("IconUrlDisabled", urls.disabled);
}

void DressGrayBigButton(GUI::Button* button)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    button->setBorders(4, 4, 4, 4);
    button->setImage(resources->GrayButtonBigPixmap_Normal(), resources->GrayButtonBigPixmap_Hover(),
                     resources->GrayButtonBigPixmap_Pressed(), QPixmap());
}

void SetGrayButtonText(GUI::Button* button, QString const& text)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    button->setText(text, QColor(resources->GrayButtonTextColor2_Normal()),
                    QColor(resources->GrayButtonTextColor2_Hover()), QColor(resources->GrayButtonTextColor2_Pressed()));
}

void FitGrayButtonRow(QList<QWidget*> const& row)
{
    int left = row.isEmpty() ? 0 : row.first()->x();
    for (QWidget* control : row)
    {
        if (auto* button = qobject_cast<GUI::Button*>(control))
        {
            // The text's font comes from the style sheet.
            QLabel* label = button->textLabel();
            label->ensurePolished();
            int const text = label->fontMetrics().horizontalAdvance(button->text());
            button->resize(qMax(button->minimumWidth(), text + 2 * GrayButtonTextPadding), button->height());
        }
        control->move(left, control->y());
        left += control->width() + RowGap;
    }
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
