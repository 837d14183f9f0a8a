/*
 * Runs a BalanceManager inside the started service, with scripted devices in place of hardware and
 * a fake agent on the pipe. SetUp starts everything except the manager, so a test can still set up
 * the modem before it calls StartManager. Tests then cause events with Report, Scan, Answer and
 * Receive, and read the effects as string lists. TakeSent and TakeAgentCalls return what is new
 * since the last look and then forget it, so the order in which a test calls them matters. Each of
 * these helpers settles the devices first or last, which lets a test compare results without
 * waiting.
 */
#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/Service/ConnectionControlFixture.h"
#include "tests/Service/Facilities/BalanceLogLines.h"
#include "tests/Service/Facilities/DevelopmentNetworkCommands.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"
#include "tools/FakeAgent/FakeAgentClient.h"
#include "tests/support/StoresFolder.h"

#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace BalanceTesting {

using namespace Zorv;
using Facilities::BalanceManager;
using Network::DEVICE_KIND;
using Testing::ScriptedDevice;

using ConnectionControlTesting::clockSeconds;
using ConnectionControlTesting::clockTicks;

using Testing::DevelopmentNetworkCommands;
using Testing::Imsi;

// A manager of its own on the service's real device manager, message store
// and agent pipe; the serial-modem kind is a scripted device of network
// 250 99; a second main kind and a Wi-Fi kind stay beside it. One agent
// listens on the real pipe.
class BalanceManagerFixture : public ::testing::Test
{
protected:
    // The order follows the dependencies: clocks and device kinds before the service that uses
    // them, the stores folder before the message store is loaded from it, and the listening pipe
    // before the agent connects to it.
    void SetUp() override
    {
        ConnectionControlTesting::UseStartedClocks();
        for (DEVICE_KIND kind : {Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad, Network::DEVICE_KIND_Airport})
            ScriptedDevice::RegisterKind(kind);
        ServiceSettings::InitializeSettings();
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
        Testing::MakeStoresFolder();
        ServiceFacade::GetMessageManager()->Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
        devices_ = ServiceFacade::GetDeviceManager();
        devices_->Start();
        MainService::GetInstance()->SubscribeManagerEvents();
        Communication::AgentProxy::StartListening();
        // These three are plain pointers to devices reached through the device manager; the
        // fixture never deletes them.
        modem_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_ComPort);
        wifi_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Airport);
        second_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Vad);
        modem_->supports3gpp = true;
        modem_->recordRaw = true;
        // The network is read from the leading digits of the IMSI, so it is set before a manager
        // can see the modem.
        SetImsi(Imsi);
        Testing::FakeAgentClient::Options options;
        options.pipeName = Communication::AgentProxy::PIPE_NAME;
        options.timeLimitMilliseconds = 60000;
        agent_ = std::make_unique<Testing::FakeAgentClient>(options, agentOutput_);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(agent_->Connect());
    }

    void TearDown() override
    {
        // Null when the test never reached StartManager or has already destroyed the manager
        // itself. The object otherwise outlives the service, being destroyed with the fixture's
        // members after TearDown, so it is stopped here while the service still exists.
        if (manager_)
            manager_->Stop();
        agent_.reset();
        Communication::AgentProxy::StopListening();
        MainService::GetInstance()->UnsubscribeManagerEvents();
        // A device's event already on its way must not reach a service that is gone.
        devices_->Stop();
        MainService::DestroyInstance();
        ServiceFacade::Deinitialize();
        // The clock sources are static and would carry over into the next test. They are taken out
        // last, after the code that reads the time has been shut down.
        System::Environment::SetTickCountSource(nullptr);
        System::DateTime::SetNowSource(nullptr);
    }

    // The commands in a folder signed by the build's signer and registered as the service registers its own.
    void StartManager(QByteArray const& commands = DevelopmentNetworkCommands, bool changeDisabled = false)
    {
        // Each step needs the one before it: the file must exist to be signed, the folder must be
        // signed and registered to be read, and the commands must be loaded before Start so that
        // the first device event already finds them.
        QString const folder = root_.GetPath() + "/NetworkConfig";
        QString const path = folder + "/commandConfigs.xml";
        ASSERT_TRUE(Testing::WriteTestFile(path, commands));
        QProcess signer;
        signer.start(Testing::GetBuildBinaryDirectory() + "/ManifestSigner",
                     {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, folder});
        ASSERT_TRUE(signer.waitForFinished(30000));
        // The exit code is checked as well as the end of the process, since a signer that ran and
        // failed would otherwise show up later as an empty command table.
        ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();
        {
            // The security configuration is shared with the running service, so it is changed
            // under its lock. The inner block releases the lock before the manager loads the file.
            auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
            System::CriticalSectionLock guard(*security);
            security->GetFileSystemConfiguration().RegisterVerifiableDirectory(folder);
        }
        manager_ = std::make_unique<BalanceManager>(changeDisabled);
        manager_->LoadCommandConfigs(path);
        manager_->Start();
    }

    // Replaces the whole device information, so the other fields are filled in again each time and
    // a second call changes just the IMSI.
    void SetImsi(QString const& imsi)
    {
        Network::DeviceInfo info;
        info.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_Lte | Network::NETWORK_TECHNOLOGY_3g;
        info.imei = "356938035643809";
        info.imsi = imsi;
        modem_->SetDeviceInfo(info);
    }

    // Reports a state of the modem and lets what it leads to run.
    void Report(Network::DEVICE_STATE state)
    {
        modem_->Report(state);
        Settle();
    }

    void Scan()
    {
        modem_->TryRaiseOnScanningSucceeded("Velanta", "BS-7", 20, -70, -10.5, -80, 65);
        Settle();
    }

    void Settle()
    {
        // One pass may not be enough: what runs for one device can leave work for another that was
        // drained earlier in the same pass.
        for (int round = 0; round < 3; ++round)
        {
            for (ScriptedDevice* device : {modem_, second_, wifi_})
                device->Drain();
        }
    }

    // The USSD texts and cancels sent by the modem so far, then forgotten.
    QStringList TakeSent()
    {
        // Requests may still be on their way to the modem, so they are let through before the list
        // is read.
        Settle();
        QStringList sent;
        for (QString const& call : modem_->rawCalls)
        {
            // A recorded call has its parts separated by colons: ussd, the text, then the chat id.
            // For "ussd:*100#:7" the list gets *100# and the id 7 is kept under that text. A call
            // of another kind contributes its first part, such as cancel. A request text with a
            // colon in it would be cut there.
            QStringList const parts = call.split(':');
            bool const ussd = parts.at(0) == "ussd";
            sent << (ussd ? parts.at(1) : parts.at(0));
            // Inserting replaces the id kept for the same text, so after a repeated request Answer
            // replies to the latest one.
            if (ussd)
                chatIds_.insert(parts.at(1), parts.value(2));
        }
        modem_->rawCalls.clear();
        return sent;
    }

    // The network answers the modem's last request of that text.
    void Answer(QString const& request, QString const& text,
                Network::Messages::USSD_STATUS status = Network::Messages::USSD_STATUS_NoActionRequired)
    {
        // Picks up the chat id of a request that has just gone out. This also forgets the sends,
        // so a test that wants to check them must call TakeSent before Answer.
        TakeSent();
        modem_->OnRawUssdReceived(text, status, chatIds_.value(request));
        Settle();
    }

    QSharedPointer<Network::Message> Sms(QString const& from, QString const& text)
    {
        QSharedPointer<Network::Messages::IncomingSimpleSmsMessage> const sms(
            new Network::Messages::IncomingSimpleSmsMessage);
        sms->SetAddress(from);
        sms->SetContent(text);
        // The device id and the time come from the modem and the test clock as they are at the
        // call, so a message made before SetImsi or a clock change keeps the older values.
        sms->SetDeviceId(modem_->GetDeviceInfo().GetDeviceId());
        sms->SetTimeStamp(System::DateTime::Now());
        sms->SetUnread(true);
        return sms;
    }

    void Receive(QString const& from, QString const& text)
    {
        modem_->OnMessageReceived(Sms(from, text));
        Settle();
    }

    // The store's messages as "label|content", sorted.
    QStringList Stored()
    {
        // A message without a label starts with the bar, as in "|Balance 99"; that is how the
        // tests recognise a message left to the user. Sorting keeps the store's order out of the
        // comparison.
        QStringList messages;
        for (QSharedPointer<Network::Message> const& message : ServiceFacade::GetMessageManager()->GetMessages())
            messages << message->GetLabel() + '|' + message->GetContent();
        messages.sort();
        return messages;
    }

    // The balance calls the agent received since the last look, once every call made so far has arrived.
    QStringList TakeAgentCalls()
    {
        Settle();
        // A request from the agent's side serves as a marker: once it has been answered, the calls
        // sent before it have been seen too.
        EXPECT_TRUE(agent_->RunLine("request SetPreferWifi b:false"));
        QStringList calls;
        QStringList const seen = agent_->GetSeen();
        for (int i = seenMark_; i < seen.size(); ++i)
        {
            // The opening bracket or space belongs to the prefix, so a longer call name with the
            // same beginning does not match.
            for (char const* name : {"SetBalance(", "SetPhoneNumber(", "ProcessBalanceRequestFailed "})
            {
                if (seen.at(i).startsWith(name))
                    calls << seen.at(i);
            }
        }
        // Moves past the skipped calls as well, so that the next look does not go through them
        // again.
        seenMark_ = seen.size();
        return calls;
    }

    Testing::TestRoot root_;
    // A member, so it is constructed before SetUp registers the scripted kinds.
    Testing::KeptDeviceFactories const kept_{Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad,
                                             Network::DEVICE_KIND_Airport};
    Network::DeviceManager* devices_ = nullptr;
    ScriptedDevice* modem_ = nullptr;
    ScriptedDevice* wifi_ = nullptr;
    ScriptedDevice* second_ = nullptr;
    std::unique_ptr<BalanceManager> manager_;
    // The text, the stream that writes to it and the agent that writes to the stream are declared
    // in this order because members are destroyed in reverse: each user goes before what it uses.
    QString agentText_;
    QTextStream agentOutput_{&agentText_};
    std::unique_ptr<Testing::FakeAgentClient> agent_;
    QMap<QString, QString> chatIds_;
    int seenMark_ = 0;
    // Collects from before SetUp to the end of the test, so a test that compares the full list of
    // warnings sees those of every earlier step too.
    Testing::LogCapture log_;
};

} // namespace BalanceTesting
