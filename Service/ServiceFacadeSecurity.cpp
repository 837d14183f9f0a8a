// The facade's start-up: interface registry, trust anchors, update constraints.
#include "Service/ServiceFacade.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/Security/CompiledCertificates.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <climits>

namespace Zorv {

using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;
using Security::SecurityConfiguration;
using System::CriticalSectionLock;

namespace {

char const* const ApplicationPackageVersion = "15.08.05.3030";
// Update items name the systems they are for; a Linux service must not take macOS items.
char const* const OperatingSystemType = "LINUX";
// Items are built per word size: the one this service was built for.
int const BuildBitness = static_cast<int>(sizeof(void*) * CHAR_BIT);

QSslCertificate Decode(char const* base64)
{
    return QSslCertificate(QByteArray::fromBase64(base64), QSsl::Der);
}

QString Sha1(QSslCertificate const& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha1).toHex());
}

InterfaceContainer* Registry()
{
    return dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance());
}

} // namespace

void ServiceFacade::Initialize()
{
    {
        CriticalSectionLock guard(syncRoot_);
        isStopping_ = false;
        InterfaceProvider::SetInstance(new InterfaceContainer());
        InitializeSecurityConfiguration();
    }
    Update::UpdatesManager::SetConstantConstraints(System::Environment::GetOperatingSystemVersion(),
                                                   System::Version(ApplicationPackageVersion),
                                                   BuildBitness,
                                                   OperatingSystemType);
    Update::UpdatesManager::StatisticsEvent.Add(&Statistics::ServiceStatisticsManager::ProcessUpdateStatisticsEvent);
    Update::UpdatesManager::ProcessBeforeServiceStart();
}

void ServiceFacade::InitializeSecurityConfiguration()
{
    CriticalSectionLock guard(syncRoot_);
    if (securityConfiguration_ != nullptr)
        return;
    securityConfiguration_ = new SecurityConfiguration();
    securityConfiguration_->SetSecurityEnabled(true);

    QSslCertificate const customer = Decode(CompiledCertificates::CUSTOMER);
    securityConfiguration_->GetFileSystemConfiguration().SetCustomerCertificate(customer);
    securityConfiguration_->GetUpdateConfiguration().SetCustomerCertificate(customer);
    LOG_INFO("Customer certificate: " << Sha1(customer));

    QSslCertificate const reserved = Decode(CompiledCertificates::RESERVED);
    securityConfiguration_->GetUpdateConfiguration().SetReservedCertificate(reserved);
    LOG_INFO("Reserved certificate: " << Sha1(reserved));

    LOG_INFO("Trusted certificates:");
    QList<QSslCertificate> trusted;
    for (char const* base64 : CompiledCertificates::TRUSTED)
    {
        trusted << Decode(base64);
        LOG_INFO("    " << Sha1(trusted.last()));
    }
    securityConfiguration_->GetFileSystemConfiguration().AddTrustedCertificates(trusted);
    securityConfiguration_->GetUpdateConfiguration().AddTrustedCertificates(trusted);

    if (InterfaceContainer* registry = Registry())
        registry->AddInterface(securityConfiguration_);
}

void ServiceFacade::DeinitializeSecurityConfiguration()
{
    if (securityConfiguration_ == nullptr)
        return;
    if (InterfaceContainer* registry = Registry())
        registry->RemoveInterface(InterfaceProvider::GetInterfaceName<SecurityConfiguration>());
    delete securityConfiguration_;
    securityConfiguration_ = nullptr;
}

} // namespace Zorv
