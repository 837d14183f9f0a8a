#include "Widgetry/GuiUnits/GuiUnitsTreeScriptClass.h"

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptString>

// The types the engine passes through QScriptClass::extension.
Q_DECLARE_METATYPE(QScriptContext*)
Q_DECLARE_METATYPE(QScriptValue)

namespace Zorv {
namespace GuiUnits {

namespace {

char const HolderName[] = "GuiUnitsTreeScriptClass";

// Deletes the engine's script class with the engine.
class ScriptClassHolder : public QObject
{
public:
    ScriptClassHolder(QScriptEngine* engine, GuiUnitsTreeScriptClass* scriptClass)
        : QObject(engine), scriptClass_(scriptClass)
    {
        setObjectName(HolderName);
    }
    ~ScriptClassHolder() override { delete scriptClass_; }

    GuiUnitsTreeScriptClass* Get() const { return scriptClass_; }

private:
    GuiUnitsTreeScriptClass* scriptClass_;
};

// The node a wrapper names, or null when the value is no wrapper or there is no tree.
GuiUnitsTreeNode* NodeOf(QScriptValue const& wrapper, QString* path = nullptr)
{
    if (dynamic_cast<GuiUnitsTreeScriptClass*>(wrapper.scriptClass()) == nullptr ||
        GuiUnitsTree::GetInstance() == nullptr)
        return nullptr;
    QString const nodePath = wrapper.data().toString();
    if (path != nullptr)
        *path = nodePath;
    return &GuiUnitsTree::Root()[nodePath];
}

QScriptValue AddScriptable(QScriptContext* context, QScriptEngine* engine)
{
    GuiUnitsTreeNode* node = NodeOf(context->thisObject());
    if (node == nullptr)
        return engine->undefinedValue();
    auto* unit = new GuiScriptableUnit(context->argument(0).toString(), context->argument(1));
    bool const added = node->AddChildUnit(unit) != nullptr;
    if (!added)
        delete unit;
    return QScriptValue(added);
}

GuiPropertiesUnit* PropertiesOf(QScriptContext* context)
{
    GuiUnitsTreeNode* node = NodeOf(context->thisObject());
    return node != nullptr ? dynamic_cast<GuiPropertiesUnit*>(node->GetUnit()) : nullptr;
}

QScriptValue GetProperty(QScriptContext* context, QScriptEngine* engine)
{
    GuiPropertiesUnit* properties = PropertiesOf(context);
    if (properties == nullptr)
        return engine->undefinedValue();
    return engine->toScriptValue(properties->GetPropertyVariant(context->argument(0).toString()));
}

QScriptValue SetProperty(QScriptContext* context, QScriptEngine*)
{
    GuiPropertiesUnit* properties = PropertiesOf(context);
    if (properties == nullptr)
        return QScriptValue(false);
    properties->SetPropertyVariant(context->argument(0).toString(), context->argument(1).toVariant());
    return QScriptValue(true);
}

// Printing a node never runs its unit.
QScriptValue ToString(QScriptContext* context, QScriptEngine*)
{
    return QScriptValue("[GuiUnitsTreeNode " + context->thisObject().data().toString() + "]");
}

QScriptValue ValueOf(QScriptContext* context, QScriptEngine*)
{
    return context->thisObject();
}

} // namespace

GuiUnitsTreeScriptClass::GuiUnitsTreeScriptClass(QScriptEngine* engine)
    : QScriptClass(engine), methods_(engine->newObject())
{
    methods_.setProperty("addScriptable", engine->newFunction(&AddScriptable, 2));
    methods_.setProperty("getProperty", engine->newFunction(&GetProperty, 1));
    methods_.setProperty("setProperty", engine->newFunction(&SetProperty, 2));
    methods_.setProperty("toString", engine->newFunction(&ToString, 0));
    methods_.setProperty("valueOf", engine->newFunction(&ValueOf, 0));
}

GuiUnitsTreeScriptClass* GuiUnitsTreeScriptClass::ForEngine(QScriptEngine* engine)
{
    auto* holder = static_cast<ScriptClassHolder*>(engine->findChild<QObject*>(HolderName, Qt::FindDirectChildrenOnly));
    if (holder == nullptr)
        holder = new ScriptClassHolder(engine, new GuiUnitsTreeScriptClass(engine));
    return holder->Get();
}

QScriptValue GuiUnitsTreeScriptClass::Wrap(QString const& path)
{
    return engine()->newObject(this, QScriptValue(path));
}

QScriptClass::QueryFlags GuiUnitsTreeScriptClass::queryProperty(QScriptValue const&, QScriptString const&,
                                                                QueryFlags flags, uint*)
{
    return flags & HandlesReadAccess;
}

QScriptValue GuiUnitsTreeScriptClass::property(QScriptValue const& object, QScriptString const& name, uint)
{
    QScriptValue const method = methods_.property(name, QScriptValue::ResolveLocal);
    if (method.isValid())
        return method;
    QString path;
    if (NodeOf(object, &path) == nullptr)
        return engine()->undefinedValue();
    QString const childPath = path.isEmpty() ? name.toString() : path + "." + name.toString();
    GuiUnitsTree::Root()[childPath];
    return Wrap(childPath);
}

QScriptValue::PropertyFlags GuiUnitsTreeScriptClass::propertyFlags(QScriptValue const&, QScriptString const&, uint)
{
    return QScriptValue::ReadOnly | QScriptValue::Undeletable;
}

bool GuiUnitsTreeScriptClass::supportsExtension(Extension extension) const
{
    return extension == Callable;
}

QVariant GuiUnitsTreeScriptClass::extension(Extension, QVariant const& argument)
{
    auto* context = qvariant_cast<QScriptContext*>(argument);
    QString path;
    GuiUnitsTreeNode* node = NodeOf(context->callee(), &path);
    QSharedPointer<GuiUnitBase> const unit = node != nullptr ? node->GetUnitShare() : nullptr;
    QScriptValue result;
    if (auto* executable = dynamic_cast<Executable*>(unit.data()))
        Executable::RunGuarded(path, [&] { result = executable->ExecuteScriptable(context->argumentsObject()); });
    return QVariant::fromValue(result.isValid() ? result : engine()->undefinedValue());
}

QString GuiUnitsTreeScriptClass::name() const
{
    return HolderName;
}

} // namespace GuiUnits
} // namespace Zorv
