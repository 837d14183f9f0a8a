#pragma once

#include "Basis/System/Settings.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"
#include "tests/ModemLink/Network/Private/HttpBased/ScriptedHttpController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::HttpBasedDevice;
using Zorv::System::HttpTimeouts;
using Zorv::Testing::ScriptedHttpController;

// Property texts of a scripted LTE and WiMAX modem.
QString const LteModem = "InterfaceType=lte\nDeviceName=Huawei E5\n3GPP.IMEI=351234\nSupportsLte=1\nSupports2g3g=1\n";
QString const LteReady = LteModem + "State=Ready\n";
QString const WimaxModem = "InterfaceType=wimax\nDeviceName=WiMAX Router\nMAC=00:1a:2b:3c:4d:5e\n";

// The HTTP-polled device in a real device manager, with scripted controllers
// for both families; a device second lasts 10 ms and the time-out sets are
// lowered. Device events are recorded as words in the order raised.
class HttpBasedDeviceTest : public testing::Test
{
protected:
    HttpBasedDeviceTest() : manager_(DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        Zorv::System::Settings::InitializeSettings("HttpBasedDeviceTest");
        HttpBasedDevice::SetSecondMilliseconds(10);
        HttpBasedDevice::ShortPollingTimeouts = HttpTimeouts(100, 100, 100, 100);
        HttpBasedDevice::LongPollingTimeouts = HttpTimeouts(300, 300, 300, 300);
        HttpBasedDevice::FirmwareUpdatePollingTimeouts = HttpTimeouts(1000, 1000, 1000, 1000);
        HttpBasedDevice::NetworkSelectionPollingTimeouts = HttpTimeouts(1000, 1000, 1000, 18000);
        auto const factory = [this](QSharedPointer<ScriptedHttpController>& slot, QStringList& script) {
            return [&slot, &script](ScriptedHttpController::PollingLogDelegate const& log) {
                slot.reset(new ScriptedHttpController(log));
                slot->Script(script);
                return HttpBasedDevice::CommandControllerPointer(slot);
            };
        };
        HttpBasedDevice::SetControllerFactory(HttpBasedDevice::CONTROLLER_FAMILY_MakerApi, factory(maker_, makerScript_));
        HttpBasedDevice::SetControllerFactory(HttpBasedDevice::CONTROLLER_FAMILY_Hilink, factory(hilink_, hilinkScript_));
        Subscribe();
    }

    ~HttpBasedDeviceTest() override
    {
        manager_.Stop();
        HttpBasedDevice::SetControllerFactory(HttpBasedDevice::CONTROLLER_FAMILY_MakerApi, nullptr);
        HttpBasedDevice::SetControllerFactory(HttpBasedDevice::CONTROLLER_FAMILY_Hilink, nullptr);
        HttpBasedDevice::SetCdromActions(nullptr);
        HttpBasedDevice::SetSecondMilliseconds(1000);
    }

    static SignalThresholds Thresholds(DEVICE_MODEL) { return SignalThresholds(-124, -11); }

    // Registers the device with the models; the controller made at the start
    // for the modem (HiLink when Huawei is enabled) begins with the script.
    HttpBasedDevice* Register(QList<DEVICE_MODEL> const& models, QStringList const& script = {})
    {
        (models.contains(DEVICE_MODEL_Huawei) ? hilinkScript_ : makerScript_) = script;
        manager_.RegisterDevice(DEVICE_KIND_HttpBased);
        device_ = HttpBasedDevice::GetInstance();
        for (DEVICE_MODEL model : models)
            device_->EnableDeviceModel(model);
        return device_;
    }

    // A HiLink modem answering the script, attached and polled once.
    void Attach(QStringList const& script, QList<DEVICE_MODEL> const& models = {DEVICE_MODEL_Huawei})
    {
        Register(models, script);
        manager_.Start();
        WaitForPolls(1);
    }

    ScriptedHttpController& Attached() { return hilink_.isNull() ? *maker_ : *hilink_; }

    // Waits until the modem has answered that many regular polls in all, so
    // that everything the earlier ones raised has been delivered.
    void WaitForPolls(int count)
    {
        ASSERT_TRUE(Attached().WaitForMatches(QRegExp("^fetch (long|firmware)"), count));
    }

    // The attached modem answers these properties from the next poll on; back
    // once a poll has taken them in.
    void Answer(QString const& properties)
    {
        int const taken = Attached().Replace(properties);
        ASSERT_TRUE(Attached().WaitForMatches(QRegExp("^fetch "), taken + 2));
    }

