#include "AgentSkin/Forms/FormLayout.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

namespace Zorv {
namespace GUI {
namespace FormLayout {

namespace {

SmartButton* FixedTitleButton(QWidget* form, char const* name, int x)
{
    auto* button = Make<SmartButton>(form, name, QRect(x, 10, 28, 28));
    SetFixedPolicy(button);
    return button;
}

} // namespace

void SetFixedPolicy(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void SetPlainFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
}

Button* SwitchButton(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* button = Make<Button>(parent, name, geometry);
    button->setStyleSheet(QStringLiteral("Zorv--GUI--Button #TextLabel\n{\n\tfont: bold 9px \"Tahoma\" ;\n}"));
    SetPlainFrame(button);
    return button;
}

Label* Title(QWidget* form, char const* name, QRect const& geometry, char const* color)
{
    auto* label = Make<Label>(form, name, geometry);
    label->setStyleSheet(QStringLiteral("#%1 {\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: 20px;\n\tcolor: %2;\n}")
                             .arg(QLatin1String(name), QLatin1String(color)));
    return label;
}

SmartButton* CloseTitleButton(QWidget* form, int x)
{
    SmartButton* button = FixedTitleButton(form, "CloseButton", x);
    button->setBaseSize(0, 0);
    button->setFont(QFont());
    button->setFocusPolicy(Qt::NoFocus);
    button->setContextMenuPolicy(Qt::NoContextMenu);
    return button;
}

SmartButton* TitleButton(QWidget* form, char const* name, int x)
{
    SmartButton* button = FixedTitleButton(form, name, x);
    QFont font;
    font.setWeight(50);
    font.setItalic(false);
    button->setFont(font);
    SetPlainFrame(button);
    return button;
}

} // namespace FormLayout
} // namespace GUI
} // namespace Zorv
