#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkLoginSettings.h"

#include "Basis/System/RegistryUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

char const* const HilinkLoginSettings::DOMAIN = "com.zorv.hilink";
char const* const HilinkLoginSettings::PASSWORD_KEY = "LoginPassword";
char const* const HilinkLoginSettings::DEFAULT_PASSWORD = "Bolux";

QString HilinkLoginSettings::ReadPassword()
{
    return System::RegistryUtils::ReadGlobalStringVariable(Domain(), PASSWORD_KEY, DEFAULT_PASSWORD);
}

void HilinkLoginSettings::WritePassword(QString const& password)
{
    System::RegistryUtils::WriteGlobalStringVariable(Domain(), PASSWORD_KEY, password);
}

QString HilinkLoginSettings::Domain()
{
    System::RegistryUtils::KeepDomainOwnerOnly(DOMAIN);
    return DOMAIN;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
