// From a bare port to Ready: identity, the SIM's road, static data and the
// reporting modes the rest of the controller relies on.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtHelperPatterns.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;

namespace {

// A line of text: none of the makers' "+", "^" and "%" result codes.
QString const TextLinePattern = QStringLiteral("^[^+\\^%]");
QString const DigitsLinePattern = QStringLiteral("^\\d+");

} // namespace

// Every exchange while the modem is opened; a repeated run in a SIM state logs failures only.
AtHelper::AT_LOG_LEVEL AtCommandController::InitializationLogLevel()
{
    AT_DEVICE_OPERATION_STATE const state = GetOperationState();
    return state == AT_DEVICE_OPERATION_STATE_Closed || state == AT_DEVICE_OPERATION_STATE_Initializing
               ? AtHelper::AT_LOG_LEVEL_All
               : AtHelper::AT_LOG_LEVEL_Errors;
}

void AtCommandController::Invoker_InitializeDevice()
{
    if (!HasTransport())
        return;
    Invoker_RetrieveModelName();
    Invoker_RetrieveHuaweiDialMode();
    if (!Invoker_CheckSimAndPin())
    {
        LOG_WARN(ShortName() << ": Could not determine SIM/PIN state");
        CloseDevice(false);
        return;
    }
    AT_DEVICE_OPERATION_STATE state = GetOperationState();
    if (state == AT_DEVICE_OPERATION_STATE_SimBusy || state == AT_DEVICE_OPERATION_STATE_SimMissing)
        return;
    if (!Invoker_RetrieveTriesRemained())
    {
        LOG_WARN(ShortName() << ": Could not retrieve PIN tries");
        CloseDevice(false);
        return;
    }
    state = GetOperationState();
    if (state == AT_DEVICE_OPERATION_STATE_PukRequired || state == AT_DEVICE_OPERATION_STATE_CardLocked)
        return;
    if (state == AT_DEVICE_OPERATION_STATE_PinRequired)
    {
        System::CriticalSectionLock guard(stateLock_);
        pinEnabled_ = PASSWORD_PROTECTION_MODE_On;
        return;
    }
    Invoker_RetrieveStaticData();
    bool complete = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        // The IMEI may be missing: some modems keep it to themselves.
        complete = !imsi_.isEmpty() && !firmwareVersion_.isEmpty() && !modelName_.isEmpty() && !iccid_.isEmpty();
    }
    if (!complete)
    {
        LOG_WARN(ShortName() << ": Could not retrieve device static data");
        CloseDevice(false);
        return;
    }
    // PDU mode; registration reports with location; status reports as +CDS lines; a new SMS
    // announced with +CMTI, so that it is read at once rather than at the next poll.
    for (char const* command : {"AT+CMGF=0", "AT+CREG=2", "AT+CGREG=2", "AT+CNMI=1,1,0,1,0"})
        invoker_atHelper_->DoSimpleCmd(command, CommandTimeout, AtHelper::AT_LOG_LEVEL_All);
    Invoker_TryResetConnectionModePreference();
    System::CriticalSectionLock guard(stateLock_);
    operationState_ = AT_DEVICE_OPERATION_STATE_Ready;
}

void AtCommandController::Invoker_RetrieveModelName()
{
    if (!HasTransport())
        return;
    AtHelper::AT_LOG_LEVEL const level = InitializationLogLevel();
    QString const manufacturer =
        invoker_atHelper_->RetrieveSingleString("AT+GMI", TextLinePattern, CommandTimeout, level, nullptr);
    QString const model = invoker_atHelper_->RetrieveSingleString("AT+GMM", TextLinePattern, CommandTimeout, level, nullptr);
    System::CriticalSectionLock guard(stateLock_);
    modelName_ = AtControllerReplies::ComposeModelName(manufacturer, model);
}

void AtCommandController::Invoker_RetrieveHuaweiDialMode()
{
    if (!HasTransport() || GetModel() != AT_DEVICE_MODEL_Huawei)
        return;
    QString const line = invoker_atHelper_->RetrieveSingleString("AT^DIALMODE?", REGEXP_AT_DIALMODE_HUAWEI,
                                                                 CommandTimeout, AtHelper::AT_LOG_LEVEL_All, nullptr);
    if (!AtControllerReplies::IsNdisDialMode(AtPattern::Strip(line, REGEXP_AT_DIALMODE_HUAWEI)))
        return;
    // Only a close takes it back.
    System::CriticalSectionLock guard(stateLock_);
    isHuaweiNdisModeSupported_ = true;
}

