#include "Basis/Plugin/InterfaceContainer.h"

namespace Zorv {
namespace Plugin {

InterfaceContainer::InterfaceContainer()
{
    AddInterface(GetInterfaceName<InterfaceProvider>(), static_cast<InterfaceProvider*>(this));
    AddInterface(GetInterfaceName<InterfaceContainer>(), this);
}

void* InterfaceContainer::TryGetInterface(QString const& name) const
{
    return interfaces_.value(name, nullptr);
}

void InterfaceContainer::AddInterface(QString const& name, void* pointer)
{
    interfaces_.insert(name, pointer);
}

void InterfaceContainer::RemoveInterface(QString const& name)
{
    interfaces_.remove(name);
}

} // namespace Plugin
} // namespace Zorv
