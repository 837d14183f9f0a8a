#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "Widgetry/Localization/Language.h"

namespace Zorv {
namespace Tools {

// One thing done before a picture is taken.
struct SceneStep
{
    enum KIND
    {
        SetAppProperty, // path: the property's name; arguments: its value
        FireEvent,      // path: the event's node; arguments: the event's arguments
        RunUnit,        // path: the unit; arguments: its arguments
        EnterText,      // path: a line or text edit of the scene's widget by name; arguments: the text
        Click,          // path: a button of the scene's widget by name
        ShowWidget,     // path: a unit with a widget, made and shown if need be
        SelectRow,      // path: an item view of the scene's widget by name; arguments: the row
        ShowTooltip,    // path: a widget of the scene's widget by name, whose tooltip is shown over it
        SetText         // path: a label of the scene's widget by name; arguments: the text
    };
    KIND kind;
    QString path;
    QList<QVariant> arguments;
};

// One picture: what is done, whose widget is grabbed, and which view the
// window must show then (a property of the window's "Properties" and its value).
struct Scene
{
    QString name;
    Localization::LANGUAGE language;
    QList<SceneStep> steps;
    QString unitPath;
    QString expectedProperty;
    QString expectedValue;
};

// A step that sets the window's property name to value.
SceneStep Property(QString const& name, QVariant const& value);

QList<Scene> AllScenes();
// The summary form in each state of a diagnostic report.
QList<Scene> SummaryScenes(Localization::LANGUAGE language);

} // namespace Tools
} // namespace Zorv
