#pragma once

// The service's managers and stores in a fuzz target's process, as the
// service runs them, for the targets that drive its pipes: the stores hold a
// message and a profile with a mark in their personal fields, and the seat's
// session is this process's.
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/IO/File.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/StoresFolder.h"

#include <QCoreApplication>
#include <memory>
#include <unistd.h>

namespace Zorv {
namespace Testing {

inline QString const Mark = QStringLiteral("Fuzz-Personal-Mark");
// The seat's peer is this process, whose start time the peer rule checks.
inline pid_t const SeatPid = ::getpid();
inline pid_t const ForeignPid = 4102;
// Under a private run-time root the service's own uid passes the peer rule.
inline uid_t const ForeignUid = ::getuid() == 65534 ? 65533 : 65534;

// The mark as it travels: UTF-16 code units, little-endian.
inline QByteArray MarkBytes()
{
    QByteArray bytes;
    for (QChar const c : Mark)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

class FuzzSessions : public Communication::LoginSessions
{
public:
    QByteArray GetSessionName(pid_t pid) const override { return pid == SeatPid ? "7" : QByteArray(); }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "7"; }
};

// The service's managers once; the stores' files with the marked entries, put back before each input.
class FuzzService
{
public:
    // Without running devices, nothing polls the modem kit: its library's
    // statics go at exit while a device's thread may still poll it, until the
    // destructor stops the devices.
    explicit FuzzService(bool devicesRunning = true) : devicesRunning_(devicesRunning)
    {
        ServiceSettings::InitializeSettings();
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
        if (devicesRunning)
            ServiceFacade::GetDeviceManager()->Start();
        MainService::GetInstance()->SubscribeManagerEvents();
        // Nothing a call asks for starts a program.
        Communication::AgentProxy::ReplaceProgramStarter([](QString const&) {});
        Communication::LoginSessions::Replace(std::make_shared<FuzzSessions>());

        Testing::MakeStoresFolder();
        messagesPath_ = MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME);
        profilesPath_ = MainService::GetStoreFile(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME);
        Network::MessageManager* messages = ServiceFacade::GetMessageManager();
        messages->Load(messagesPath_);
        auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
        sms->SetAddress(Mark);
        sms->SetContent(Mark);
        sms->SetDeviceId(Mark);
        messages->AddMessage(sms);
        messages->Save();
        Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
        Network::NetworkProfile profile("{f022}");
        profile.name = "Work";
        profile.apn = "internet.work";
        profile.userName = Mark;
        profile.password = Mark;
        profiles->AddChangeNetworkProfile(profile);
        profiles->Save(profilesPath_);
        messagesImage_ = System::IO::File::ReadAllBytes(messagesPath_);
        profilesImage_ = System::IO::File::ReadAllBytes(profilesPath_);
        seeded_ = Stores();
    }

    // At exit, before the leak check: the managers' script engine holds what the checker cannot follow.
    ~FuzzService()
    {
        MainService::GetInstance()->UnsubscribeManagerEvents();
        if (devicesRunning_)
            ServiceFacade::GetDeviceManager()->Stop();
        ServiceFacade::Deinitialize();
    }

    // Only after an input that changed them: writing and reading them is most of an input's time.
    void Restore() const
    {
        if (Stores() == seeded_)
            return;
        System::IO::File::WriteAllSecretBytes(messagesPath_, messagesImage_);
        System::IO::File::WriteAllSecretBytes(profilesPath_, profilesImage_);
        ServiceFacade::GetMessageManager()->Load(messagesPath_);
        ServiceFacade::GetNetworkProfileManager()->Load(QString(), profilesPath_);
    }

private:
    // What the peers can change in the stores, as it travels.
    static QByteArray Stores()
    {
        Communication::ProtocolMessage stores;
        Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
        stores << ServiceFacade::GetMessageManager()->GetMessages() << profiles->GetAllProfiles()
               << profiles->GetActiveProfileId();
        return QByteArray(stores.GetBuffer(), stores.GetBufferLen());
    }

    bool const devicesRunning_;
    QByteArray seeded_;
    QString messagesPath_;
    QString profilesPath_;
    QByteArray messagesImage_;
    QByteArray profilesImage_;
};

// The service's managers without running devices.
class FuzzServiceWithoutDevices : public FuzzService
{
public:
    FuzzServiceWithoutDevices() : FuzzService(false) {}
};

// The application object, the script engines' set-up and the managers (of
// type Service), once per process; named for the target's program.
template <typename Service = FuzzService>
FuzzService const& FuzzedService(char* name)
{
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // QtScript's first run is the process's, not the first input's.
    static bool const setUp = (SetUpScriptEngines(name), true);
    (void)setUp;
    static std::unique_ptr<Service const> const service = MakeOutOfLeakSight<Service const>();
    return *service;
}

} // namespace Testing
} // namespace Zorv
