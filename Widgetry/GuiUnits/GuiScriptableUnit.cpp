#include "Widgetry/GuiUnits/GuiScriptableUnit.h"

#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/Private/GuiScriptableUnitWidgetableData.h"

#include <QScriptEngine>

namespace Zorv {
namespace GuiUnits {

QString GuiScriptableUnit::flashRequiredHtml_;
QString GuiScriptableUnit::flashDownloadProgressHtml_;
QString GuiScriptableUnit::flashDownloadCompleteHtml_;
QString GuiScriptableUnit::flashDownloadErrorHtml_;

GuiScriptableUnit::GuiScriptableUnit(QString const& id, QScriptValue const& object) : GuiUnitBase(id), object_(object)
{
}

GuiScriptableUnit::~GuiScriptableUnit()
{
    delete widgetData_.data();
}

QWidget* GuiScriptableUnit::GetWidget()
{
    return widgetData_.isNull() ? nullptr : widgetData_->GetWidget();
}

Private::GuiScriptableUnitWidgetableData* GuiScriptableUnit::GetWidgetData() const
{
    return widgetData_.data();
}

void GuiScriptableUnit::SetWidgetData(Private::GuiScriptableUnitWidgetableData* data)
{
    if (data == widgetData_.data())
        return;
    delete widgetData_.data();
    widgetData_ = data;
}

namespace {

QScriptValue ToScriptValue(QScriptEngine* engine, QVariant const& value)
{
    return engine->toScriptValue(value);
}

QScriptValue ToScriptValue(QScriptEngine*, QScriptValue const& value)
{
    return value;
}

// The arguments as a script array of the object's engine.
template <typename T>
QScriptValue ToArray(QScriptEngine* engine, QList<T> const& args)
{
    QScriptValue array = engine->newArray(static_cast<uint>(args.size()));
    for (int i = 0; i < args.size(); ++i)
        array.setProperty(static_cast<quint32>(i), ToScriptValue(engine, args.at(i)));
    return array;
}

} // namespace

QVariant GuiScriptableUnit::ExecuteVariant(QList<QVariant> const& args)
{
    QScriptEngine* engine = object_.engine();
    return engine != nullptr ? Call(ToArray(engine, args)).toVariant() : QVariant();
}

QScriptValue GuiScriptableUnit::ExecuteScriptable(QList<QScriptValue> const& args)
{
    QScriptEngine* engine = object_.engine();
    return engine != nullptr ? Call(ToArray(engine, args)) : QScriptValue();
}

QScriptValue GuiScriptableUnit::ExecuteScriptable(QScriptValue const& args)
{
    return Call(args);
}

QScriptValue GuiScriptableUnit::GetPropertyScriptable(QString const& name) const
{
    return object_.property(name);
}

namespace {

void HandFlashPages(GuiUnitsTreeNode const& node)
{
    auto* unit = dynamic_cast<GuiScriptableUnit*>(node.GetUnit());
    if (unit != nullptr && unit->GetWidgetData() != nullptr)
        unit->GetWidgetData()->SetFlashHtmlPages(
            GuiScriptableUnit::flashRequiredHtml_, GuiScriptableUnit::flashDownloadProgressHtml_,
            GuiScriptableUnit::flashDownloadCompleteHtml_, GuiScriptableUnit::flashDownloadErrorHtml_);
    for (QSharedPointer<GuiUnitsTreeNode> const& child : node.GetChildNodes())
        HandFlashPages(*child);
}

} // namespace

void GuiScriptableUnit::SetFlashHtmlPages(QString const& required, QString const& downloadProgress,
                                          QString const& downloadComplete, QString const& downloadError)
{
    flashRequiredHtml_ = required;
    flashDownloadProgressHtml_ = downloadProgress;
    flashDownloadCompleteHtml_ = downloadComplete;
    flashDownloadErrorHtml_ = downloadError;
    if (GuiUnitsTree::GetInstance() != nullptr)
        HandFlashPages(GuiUnitsTree::Root());
}

QScriptValue GuiScriptableUnit::Call(QScriptValue const& args)
{
    QScriptValue function = object_;
    if (!function.isFunction())
        function = object_.property("execute");
    if (!function.isFunction())
        return QScriptValue();
    QScriptValue const result = function.call(object_, args);
    QScriptEngine* engine = object_.engine();
    if (engine->hasUncaughtException())
    {
        QString const text = result.toString();
        engine->clearExceptions();
        throw QString("script exception: " + text);
    }
    return result;
}

} // namespace GuiUnits
} // namespace Zorv
