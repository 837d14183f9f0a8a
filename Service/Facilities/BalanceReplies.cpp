// Turning the network's answer into a balance or a phone number with the
// reply patterns of the current network.
#include "Service/Facilities/BalanceManager.h"

#include "Basis/System/Logger.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

#include <QLocale>
#include <cmath>

namespace Zorv {
namespace Facilities {

using Communication::AgentProxy;
using Network::Device;
using System::CriticalSectionLock;

namespace {

// Place markers run from %1 to %99, as QString::arg reads them.
int const LOWEST_PLACE_MARKER = 1;
int const HIGHEST_PLACE_MARKER = 99;

bool IsValidCapture(QRegExp const& expression, int32_t index)
{
    return index >= 0 && index <= expression.captureCount();
}

// The pattern with its lowest-numbered place marker replaced; one without a marker stays as it is.
QString FillPlaceMarker(QString const& pattern, QString const& value)
{
    QRegExp const marker("%(\\d\\d?)");
    for (int position = 0; (position = marker.indexIn(pattern, position)) >= 0; position += marker.matchedLength())
    {
        int const number = marker.cap(1).toInt();
        if (number >= LOWEST_PLACE_MARKER && number <= HIGHEST_PLACE_MARKER)
            return pattern.arg(value);
    }
    return pattern;
}

// Finds the response on the line and takes its value capture; false when the response does not apply.
bool MatchValue(QRegExp& expression, BalanceManager::ResponseFields const& response, QString const& line,
                char const* command, unsigned int networkId, QString& value)
{
    if (expression.isEmpty() || expression.indexIn(line) < 0)
        return false;
    if (!IsValidCapture(expression, response.valueCap))
    {
        LOG_ERROR("BalanceManager: " << command << "ValueCap for operator " << networkId
                                     << " is wrong: " << response.valueCap);
        return false;
    }
    value = expression.cap(response.valueCap);
    return true;
}

QStringList ReplyLines(QString const& text, char const* what)
{
    QStringList const lines = System::StringUtils::SplitLines(text, Qt::SkipEmptyParts);
    // The reply is the subscriber's: its length only.
    LOG_INFO("BalanceManager: " << what << " reply received: " << lines.size() << " lines, " << text.size()
                                << " characters");
    return lines;
}

} // namespace

BalanceManager::REPLY_OUTCOME BalanceManager::ProcessBalanceReply(QString const& text)
{
    {
        CriticalSectionLock guard(lock_);
        isBalanceRequestInProgress_ = false;
    }
    Device* const main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    for (QString const& line : ReplyLines(text, "Balance"))
    {
        unsigned int const networkId = GetDeviceNetworkId(main);
        QList<ResponseFields> const responses = GetOperatorSpecific(networkId).balanceResponses;
        for (int index = 0; index < responses.size(); ++index)
        {
            REPLY_OUTCOME const outcome = TryBalanceResponse(responses.at(index), index, line, networkId);
            if (outcome != REPLY_OUTCOME::NoMatch)
                return outcome;
        }
    }
    ProcessBalanceNoMatch();
    return REPLY_OUTCOME::NoMatch;
}

BalanceManager::REPLY_OUTCOME BalanceManager::ProcessMsisdnReply(QString const& text, QString const& deviceId)
{
    {
        CriticalSectionLock guard(lock_);
        isMsisdnRequestInProgress_ = false;
    }
    Device* const main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    for (QString const& line : ReplyLines(text, "Msisdn"))
    {
        unsigned int const networkId = GetDeviceNetworkId(main);
        QList<ResponseFields> const responses = GetOperatorSpecific(networkId).msisdnResponses;
        for (ResponseFields const& response : responses)
        {
            REPLY_OUTCOME const outcome = TryMsisdnResponse(response, line, networkId, deviceId);
            if (outcome != REPLY_OUTCOME::NoMatch)
                return outcome;
        }
    }
    ProcessMsisdnNoMatch();
    return REPLY_OUTCOME::NoMatch;
}

BalanceManager::REPLY_OUTCOME BalanceManager::TryBalanceResponse(ResponseFields const& response, int index,
                                                                 QString const& line, unsigned int networkId)
{
    // A copy: matching keeps its captures inside the expression.
    QRegExp expression = response.responseRegExp;
    QString value;
    if (!MatchValue(expression, response, line, "balance", networkId, value))
        return REPLY_OUTCOME::NoMatch;
    if (!value.isEmpty())
    {
        value.replace(',', '.');
        if (!IsValidCapture(expression, response.minusCap))
            LOG_WARN("BalanceManager: balanceMinusCap for operator " << networkId << " is wrong: "
                                                                     << response.minusCap);
        else if (!expression.cap(response.minusCap).isEmpty())
            value.prepend('-');
        bool isNumber = false;
        double const amount = QLocale::c().toDouble(value.trimmed(), &isNumber);
        if (!isNumber || !std::isfinite(amount))
        {
            LOG_WARN("BalanceManager: the balance amount for operator " << networkId << " in response #" << index
                                                                        << " is not a number");
            return REPLY_OUTCOME::NoMatch;
        }
        SetBalanceResult(FillPlaceMarker(response.resultPattern, QString::number(amount, 'f', 2)));
        return REPLY_OUTCOME::Result;
    }
    return TryArmSmsWait(expression, response, "balance", networkId, isWaitingForBalanceSms_, balanceSmsFrom_,
                         balanceSmsDeadline_);
}

BalanceManager::REPLY_OUTCOME BalanceManager::TryMsisdnResponse(ResponseFields const& response, QString const& line,
                                                                unsigned int networkId, QString const& deviceId)
{
    QRegExp expression = response.responseRegExp;
    QString number;
    if (!MatchValue(expression, response, line, "msisdn", networkId, number))
        return REPLY_OUTCOME::NoMatch;
    Network::DeviceInfo const main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice()->GetDeviceInfo();
    if (!number.isEmpty() && main.GetDeviceId() == deviceId && !main.imsi.isEmpty())
    {
        SetMsisdnResult(FillPlaceMarker(response.resultPattern, number), main.imsi);
        return REPLY_OUTCOME::Result;
    }
    return TryArmSmsWait(expression, response, "msisdn", networkId, isWaitingForMsisdnSms_, msisdnSmsFrom_,
                         msisdnSmsDeadline_);
}

BalanceManager::REPLY_OUTCOME BalanceManager::TryArmSmsWait(QRegExp const& expression, ResponseFields const& response,
                                                            char const* command, unsigned int networkId, bool& waiting,
                                                            QRegExp& from, uint32_t& deadline)
{
    if (!IsValidCapture(expression, response.smsReplyCap))
    {
        LOG_WARN("BalanceManager: " << command << "SmsReplyCap for operator " << networkId
                                    << " is wrong: " << response.smsReplyCap);
        return REPLY_OUTCOME::NoMatch;
    }
    if (expression.cap(response.smsReplyCap).isEmpty())
        return REPLY_OUTCOME::NoMatch;
    uint32_t const smsDeadline = DeadlineAfter(ServiceSettings::GetBalanceSmsWaitTimeLimit());
    CriticalSectionLock guard(lock_);
    waiting = true;
    from = response.smsFromRegExp;
    deadline = smsDeadline;
    return REPLY_OUTCOME::SmsAnnounced;
}

void BalanceManager::SetBalanceResult(QString const& text)
{
    CriticalSectionLock guard(lock_);
    cachedBalance_ = text;
    cachedBalanceTime_ = System::DateTime::Now();
    AgentProxy::NotifyAll("SetBalance", cachedBalance_, cachedBalanceTime_);
}

void BalanceManager::SetMsisdnResult(QString const& text, QString const& imsi)
{
    ServiceSettings::SetPhoneNumber(imsi, text);
    ServiceSettings::SetPhoneNumberLastUpdateTime(imsi, System::DateTime::Now());
    AgentProxy::NotifyAll("SetPhoneNumber", text);
    FinishConnectionModeChange();
}

void BalanceManager::ProcessBalanceNoMatch()
{
    int32_t attemptsRead;
    bool isManual;
    {
        CriticalSectionLock guard(lock_);
        attemptsRead = balanceAttemptsLeft_--;
        isManual = isBalanceRequestManual_;
    }
    if (attemptsRead > 0)
        RefreshBalance(isManual, -1);
    else
        ProcessBalanceRequestError();
}

void BalanceManager::ProcessMsisdnNoMatch()
{
    int32_t attemptsRead;
    {
        CriticalSectionLock guard(lock_);
        attemptsRead = msisdnAttemptsLeft_--;
    }
    if (attemptsRead > 0)
        RefreshMsisdn(-1);
    else
        FinishConnectionModeChange();
}

} // namespace Facilities
} // namespace Zorv
