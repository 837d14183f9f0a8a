// The background service and its own control tool: systemd runs it without an
// argument; with a control switch it does one job on its unit and exits
// (VelantaInternetService --help).
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/HelpRequest.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Service.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/ServiceFolders.h"
#include "Service/ServiceSettings.h"
#include "VelantaInternetService/AllocatorThresholds.h"
#include "VelantaInternetService/ControlSwitches.h"
#include "VelantaInternetService/ServiceRunLock.h"

#include <QCoreApplication>
#include <QDir>

using namespace Zorv;

int main(int argc, char* argv[])
{
    if (System::AnswerHelpRequestAnywhere(argc, argv, ControlSwitches::GetUsage().c_str()))
        return 0;
    // Before any thread exists, so that every thread inherits it.
    System::Service::BlockTerminationSignal();
    AllocatorThresholds::Fix();
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments().mid(1);
    // Before anything of the service's is opened; the one-job runs take none.
    int refused = 0;
    if (!ControlSwitches::PicksJob(arguments) && !ServiceRunLock::Take(&refused))
        return refused;
    bool const droppedCatalogueCache = ServiceSettings::InitializeSettings();
    if (ServiceSettings::IsAssertEnabled())
        System::Assert::isEnabled_ = true;
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    System::HttpUtils::SetUserAgentVersion("Velanta Internet", ProductVersion::MARKED_FULL);
    System::HttpUtils::SetTrustedCertificateFile(ServiceSettings::GetTrustedServerCertificateFile());
    System::Logger* const log = System::Logger::GetInstance();
    log->SetFilename(System::Environment::GetGlobalLogsDirectory() + "/VelantaInternetService.log");
    log->SetMaxSize(2097152);
    log->SetLogEnabled(ServiceSettings::IsLogEnabled());
    if (droppedCatalogueCache)
        ServiceSettings::LogDroppedCatalogueCache();
    if (!ControlSwitches::PicksJob(arguments))
        ServiceFolders::Prepare();
    if (!System::RuntimePaths::GetRoot().isEmpty())
        Communication::LoginSessions::Replace(std::make_shared<Communication::RuntimeRootLoginSessions>());
    return ControlSwitches::Run(arguments);
}
