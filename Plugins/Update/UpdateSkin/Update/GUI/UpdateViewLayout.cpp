#include "Plugins/Update/UpdateSkin/Update/GUI/UpdateViewLayout.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

namespace Zorv {
namespace Update {
namespace GUI {
namespace UpdateViewLayout {

using Zorv::GUI::FormLayout::Make;

void SetUpView(QWidget* view, char const* name)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QLatin1String(name));
    view->resize(512, 380);
}

Zorv::GUI::Label* MessageLabel(QWidget* view, int height)
{
    auto* label = Make<Zorv::GUI::Label>(view, "TextLabel", QRect(39, 121, 434, height));
    QFont font;
    font.setFamily(QStringLiteral("MetaNormalLFC"));
    label->setFont(font);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    label->setStyleSheet(
        QStringLiteral("QFrame\n{\n\tcolor: rgb(88,88,88);\n\tfont-family: MetaNormalLFC;\n\tfont-size: 18px;\n}"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

Zorv::GUI::Button* ViewButton(QWidget* view, char const* name, int x)
{
    auto* button = Make<Zorv::GUI::Button>(view, name, QRect(x, 314, 94, 37));
    button->setStyleSheet(QStringLiteral("QFrame\n{\n\tborder:none;\n\tfont: 18px \"MetaNormalLFC\";\n}"));
    button->setFrameShape(QFrame::StyledPanel);
    button->setFrameShadow(QFrame::Raised);
    return button;
}

} // namespace UpdateViewLayout
} // namespace GUI
} // namespace Update
} // namespace Zorv