    void Record(QString const& event)
    {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            events_ << event;
        }
        arrived_.notify_all();
    }

    // Waits until the event has been raised; nothing is consumed.
    bool WaitForEvent(QString const& event)
    {
        std::unique_lock<std::mutex> guard(mutex_);
        return arrived_.wait_for(guard, std::chrono::seconds(60), [&] { return events_.contains(event); });
    }

    // Waits until the process log holds the text that many times.
    bool WaitForLog(QString const& text, int count = 1)
    {
        for (int waited = 0; waited < 60000; waited += 5)
        {
            if (log_.ReadAll().count(text) >= count)
                return true;
            QThread::msleep(5);
        }
        return false;
    }

    // The events so far, without the description changes; they are consumed.
    QStringList Take()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        QStringList taken = events_;
        events_.clear();
        taken.removeAll("info");
        return taken;
    }

    DeviceManager manager_;
    HttpBasedDevice* device_ = nullptr;
    QSharedPointer<ScriptedHttpController> maker_;
    QSharedPointer<ScriptedHttpController> hilink_;
    Zorv::Testing::LogCapture log_;

private:
    void Subscribe()
    {
        manager_.DeviceStateChanged.Add([this](DEVICE_KIND kind, DEVICE_STATE state) {
            if (kind == DEVICE_KIND_HttpBased)
                Record(DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager_.ScanningSucceeded.Add(
            [this](DEVICE_KIND, QString name, QString id, int quality, int strength, double rsrq, int rsrp, int) {
                Record(QString("succeeded %1 %2 %3 %4 %5 %6").arg(name, id).arg(quality).arg(strength).arg(rsrq).arg(
                    rsrp));
            });
        manager_.DeviceInfoChanged.Add([this](DEVICE_KIND kind) {
            if (kind == DEVICE_KIND_HttpBased)
                Record("info");
        });
        manager_.ScanningFailed.Add([this](DEVICE_KIND) { Record("failed"); });
        manager_.ConnectionFailed.Add([this](DEVICE_KIND, QString phase) { Record("connection failed " + phase); });
        manager_.IpAddressChanged.Add([this](DEVICE_KIND, QString address) { Record("ip " + address); });
        manager_.BatteryStatusChanged.Add([this](DEVICE_KIND, bool discharging, int level) {
            Record(QString("battery %1 %2").arg(discharging).arg(level));
        });
        manager_.FirmwareUpdateDetected.Add([this](DEVICE_KIND) { Record("update detected"); });
        manager_.FirmwareUpdateDownloading.Add(
            [this](DEVICE_KIND, int percent) { Record(QString("downloading %1").arg(percent)); });
        manager_.FirmwareUpdateInstalling.Add(
            [this](DEVICE_KIND, int percent) { Record(QString("installing %1").arg(percent)); });
        manager_.FirmwareUpdateCompleted.Add([this](DEVICE_KIND, FIRMWARE_UPDATE_RESULT result) {
            Record("update completed " + FIRMWARE_UPDATE_RESULT_ToString(result).remove("FIRMWARE_UPDATE_RESULT_"));
        });
        manager_.MessageReceived.Add([this](DEVICE_KIND, DeviceEventSet::MessagePointer message) {
            Record("received " + message->GetContent());
        });
        manager_.MessageSendingStarted.Add([this](DEVICE_KIND, DeviceEventSet::MessagePointer message) {
            Record("sending " + message->GetMessageId() + " " + message->GetAddress());
        });
        manager_.MessageSendingSucceeded.Add(
            [this](DEVICE_KIND, QString id, int code) { Record(QString("sent %1 %2").arg(id).arg(code)); });
        manager_.MessageSendingFailed.Add(
            [this](DEVICE_KIND, QString id, int code) { Record(QString("not sent %1 %2").arg(id).arg(code)); });
        auto completion = [this](char const* name) {
            return [this, name](DEVICE_KIND, bool success) { Record(QString(name) + (success ? " true" : " false")); };
        };
        manager_.EnterPasswordCompleted.Add(completion("pin"));
        manager_.ResetPasswordCompleted.Add(completion("reset"));
        manager_.ChangePasswordCompleted.Add(completion("change"));
        manager_.EnablePasswordCompleted.Add(completion("enable"));
        manager_.DisablePasswordCompleted.Add(completion("disable"));
        manager_.EnterCardUnlockCodeCompleted.Add(completion("unlock"));
        manager_.ConnectionModePreferenceChangeCompleted.Add(completion("preference"));
        manager_.NetworkSelectionCompleted.Add(completion("selection"));
        manager_.NetworkListRetrievalCompleted.Add(
            [this](DEVICE_KIND, bool success, DeviceEventSet::NetworkMap networks) {
                QStringList entries;
                for (auto it = networks.cbegin(); it != networks.cend(); ++it)
                    entries << QString("%1=%2").arg(it.key()).arg(it.value());
                Record(QString("list %1 %2").arg(success ? "true" : "false", entries.join(";")));
            });
    }

    QStringList makerScript_;
    QStringList hilinkScript_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    QStringList events_;
};

} // namespace
