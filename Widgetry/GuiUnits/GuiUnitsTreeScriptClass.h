#pragma once

#include <QScriptClass>
#include <QScriptValue>

namespace Zorv {
namespace GuiUnits {

// Script wrappers of tree nodes. A wrapper holds its node's path, never a
// pointer: every access looks the path up in the tree of the moment, and
// gives undefined, creating nothing, when there is no tree.
// Reading w.Name gives the child's wrapper; calling w(...) runs the node's
// unit with the arguments object. The method names below win over child names.
class GuiUnitsTreeScriptClass : public QScriptClass
{
public:
    // The engine's own instance, made on first use and deleted with the engine.
    static GuiUnitsTreeScriptClass* ForEngine(QScriptEngine* engine);

    QScriptValue Wrap(QString const& path);

    QueryFlags queryProperty(QScriptValue const& object, QScriptString const& name, QueryFlags flags,
                             uint* id) override;
    QScriptValue property(QScriptValue const& object, QScriptString const& name, uint id) override;
    QScriptValue::PropertyFlags propertyFlags(QScriptValue const& object, QScriptString const& name,
                                              uint id) override;
    bool supportsExtension(Extension extension) const override;
    QVariant extension(Extension extension, QVariant const& argument) override;
    QString name() const override;

private:
    explicit GuiUnitsTreeScriptClass(QScriptEngine* engine);

    QScriptValue methods_;
};

} // namespace GuiUnits
} // namespace Zorv
