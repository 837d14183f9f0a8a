#include "AgentSkin/GUI/GrayButtonRow.h"

#include "Widgetry/GUI/Button.h"

#include <QLabel>

namespace Zorv {
namespace GUI {

namespace {

// Room on either side of a gray button's text: what the roomier buttons of
// the tabs keep, well clear of the image's 4 px rim.
int const GrayButtonTextPadding = 16;

} // namespace

void FitGrayButtonRow(QList<QWidget*> const& row, Qt::AlignmentFlag anchor, int gap)
{
    if (row.isEmpty())
        return;
    int const rowRight = row.last()->geometry().right();
    int rowWidth = -gap;
    for (QWidget* control : row)
    {
        if (auto* button = qobject_cast<Button*>(control))
        {
            // The text's font comes from the style sheet.
            QLabel* label = button->textLabel();
            label->ensurePolished();
            int const text = label->fontMetrics().horizontalAdvance(button->text());
            button->resize(qMax(button->minimumWidth(), text + 2 * GrayButtonTextPadding), button->height());
        }
        rowWidth += control->width() + gap;
    }
    int left = anchor == Qt::AlignRight ? rowRight + 1 - rowWidth : row.first()->x();
    for (QWidget* control : row)
    {
        control->move(left, control->y());
        left += control->width() + gap;
    }
}

} // namespace GUI
} // namespace Zorv
