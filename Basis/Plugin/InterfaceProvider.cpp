#include "Basis/Plugin/InterfaceProvider.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Plugin {

QScopedPointer<InterfaceProvider> InterfaceProvider::instance_;

void InterfaceProvider::SetInstance(InterfaceProvider* provider)
{
    ALARM_IF_UNEQUAL(instance_.data() == NULL, true);
    if (instance_.data() != provider)
        instance_.reset(provider);
}

InterfaceProvider* InterfaceProvider::GetInstance()
{
    ALARM_IF_UNEQUAL(instance_.data() != NULL, true);
    return instance_.data();
}

void* InterfaceProvider::GetInterfaceByName(QString const& name)
{
    InterfaceProvider* provider = GetInstance();
    void* result = provider != nullptr ? provider->TryGetInterface(name) : nullptr;
    ALARM_IF(result == NULL);
    if (result == nullptr)
        LOG_ERROR(System::Type::GetShortName<InterfaceProvider>() << ": Cannot find interface with name " << name);
    return result;
}

} // namespace Plugin
} // namespace Zorv
