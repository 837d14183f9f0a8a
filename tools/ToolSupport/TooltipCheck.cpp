#include "tools/ToolSupport/TooltipCheck.h"

#include "tools/ToolSupport/WindowTextCheck.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

#include <memory>

namespace Zorv {
namespace Tools {

namespace {

QString const ProbeText = QStringLiteral("Tooltip");

// The tooltip drawn over the widget, alone: the label is made anew for each,
// as a tooltip already shown keeps the style of the widget it was shown over.
QImage TooltipPicture(QWidget* widget)
{
    delete ShownTooltip();
    QToolTip::showText(widget->mapToGlobal(QPoint(0, 0)), ProbeText, widget);
    std::unique_ptr<QLabel> const tooltip(ShownTooltip());
    return tooltip != nullptr ? tooltip->grab().toImage() : QImage();
}

// What decides a tooltip's look over the widget: its class and the style
// sheets on it and on its parents.
QString LookKey(QWidget const* widget)
{
    QStringList key{QLatin1String(widget->metaObject()->className())};
    for (QWidget const* w = widget; w != nullptr; w = w->parentWidget())
        key << w->styleSheet();
    return key.join(QChar(0));
}

} // namespace

QLabel* ShownTooltip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        if (widget->inherits("QTipLabel"))
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

QStringList TooltipCheck::Check(QWidget* window)
{
    QStringList faults;
    QList<QWidget*> widgets{window};
    widgets << window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
    {
        if ((widget == window || (!widget->isWindow() && widget->isVisibleTo(window))) && !LooksPlain(widget))
            faults << QString("%1: a tooltip over it takes the look of its style sheet").arg(WidgetPath(widget, window));
    }
    return faults;
}

bool TooltipCheck::LooksPlain(QWidget* widget)
{
    if (reference_.isNull())
    {
        QWidget plain;
        reference_ = TooltipPicture(&plain);
    }
    QString const key = LookKey(widget);
    auto known = looks_.constFind(key);
    if (known == looks_.constEnd())
        known = looks_.insert(key, TooltipPicture(widget) == reference_);
    return known.value();
}

} // namespace Tools
} // namespace Zorv
