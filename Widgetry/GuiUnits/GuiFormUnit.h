#pragma once

#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

#include <QColor>
#include <QMap>

class QGraphicsEffect;

namespace Zorv {
namespace GuiUnits {

class GuiPropertiesUnit;

// A factory unit whose widget is a top-level form. The form's state shows in
// its "Properties": "IsOpen", "IsVisible", "Width" and "Height".
class GuiFormUnit : public GuiFactoryUnit
{
public:
    explicit GuiFormUnit(QString const& id);

    virtual void Show();
    // 1 when the dialog was accepted, else 0.
    virtual int ShowModal();
    // Nothing while the widget does not exist.
    virtual void Hide();
    virtual void Close();
    virtual void Minimize();
    // Always stored; applied to an existing widget when both are at least 1.
    virtual void Resize(int width, int height);

    void DisableReject(bool disabled);
    // Graphics effects are not applied in this edition: an empty map, nothing put back.
    QMap<QWidget*, QGraphicsEffect*> ApplyEffects(QColor const& color, double strength);
    void RestoreEffects(QMap<QWidget*, QGraphicsEffect*> const& effects);

    // "Properties" (unless present), the form's "Actions" ("Resize" bound only
    // when asked) and the "Events.Created" hook that ties the widget to the unit.
    void AddFormNodes(bool resizeAction);

private:
    void OnWidgetCreated(QWidget* widget);
    void SetProperty(QString const& name, QVariant const& value);
    void ApplySize(QWidget* widget, int width, int height);
};

} // namespace GuiUnits
} // namespace Zorv
