#pragma once

#include "Basis/Plugin/InterfaceProvider.h"

#include <QMap>

namespace Zorv {
namespace Plugin {

// The registry itself: names to pointers it does not own.
class InterfaceContainer : public InterfaceProvider
{
public:
    InterfaceContainer();
    ~InterfaceContainer() override = default;

    void* TryGetInterface(QString const& name) const override;
    // Replaces an earlier pointer of the same name.
    virtual void AddInterface(QString const& name, void* pointer);
    virtual void RemoveInterface(QString const& name);

    template <typename T>
    void AddInterface(T* pointer)
    {
        AddInterface(GetInterfaceName<T>(), pointer);
    }

private:
    QMap<QString, void*> interfaces_;
};

} // namespace Plugin
} // namespace Zorv
