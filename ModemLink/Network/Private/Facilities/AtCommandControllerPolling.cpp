// The one-second poll and the dispatcher of unsolicited result codes.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

void AtCommandController::Invoker_PollingTimerRoutine()
{
    AT_DEVICE_OPERATION_STATE startState;
    bool retryTries = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        startState = operationState_;
        retryTries = retryTriesRetrieval_;
        retryTriesRetrieval_ = false;
    }
    switch (startState)
    {
    case AT_DEVICE_OPERATION_STATE_Closed:
        LOG_WARN(ShortName() << ": Polling should not happen in AT_DEVICE_OPERATION_STATE_Closed");
        break;
    case AT_DEVICE_OPERATION_STATE_Initializing:
        LOG_WARN(ShortName() << ": Polling should not happen in AT_DEVICE_OPERATION_STATE_Initializing");
        break;
    case AT_DEVICE_OPERATION_STATE_SimBusy:
    case AT_DEVICE_OPERATION_STATE_SimMissing:
    case AT_DEVICE_OPERATION_STATE_PinRequired:
    case AT_DEVICE_OPERATION_STATE_PukRequired:
    case AT_DEVICE_OPERATION_STATE_CardLocked:
        // Ready as soon as the SIM allows it.
        Invoker_InitializeDevice();
        break;
    case AT_DEVICE_OPERATION_STATE_Ready:
        Invoker_PollReady(retryTries);
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(startState);
    }
    if (GetOperationState() != startState)
        RaiseStateChanged();
}

void AtCommandController::Invoker_PollReady(bool retryTries)
{
    if (retryTries)
        Invoker_RetrieveTriesRemained();
    Invoker_RetrieveSignalStrength();
    Invoker_RetrieveSms();
    Invoker_RetrieveModelSpecificValues();
    Invoker_RetrieveRegistrationInfo();
    Invoker_RetrieveNetworkName();
    // These families answer the other queries without an error when the SIM goes.
    AT_DEVICE_MODEL const model = GetModel();
    if (model == AT_DEVICE_MODEL_ZjtMarlo || model == AT_DEVICE_MODEL_AlcatelLteOneTouch ||
        model == AT_DEVICE_MODEL_AlcatelOneTouch)
        Invoker_CheckSimAndPin();
}

void AtCommandController::Invoker_ProcessComString(QString line)
{
    AtControllerReplies::ComString const code = AtControllerReplies::ClassifyComString(line);
    switch (code.kind)
    {
    case AtControllerReplies::ComString::Ussd:
        LOG_INFO(ShortName() << ": Network-initiated USSD received: " << line);
        Invoker_ProcessNewUssd(code.remainder, QString());
        break;
    case AtControllerReplies::ComString::CellBroadcastHeader:
    {
        System::CriticalSectionLock guard(stateLock_);
        cbsPduExpected_ = true;
        break;
    }
    case AtControllerReplies::ComString::StatusReportHeader:
    {
        {
            System::CriticalSectionLock guard(stateLock_);
            statusReportPduExpected_ = true;
        }
        LOG_INFO(ShortName() << ": CDS started");
        break;
    }
    case AtControllerReplies::ComString::LteRsrp:
        Invoker_ProcessLteRsrp(code.remainder);
        break;
    case AtControllerReplies::ComString::Hcsq:
        Invoker_ProcessHcsq(code.remainder);
        break;
    case AtControllerReplies::ComString::QrmnetZjt:
        Invoker_ProcessQrmnetZjt(code.remainder);
        break;
    case AtControllerReplies::ComString::NetworkState:
        Invoker_ProcessNetworkState(line, code.remainder);
        break;
    case AtControllerReplies::ComString::NewMessage:
        Invoker_RequestSmsCheck();
        break;
    case AtControllerReplies::ComString::Other:
        Invoker_ProcessPduLine(line);
        break;
    }
}

// A result code of a reading this controller does not make.
void AtCommandController::Invoker_ProcessUnhandledCode(QString const& line)
{
    LOG_INFO(ShortName() << ": Result code not read: " << line);
}

void AtCommandController::Invoker_ProcessNetworkState(QString const& line, QString const& remainder)
{
    LOG_INFO(ShortName() << ": Connection mode changed: " << line);
    QStringList const fields = AtControllerReplies::SplitFields(remainder);
    if (fields.size() < 3)
        return;
    StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_VadIcera(fields.at(2)),
                        "Unknown value from NWSTATE: " + fields.at(2));
}

// The line after a +CBM or +CDS header is its PDU; any other is echo or leftover.
void AtCommandController::Invoker_ProcessPduLine(QString const& line)
{
    bool cbsExpected = false;
    bool statusReportExpected = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        cbsExpected = cbsPduExpected_;
        statusReportExpected = statusReportPduExpected_;
        cbsPduExpected_ = false;
        statusReportPduExpected_ = false;
    }
    if (cbsExpected)
    {
        LOG_INFO(ShortName() << ": CBS received: " << line);
        Invoker_ProcessNewCbs(line);
    }
    if (statusReportExpected)
    {
        LOG_INFO(ShortName() << ": Status report received: " << line);
        RaiseSmsReceived(line);
        return;
    }
    if (line.startsWith("AT", Qt::CaseInsensitive))
        return;
    LOG_INFO(ShortName() << "::Invoker_ProcessComString(str = " << line << ")");
}

void AtCommandController::Invoker_ProcessNewCbs(QString const& pdu)
{
    if (CbsReceived.IsEmpty())
        LOG_WARN("CBS received, but no recepient is available");
    else
        CbsReceived(pdu);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
