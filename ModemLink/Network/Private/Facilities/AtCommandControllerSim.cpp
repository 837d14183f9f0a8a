// The SIM: its state, the remaining tries, the PIN protection and the ICCID.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;
using AtControllerReplies::SimReading;
using AtControllerReplies::TriesReading;

namespace {

// The Huawei IMSI read before the card lock can take long.
int const HuaweiImsiTimeout = 10;

} // namespace

bool AtCommandController::Invoker_CheckSimAndPin()
{
    if (!HasTransport())
        return false;
    AtHelper::AT_LOG_LEVEL const level = InitializationLogLevel();
    int errorCode = 0;
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+CPIN?", REGEXP_AT_CPIN, CommandTimeout, level,
                                                                 &errorCode);
    SimReading reading = AtControllerReplies::ReadCpin(errorCode, AtPattern::Strip(line, REGEXP_AT_CPIN));
    Note(reading.note);
    if (reading.kind == SimReading::Usable && GetModel() == AT_DEVICE_MODEL_Huawei)
    {
        // A Huawei modem locked to a network still says READY.
        invoker_atHelper_->RetrieveSingleString("AT+CIMI", "^\\d+", HuaweiImsiTimeout, level, nullptr);
        QString const cardLock = invoker_atHelper_->RetrieveSingleString("AT^CARDLOCK?", REGEXP_AT_CARDLOCK,
                                                                         CommandTimeout, level, nullptr);
        reading = AtControllerReplies::ReadCardLock(AtPattern::Strip(cardLock, REGEXP_AT_CARDLOCK));
        Note(reading.note);
    }
    System::CriticalSectionLock guard(stateLock_);
    switch (reading.kind)
    {
    case SimReading::Undetermined:
        return false;
    case SimReading::Missing:
        operationState_ = AT_DEVICE_OPERATION_STATE_SimMissing;
        break;
    case SimReading::Busy:
        operationState_ = AT_DEVICE_OPERATION_STATE_SimBusy;
        break;
    case SimReading::PinRequired:
        operationState_ = AT_DEVICE_OPERATION_STATE_PinRequired;
        break;
    case SimReading::PukRequired:
        operationState_ = AT_DEVICE_OPERATION_STATE_PukRequired;
        break;
    case SimReading::CardLocked:
        operationState_ = AT_DEVICE_OPERATION_STATE_CardLocked;
        cardUnlockTries_ = reading.cardUnlockTries;
        break;
    case SimReading::Usable:
        if (operationState_ != AT_DEVICE_OPERATION_STATE_Ready)
            operationState_ = AT_DEVICE_OPERATION_STATE_Initializing;
        cardUnlockTries_ = reading.cardUnlockTries;
        break;
    }
    return true;
}

bool AtCommandController::Invoker_RetrieveTriesRemained()
{
    if (!HasTransport())
        return false;
    AT_DEVICE_MODEL const model = GetModel();
    switch (model)
    {
    case AT_DEVICE_MODEL_Huawei:
        Invoker_RetrieveTriesRemained_Huawei();
        break;
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
    case AT_DEVICE_MODEL_AlcatelOneTouch:
        Invoker_RetrieveTriesRemained_AlcatelLteOneTouch();
        break;
    case AT_DEVICE_MODEL_ZjtMarlo:
        Invoker_RetrieveTriesRemained_ZjtMarlo();
        break;
    case AT_DEVICE_MODEL_Vad:
    case AT_DEVICE_MODEL_VadIcera:
    case AT_DEVICE_MODEL_Unknown:
    {
        // No tries query: unknown, and that is no failure.
        System::CriticalSectionLock guard(stateLock_);
        pinTries_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
        pukTries_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
        return true;
    }
    default:
        UNEXPECTED_SWITCH_VALUE(model);
    }
    // A modem that leaves one count out still gave the other.
    System::CriticalSectionLock guard(stateLock_);
    return pinTries_ != NetworkStatistics::TRIES_REMAINED_UNDEFINED ||
           pukTries_ != NetworkStatistics::TRIES_REMAINED_UNDEFINED;
}

// A failed query leaves the tries unknown: an old count may be one too many.
void AtCommandController::StoreTries(TriesReading const& reading)
{
    Note(reading.note);
    System::CriticalSectionLock guard(stateLock_);
    pinTries_ = reading.isRead ? reading.pinTries : NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    pukTries_ = reading.isRead ? reading.pukTries : NetworkStatistics::TRIES_REMAINED_UNDEFINED;
}

void AtCommandController::Invoker_RetrieveTriesRemained_Huawei()
{
    QString const line = invoker_atHelper_->RetrieveSingleString("AT^CPIN?", REGEXP_AT_CPIN_HUAWEI, CommandTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_All, nullptr);
    StoreTries(AtControllerReplies::ReadHuaweiTries(AtPattern::Strip(line, REGEXP_AT_CPIN_HUAWEI)));
}

void AtCommandController::Invoker_RetrieveTriesRemained_AlcatelLteOneTouch()
{
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+PNNM?", REGEXP_AT_PNNM_ALCATEL, CommandTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_All, nullptr);
    StoreTries(AtControllerReplies::ReadAlcatelTries(AtPattern::Strip(line, REGEXP_AT_PNNM_ALCATEL)));
}

void AtCommandController::Invoker_RetrieveTriesRemained_ZjtMarlo()
{
    bool isError = false;
    QStringList const reply = invoker_atHelper_->RetrieveAllStrings("AT+CPINR", REGEXP_AT_CPINR, CommandTimeout,
                                                                    InitializationLogLevel(), nullptr, false, &isError);
    if (isError)
    {
        StoreTries(TriesReading());
        System::CriticalSectionLock guard(stateLock_);
        retryTriesRetrieval_ = true;
        return;
    }
    QStringList lines;
    for (QString const& line : reply)
    {
        if (AtPattern::Matches(REGEXP_AT_CPINR, line))
            lines.append(line);
    }
    StoreTries(AtControllerReplies::ReadCpinrTries(lines));
}

QString AtCommandController::Invoker_RetrieveIccid()
{
    // READ BINARY of the ICCID file 2FE2, 10 bytes.
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+CRSM=176,12258,0,0,10", REGEXP_AT_CRSM,
                                                                 CommandTimeout, AtHelper::AT_LOG_LEVEL_All, nullptr);
    AtControllerReplies::Note note;
    QString const iccid = AtControllerReplies::ReadIccid(AtPattern::Strip(line, REGEXP_AT_CRSM), &note);
    Note(note);
    return iccid;
}

void AtCommandController::Invoker_RetrievePinEnabled()
{
    if (!HasTransport())
        return;
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+CLCK=\"SC\",2", REGEXP_AT_CLCK, CommandTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_All, nullptr);
    AtControllerReplies::Note note;
    PASSWORD_PROTECTION_MODE const mode =
        AtControllerReplies::ReadPinProtection(AtPattern::Strip(line, REGEXP_AT_CLCK), &note);
    Note(note);
    System::CriticalSectionLock guard(stateLock_);
    pinEnabled_ = mode;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
