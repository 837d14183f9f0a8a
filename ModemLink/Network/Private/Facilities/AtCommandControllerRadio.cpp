// The radio technology and the LTE signal values, each family with its own commands.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "Basis/System/MathUtils.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;
using AtControllerReplies::LteReading;

namespace {

// Position of the sub-mode among the fields of ^SYSINFOEX and ^SYSINFO.
int const SysInfoExSubMode = 7;
int const SysInfoSubMode = 6;

} // namespace

void AtCommandController::Invoker_RetrieveSignalQuality_Huawei()
{
    if (!HasTransport())
        return;
    if (!IsLte())
    {
        System::CriticalSectionLock guard(stateLock_);
        sinr_ = 127;
        return;
    }
    QString const line = invoker_atHelper_->RetrieveSingleString(
        "AT^LTESCINFO?", REGEXP_AT_LTESCINFO_HUAWEI, CommandTimeout, AtHelper::AT_LOG_LEVEL_None, nullptr);
    LteReading const reading =
        AtControllerReplies::ReadLteScInfo(AtPattern::Strip(line, REGEXP_AT_LTESCINFO_HUAWEI));
    if (reading.isRead)
    {
        System::CriticalSectionLock guard(stateLock_);
        sinr_ = reading.sinr;
        return;
    }
    QString const report = invoker_atHelper_->RetrieveSingleString("AT^HCSQ?", REGEXP_AT_HCSQ, CommandTimeout,
                                                                   AtHelper::AT_LOG_LEVEL_None, nullptr);
    Invoker_ProcessHcsq(AtPattern::Strip(report, REGEXP_AT_HCSQ));
}

void AtCommandController::Invoker_RetrieveReferenceSignalLevel_ZjtMarlo()
{
    Invoker_RetrieveLteValues_ZjtMarlo("AT+LTERSRP", REGEXP_AT_LTERSRP_ZJT,
                                       AtControllerReplies::ReadZjtReferenceSignal, true);
}

void AtCommandController::Invoker_RetrieveSignalQuality_ZjtMarlo()
{
    Invoker_RetrieveLteValues_ZjtMarlo("AT*QRFINFO", REGEXP_AT_QRFINFO_ZJT, AtControllerReplies::ReadQrfinfo, false);
}

// Outside LTE the values of the query go back to none without asking.
void AtCommandController::Invoker_RetrieveLteValues_ZjtMarlo(QString const& query, QRegularExpression const& pattern,
                                                            LteReading (*read)(QString const&),
                                                            bool isReferenceSignal)
{
    if (!HasTransport())
        return;
    LteReading reading;
    if (IsLte())
    {
        QString const text = AtPattern::Strip(invoker_atHelper_->RetrieveSingleString(
                                                  query + "?", pattern, CommandTimeout,
                                                  AtHelper::AT_LOG_LEVEL_Errors, nullptr),
                                              pattern);
        reading = read(text);
        if (!reading.isRead)
        {
            LOG_WARN(ShortName() << ": " << query << " did not return a full response: "
                                 << AtControllerReplies::SplitFields(text).join(";"));
            return;
        }
    }
    System::CriticalSectionLock guard(stateLock_);
    if (isReferenceSignal)
    {
        rsrp_ = reading.rsrp;
        rsrq_ = reading.rsrq;
    }
    else
    {
        sinr_ = reading.sinr;
    }
}

void AtCommandController::Invoker_ProcessLteRsrp(QString const& text)
{
    LteReading const reading = AtControllerReplies::ReadLteRsrp(text);
    if (!reading.isRead)
        return;
    System::CriticalSectionLock guard(stateLock_);
    if (reading.rsrp == rsrp_ && System::MathUtils::IsEqualFuzzy(reading.rsrq, rsrq_))
        return;
    rsrp_ = reading.rsrp;
    rsrq_ = reading.rsrq;
    LOG_INFO(ShortName() << ": LTE RSRP = " << rsrp_ << ", RSRQ = " << rsrq_);
}

void AtCommandController::Invoker_ProcessHcsq(QString const& text)
{
    LteReading const reading = AtControllerReplies::ReadHcsq(text);
    if (!reading.isRead)
        return;
    System::CriticalSectionLock guard(stateLock_);
    if (reading.rsrp == rsrp_ && reading.sinr == sinr_ && System::MathUtils::IsEqualFuzzy(reading.rsrq, rsrq_))
        return;
    rsrp_ = reading.rsrp;
    sinr_ = reading.sinr;
    rsrq_ = reading.rsrq;
    LOG_INFO(ShortName() << ": LTE RSRP = " << rsrp_ << ", SINR = " << sinr_ << ", RSRQ = " << rsrq_);
}

