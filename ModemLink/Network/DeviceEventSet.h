#pragma once

#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/FirmwareUpdateResult.h"
#include "Basis/Network/Message.h"
#include "Basis/System/Event.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace Network {

// The events of a device, each with the raising device's kind first. The
// device manager carries the same set and passes every device's events on.
struct DeviceEventSet
{
    using MessagePointer = QSharedPointer<Message>;
    using MessageList = QList<MessagePointer>;
    using NetworkMap = QMap<unsigned int, QString>;

    System::Event<void(DEVICE_KIND, DEVICE_STATE)> DeviceStateChanged;
    System::Event<void(DEVICE_KIND, QString, QString, int, int, double, int, int)> ScanningSucceeded;
    System::Event<void(DEVICE_KIND)> ScanningFailed;
    System::Event<void(DEVICE_KIND, QString)> ConnectionFailed;
    System::Event<void(DEVICE_KIND, QString)> IpAddressChanged;
    System::Event<void(DEVICE_KIND)> FirmwareUpdateDetected;
    System::Event<void(DEVICE_KIND, int)> FirmwareUpdateDownloading;
    System::Event<void(DEVICE_KIND, int)> FirmwareUpdateInstalling;
    System::Event<void(DEVICE_KIND, FIRMWARE_UPDATE_RESULT)> FirmwareUpdateCompleted;
    System::Event<void(DEVICE_KIND, bool, int)> BatteryStatusChanged;
    System::Event<void(DEVICE_KIND, MessagePointer)> MessageReceived;
    System::Event<void(DEVICE_KIND, MessagePointer)> MessageSendingStarted;
    System::Event<void(DEVICE_KIND, QString, int)> MessageSendingSucceeded;
    System::Event<void(DEVICE_KIND, QString, int)> MessageSendingFailed;
    System::Event<void(DEVICE_KIND, bool)> EnterPasswordCompleted;
    System::Event<void(DEVICE_KIND, bool)> ResetPasswordCompleted;
    System::Event<void(DEVICE_KIND, bool)> ChangePasswordCompleted;
    System::Event<void(DEVICE_KIND, bool)> EnablePasswordCompleted;
    System::Event<void(DEVICE_KIND, bool)> DisablePasswordCompleted;
    System::Event<void(DEVICE_KIND, bool)> EnterCardUnlockCodeCompleted;
    System::Event<void(DEVICE_KIND, bool)> ConnectionModePreferenceChangeCompleted;
    System::Event<void(DEVICE_KIND)> DeviceInfoChanged;
    System::Event<void(DEVICE_KIND, bool)> NetworkSelectionCompleted;
    System::Event<void(DEVICE_KIND, bool, NetworkMap)> NetworkListRetrievalCompleted;
    System::Event<void(DEVICE_KIND, MessageList)> DeviceMessageCacheInitialized;
    System::Event<void(DEVICE_KIND, MessagePointer)> MessageDeletedFromCache;
};

} // namespace Network
} // namespace Zorv