QString AtCommandController::RetrieveFirmwareVersion()
{
    QRegularExpression const textLine = AtPattern::Make(TextLinePattern);
    QStringList const lines = invoker_atHelper_->RetrieveAllStrings("AT+GMR", textLine, CommandTimeout,
                                                                   AtHelper::AT_LOG_LEVEL_All, nullptr, false);
    QStringList texts;
    for (QString const& line : lines)
    {
        // The final result is no text of the reply, whatever it says.
        if (AtPattern::Matches(textLine, line) && !AtPattern::Matches(AtHelperPatterns::REGEXP_AT_STATUS, line))
            texts.append(line);
    }
    return AtControllerReplies::ChooseFirmwareLine(texts);
}

void AtCommandController::Invoker_RetrieveStaticData()
{
    if (!HasTransport())
        return;
    QString const imsi = invoker_atHelper_->RetrieveSingleString("AT+CIMI", DigitsLinePattern, CommandTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_All, nullptr);
    QString const imei = invoker_atHelper_->RetrieveSingleString("AT+CGSN", DigitsLinePattern, CommandTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_All, nullptr);
    QString const firmware = RetrieveFirmwareVersion();
    AT_DEVICE_MODEL const model = GetModel();
    QString iccid;
    switch (model)
    {
    case AT_DEVICE_MODEL_Huawei:
    case AT_DEVICE_MODEL_Vad:
    case AT_DEVICE_MODEL_VadIcera:
    case AT_DEVICE_MODEL_ZjtMarlo:
    case AT_DEVICE_MODEL_Unknown:
        break;
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
    case AT_DEVICE_MODEL_AlcatelOneTouch:
        iccid = AtPattern::Strip(invoker_atHelper_->RetrieveSingleString("AT+ICCID", REGEXP_AT_ICCID, CommandTimeout,
                                                                        AtHelper::AT_LOG_LEVEL_All, nullptr),
                                 REGEXP_AT_ICCID);
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(model);
    }
    if (iccid.isEmpty())
        iccid = Invoker_RetrieveIccid();
    {
        System::CriticalSectionLock guard(stateLock_);
        imsi_ = imsi;
        imei_ = imei;
        firmwareVersion_ = firmware;
        iccid_ = iccid;
    }
    if (model == AT_DEVICE_MODEL_ZjtMarlo)
        Invoker_RetrieveConnectionStatusRmnetZjtMarlo();
    Invoker_RetrieveModelSpecificValues();
    Invoker_RetrievePinEnabled();
}

void AtCommandController::Invoker_RetrieveModelSpecificValues()
{
    AT_DEVICE_MODEL const model = GetModel();
    switch (model)
    {
    case AT_DEVICE_MODEL_Huawei:
        Invoker_RetrieveConnectionModePreference();
        Invoker_RetrieveConnectionMode_Huawei();
        Invoker_RetrieveSignalQuality_Huawei();
        break;
    case AT_DEVICE_MODEL_Vad:
        Invoker_RetrieveConnectionModePreference();
        Invoker_RetrieveConnectionMode_Vad();
        break;
    case AT_DEVICE_MODEL_VadIcera:
        Invoker_RetrieveConnectionModePreference();
        Invoker_RetrieveConnectionMode_VadIcera();
        break;
    case AT_DEVICE_MODEL_ZjtMarlo:
        Invoker_RetrieveConnectionModePreference();
        Invoker_RetrieveConnectionMode_ZjtMarlo();
        Invoker_RetrieveReferenceSignalLevel_ZjtMarlo();
        Invoker_RetrieveSignalQuality_ZjtMarlo();
        break;
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
    case AT_DEVICE_MODEL_AlcatelOneTouch:
        if (model == AT_DEVICE_MODEL_AlcatelLteOneTouch)
            Invoker_RetrieveConnectionStatusEcmAlcatel();
        Invoker_RetrieveConnectionModePreference();
        Invoker_RetrieveConnectionMode_AlcatelLteOneTouch();
        break;
    case AT_DEVICE_MODEL_Unknown:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(model);
    }
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