void AtCommandController::StoreConnectionMode(DEVICE_CONNECTION_MODE mode, QString const& warning)
{
    {
        System::CriticalSectionLock guard(stateLock_);
        connectionMode_ = mode;
    }
    if (mode == DEVICE_CONNECTION_MODE_Unknown)
        LOG_WARN(ShortName() << ": " << warning);
}

// ^SYSINFOEX first, quietly: older modems know only ^SYSINFO.
void AtCommandController::Invoker_RetrieveConnectionMode_Huawei()
{
    if (!HasTransport())
        return;
    QStringList const extended = AtControllerReplies::SplitFields(AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString("AT^SYSINFOEX", REGEXP_AT_SYSINFOEX, CommandTimeout,
                                                AtHelper::AT_LOG_LEVEL_None, nullptr),
        REGEXP_AT_SYSINFOEX));
    QString const failure = "could not retrieve connection mode, data: " + extended.join("; ");
    int subMode = 0;
    if (extended.size() > SysInfoExSubMode)
    {
        if (!AtControllerReplies::ReadNumber(extended.at(SysInfoExSubMode), &subMode))
        {
            LOG_WARN(ShortName() << ": " << failure);
            return;
        }
        StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_HuaweiEx(subMode),
                            "Unknown MODE value: " + QString::number(subMode));
        return;
    }
    QStringList const basic = AtControllerReplies::SplitFields(AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString("AT^SYSINFO", REGEXP_AT_SYSINFO, CommandTimeout,
                                                AtHelper::AT_LOG_LEVEL_Errors, nullptr),
        REGEXP_AT_SYSINFO));
    if (basic.size() <= SysInfoSubMode || !AtControllerReplies::ReadNumber(basic.at(SysInfoSubMode), &subMode))
    {
        LOG_WARN(ShortName() << ": " << failure);
        return;
    }
    StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_Huawei(subMode),
                        "Unknown MODE value: " + QString::number(subMode));
}

void AtCommandController::Invoker_RetrieveConnectionMode_Vad()
{
    Invoker_RetrieveConnectionModeText("AT+ZPAS?", REGEXP_AT_ZPAS, "ZPAS");
}

void AtCommandController::Invoker_RetrieveConnectionMode_AlcatelLteOneTouch()
{
    Invoker_RetrieveConnectionModeText("AT+SSND?", REGEXP_AT_SSND, "SSND");
}

void AtCommandController::Invoker_RetrieveConnectionModeText(QString const& command,
                                                             QRegularExpression const& pattern, char const* reply)
{
    if (!HasTransport())
        return;
    QString const text = AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString(command, pattern, CommandTimeout, AtHelper::AT_LOG_LEVEL_Errors,
                                                nullptr),
        pattern);
    StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_Vad(text),
                        QString("Unknown value from %1: %2").arg(reply, text));
}

void AtCommandController::Invoker_RetrieveConnectionMode_VadIcera()
{
    if (!HasTransport())
        return;
    QStringList const fields = AtControllerReplies::SplitFields(AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString("AT%NWSTATE=1", REGEXP_AT_NWSTATE, CommandTimeout,
                                                AtHelper::AT_LOG_LEVEL_Errors, nullptr),
        REGEXP_AT_NWSTATE));
    if (fields.size() < 3)
        return;
    StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_VadIcera(fields.at(2)),
                        "Unknown value from NWSTATE: " + fields.at(2));
}

void AtCommandController::Invoker_RetrieveConnectionMode_ZjtMarlo()
{
    if (!HasTransport())
        return;
    QString const text = AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString("AT^QCNST?", REGEXP_AT_QCNST, CommandTimeout,
                                                AtHelper::AT_LOG_LEVEL_Errors, nullptr),
        REGEXP_AT_QCNST);
    int value = 0;
    if (!AtControllerReplies::ReadNumber(text, &value))
        return;
    StoreConnectionMode(AtControllerReplies::TranslateConnectionMode_ZjtMarlo(value),
                        "Unknown MODE value: " + QString::number(value));
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
