#pragma once

#include "Basis/System/Type.h"

#include <QScopedPointer>
#include <QString>

namespace Zorv {
namespace Plugin {

// The process-wide registry of interfaces that run-time loaded libraries reach
// by type name without linking against the program that registered them.
class InterfaceProvider
{
public:
    virtual ~InterfaceProvider() = default;
    virtual void* TryGetInterface(QString const& name) const = 0;

    // Takes ownership; a registry set earlier is reported and replaced.
    static void SetInstance(InterfaceProvider* provider);
    static InterfaceProvider* GetInstance();

    template <typename T>
    static T* GetInterface()
    {
        return static_cast<T*>(GetInterfaceByName(GetInterfaceName<T>()));
    }

    // The full type name, namespaces included, under which T is registered.
    template <typename T>
    static QString GetInterfaceName()
    {
        return QString::fromStdString(System::Type::Demangle(typeid(T).name()));
    }

private:
    // Reports and logs a missing interface.
    static void* GetInterfaceByName(QString const& name);

    static QScopedPointer<InterfaceProvider> instance_;
};

} // namespace Plugin
} // namespace Zorv
