#pragma once

#include <QObject>
#include <functional>

namespace Zorv {
namespace GuiUnits {

// A listener to one signal of an object, living as that object's child. It
// calls nothing while the units tree is disposing, and whatever its call
// throws is logged as ERROR: a handler must not end the program inside Qt's event loop.
class SignalAdapterBase : public QObject
{
    Q_OBJECT

protected:
    explicit SignalAdapterBase(QObject* source);

    // Connects by the string forms; a failure reports the connect expression.
    void Connect(QObject* source, char const* signal, char const* slot);
    // Runs call unless the tree is disposing; what names the call in the log.
    static void Run(QString const& what, std::function<void()> const& call);
};

} // namespace GuiUnits
} // namespace Zorv
