// The network's balance and phone-number answers as the service reads them:
// USSD replies and announced SMS through a balance manager with the command
// file the product ships, signed, on the service's device manager and message
// store, from a scripted modem whose SIM is of the file's network. A balance
// read must be an amount of two decimals, a number read digits after an
// optional "+", and nothing may crash.
// Input: records of [kind byte][16-bit little-endian length][UTF-8 text].
// Kind bits 0-1: 0 the balance chat's reply, 1 the number chat's reply, 2 an
// SMS from the announced sender, 3 a new request (bit 2: of the number);
// bits 2-4 of a reply: its USSD status.
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/Service/Facilities/DevelopmentNetworkCommands.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/ScriptedDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Zorv;
using Facilities::BalanceManager;
using Testing::ScriptedDevice;

namespace {

[[noreturn]] void Fail(char const* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The service once, its modem present; the command file written and signed
// by the build's signer in a folder of its own, trusted as the service
// trusts its content.
class FuzzService
{
public:
    FuzzService()
    {
        if (!folder_.isValid() || !QDir().mkpath(Folder()))
            Fail("cannot make the command folder");
        if (!QFile::copy(VELANTA_SOURCE_DIR "/Content/NetworkConfig/commandConfigs.xml", Path()))
            Fail("cannot copy the shipped command file");
        QProcess signer;
        signer.start(VELANTA_MANIFEST_SIGNER, {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, Folder()});
        if (!signer.waitForFinished(30000) || signer.exitStatus() != QProcess::NormalExit || signer.exitCode() != 0)
            Fail("cannot sign the command file");

        // Every kind the service registers is scripted: a real kit or Wi-Fi
        // device would poll the host from its own threads.
        for (Network::DEVICE_KIND kind : {Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad, Network::DEVICE_KIND_Airport})
            ScriptedDevice::RegisterKind(kind);
        ServiceSettings::InitializeSettings();
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
        {
            auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
            System::CriticalSectionLock guard(*security);
            security->GetFileSystemConfiguration().RegisterVerifiableDirectory(Folder());
        }
        ServiceFacade::GetDeviceManager()->Start();
        MainService::GetInstance()->SubscribeManagerEvents();
        modem_ = ScriptedDevice::Of(*ServiceFacade::GetDeviceManager(), Network::DEVICE_KIND_ComPort);
        modem_->supports3gpp = true;
        modem_->recordRaw = true;
        Network::DeviceInfo info;
        info.imei = "356938035643809";
        info.imsi = Testing::Imsi;
        modem_->SetDeviceInfo(info);
    }

    // At exit, before the leak check: the managers' script engine holds what the checker cannot follow.
    ~FuzzService()
    {
        MainService::GetInstance()->UnsubscribeManagerEvents();
        ServiceFacade::GetDeviceManager()->Stop();
        ServiceFacade::Deinitialize();
    }

    QString Path() const { return Folder() + "/commandConfigs.xml"; }
    ScriptedDevice& Modem() const { return *modem_; }

    // Lets what the modem raised run, then notes the chats its requests opened.
    void Settle()
    {
        for (int round = 0; round < 3; ++round)
            modem_->Drain();
        for (QString const& call : qAsConst(modem_->rawCalls))
        {
            QStringList const parts = call.split(':');
            if (parts.at(0) == "ussd")
                chats_.insert(parts.at(1), parts.value(2));
        }
        modem_->rawCalls.clear();
    }

    QString Chat(QString const& request) const { return chats_.value(request); }

private:
    QString Folder() const { return folder_.path() + "/NetworkConfig"; }

    QTemporaryDir folder_;
    ScriptedDevice* modem_ = nullptr;
    QMap<QString, QString> chats_;
};

void Sms(FuzzService& service, QString const& text)
{
    QSharedPointer<Network::Messages::IncomingSimpleSmsMessage> const sms(
        new Network::Messages::IncomingSimpleSmsMessage);
    sms->SetAddress("Velanta");
    sms->SetContent(text);
    sms->SetDeviceId(service.Modem().GetDeviceInfo().GetDeviceId());
    sms->SetTimeStamp(System::DateTime::Now());
    sms->SetUnread(true);
    service.Modem().OnMessageReceived(sms);
}

void Play(FuzzService& service, BalanceManager& manager, uint8_t kind, QString const& text)
{
    int const status = (kind >> 2) % (Network::Messages::USSD_STATUS_Other + 1);
    switch (kind & 3)
    {
    case 0:
    case 1:
        service.Modem().OnRawUssdReceived(text, static_cast<Network::Messages::USSD_STATUS>(status),
                                          service.Chat((kind & 3) == 0 ? "*100#" : "*111#"));
        break;
    case 2:
        Sms(service, text);
        break;
    default:
        if (kind & 4)
            manager.RefreshMsisdn(-1);
        else
            manager.RefreshBalance(true, -1);
        break;
    }
    service.Settle();
}

void CheckResults(BalanceManager const& manager)
{
    static QRegularExpression const balance("^-?\\d+\\.\\d\\d$");
    static QRegularExpression const number("^\\+?\\d+$");
    QString const read = manager.GetCachedBalance();
    if (!read.isEmpty() && !balance.match(read).hasMatch())
        Fail("a balance outside its pattern");
    QString const phone = ServiceSettings::GetPhoneNumber(Testing::Imsi);
    if (!phone.isEmpty() && !number.match(phone).hasMatch())
        Fail("a phone number outside its pattern");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static int argc = 1;
    static char name[] = "BalanceRepliesFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // QtScript's first run is the process's, not the first input's.
    static bool const setUp = (Zorv::Testing::SetUpScriptEngines(name), true);
    (void)setUp;
    static std::unique_ptr<FuzzService> const service = Zorv::Testing::MakeOutOfLeakSight<FuzzService>();

    // A manager of its own each time; the modem arrives and asks for the number.
    ServiceSettings::SetPhoneNumber(Testing::Imsi, QString());
    BalanceManager manager(false);
    manager.LoadCommandConfigs(service->Path());
    manager.Start();
    service->Modem().Report(Network::DEVICE_STATE_Ready);
    service->Settle();
    for (size_t offset = 0; offset + 3 <= size;)
    {
        size_t const length = std::min<size_t>(data[offset + 1] | (data[offset + 2] << 8), size - offset - 3);
        Play(*service, manager, data[offset],
             QString::fromUtf8(reinterpret_cast<char const*>(data + offset + 3), static_cast<int>(length)));
        offset += 3 + length;
    }
    CheckResults(manager);
    manager.Stop();
    service->Modem().Report(Network::DEVICE_STATE_Absent);
    service->Settle();
    // The chats and messages it left go, so that each input meets an empty store.
    Network::MessageManager* const store = ServiceFacade::GetMessageManager();
    for (QSharedPointer<Network::Message> const& message : store->GetMessages())
        store->RemoveMessage(message->GetMessageId());
    return 0;
}
