/*
 * Builds the parts that the summary form and its views have in common, at fixed pixel positions in
 * a 462 by 310 widget. The label and button helpers return the new control, so that a view can add
 * its own settings.
 */
#include "Plugins/Summary/SummarySkin/Support/GUI/SummaryViewLayout.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

namespace Zorv {
namespace Support {
namespace GUI {
namespace SummaryViewLayout {

using Zorv::GUI::FormLayout::Make;

void SetUpView(QWidget* view, char const* name)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QLatin1String(name));
    view->resize(462, 310);
}

Zorv::GUI::Label* MessageLabel(QWidget* view, char const* name, char const* styleSheet)
{
    // Ends at y = 121 + 121 = 242, two pixels above the button that ViewButton places at 244.
    auto* label = Make<Zorv::GUI::Label>(view, name, QRect(39, 121, 384, 121));
    QFont font;
    font.setFamily(QStringLiteral("MetaNormalLFC"));
    label->setFont(font);
    // A font in the style sheet takes precedence in Qt over the one set above.
    label->setStyleSheet(QLatin1String(styleSheet));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

Zorv::GUI::Button* ViewButton(QWidget* view, char const* name)
{
    auto* button = Make<Zorv::GUI::Button>(view, name, QRect(331, 244, 94, 37));
    button->setStyleSheet(QStringLiteral("QFrame\n{\n\tborder:none;\n\tfont: 18px \"MetaNormalLFC\";\n}"));
    return button;
}

} // namespace SummaryViewLayout
} // namespace GUI
} // namespace Support
} // namespace Zorv
