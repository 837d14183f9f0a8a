#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/TimeSpan.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QRegExp>
#include <QSharedPointer>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Network {
class Device;
}

namespace Facilities {

// Asks the network for the account balance and the SIM's own phone number by
// USSD, with the codes the operator's configuration names per network. The
// answer is recognised in the USSD chat or in the SMS the answer announces;
// those service messages leave the store and every agent is told. It owns no
// thread: it runs on the threads that raise the device and message events and
// on its callers', under one lock. The service's one-second tick gives it
// CheckTimeLimits, so no request, SMS wait or 2G-only switch lasts for ever.
class BalanceManager
{
public:
    // One reply pattern of a command.
    struct ResponseFields
    {
        QRegExp smsFromRegExp;
        QRegExp responseRegExp;
        int32_t minusCap = -1;
        int32_t valueCap = -1;
        int32_t currencyCap = -1;
        int32_t smsReplyCap = -1;
        QString resultPattern;
    };

    // The commands of one network.
    struct OperatorSpecific
    {
        bool balanceAuto = false;
        QString balanceRequest;
        QList<ResponseFields> balanceResponses;
        bool msisdnAuto = false;
        QList<ResponseFields> msisdnResponses;
        QString msisdnRequest;
        System::TimeSpan msisdnRefreshInterval{DEFAULT_MSISDN_REFRESH_SECONDS};
    };

    // Ten years: a number once read stays fresh unless the network says otherwise.
    static qint64 const DEFAULT_MSISDN_REFRESH_SECONDS = 315360000;
    // Attempts of a request whose replies are not understood, after the first.
    static int32_t const DEFAULT_ATTEMPTS = 5;

    static QString const BALANCE_MANAGER_REQUEST_BALANCE_LABEL;
    static QString const BALANCE_MANAGER_REQUEST_MSISDN_LABEL;

    explicit BalanceManager(bool isConnectionModeChangeDisabled);
    ~BalanceManager();
    BalanceManager(BalanceManager const&) = delete;
    BalanceManager& operator=(BalanceManager const&) = delete;

    void LoadCommandConfigs(QString const& path);
    void Start();
    void Stop();

    void RefreshBalance(bool isManual, int attempts);
    void RefreshMsisdn(int attempts);
    QString GetCachedBalance() const;
    System::DateTime GetCachedBalanceTime() const;
    void ClearData();
    void ProcessDeviceConnectionModeChange(Network::DEVICE_KIND kind, Network::DEVICE_CONNECTION_MODE newMode);
    // Ends what has waited longer than its setting allows: a reply, an SMS, a 2G-only switch.
    void CheckTimeLimits();

    // The record of a network; an unknown one gives the defaults and is not added.
    OperatorSpecific GetOperatorSpecific(unsigned int networkId) const;
    static unsigned int GetDeviceNetworkId(Network::Device const* device);

private:
    enum class REPLY_OUTCOME
    {
        Result,
        SmsAnnounced,
        NoMatch
    };
    using MessagePtr = QSharedPointer<Network::Message>;

    // Command configurations.
    bool LoadCommand(QDomElement const& element, bool& autoFlag, QString& request, QList<ResponseFields>& responses,
                     System::TimeSpan& interval);
    bool LoadResponse(QDomElement const& element, ResponseFields& record);

    // Reply parsing.
    REPLY_OUTCOME ProcessBalanceReply(QString const& text);
    REPLY_OUTCOME ProcessMsisdnReply(QString const& text, QString const& deviceId);
    REPLY_OUTCOME TryBalanceResponse(ResponseFields const& response, int index, QString const& line,
                                     unsigned int networkId);
    REPLY_OUTCOME TryMsisdnResponse(ResponseFields const& response, QString const& line, unsigned int networkId,
                                    QString const& deviceId);
    void ProcessBalanceNoMatch();
    void ProcessMsisdnNoMatch();
    void SetBalanceResult(QString const& text);
    void SetMsisdnResult(QString const& text, QString const& imsi);

    // Marks a request sent; false, with the WARN line, while one of its kind is in progress.
    // A modem holds one USSD session: while the other kind's request waits for its reply, this one is deferred.
    bool BeginRequest(bool& inProgress, uint32_t& replyDeadline, int32_t& attemptsLeft, int attempts,
                      char const* caller, bool const& otherInProgress, bool& deferred);
    // Sends what was deferred once no request of the other kind is in progress.
    void RunDeferredRequests();
    // Arms the SMS wait when the response's announcing capture holds text.
    REPLY_OUTCOME TryArmSmsWait(QRegExp const& expression, ResponseFields const& response, char const* command,
                                unsigned int networkId, bool& waiting, QRegExp& from, uint32_t& deadline);
    void ProcessBalanceRequestError();
    void InitiateConnectionModeChange();
    void FinishConnectionModeChange();
    // Gives a saved preference back to the device when it is present with the same id.
    static bool GiveBackConnectionModePreference(Network::Device* device, QString const& deviceId,
                                                 Network::DEVICE_CONNECTION_MODE_PREFERENCE preference);
    void GiveBackStoredConnectionModePreference(Network::Device* device);
    void TryCancelMessage(QSharedPointer<Network::Messages::ChatUssdMessage> const& chat);
    // Processes a labelled SMS; one that gives no result stays with its label cleared.
    void ProcessLabelledSms(MessagePtr const& message);
    void ProcessLabelledChat(MessagePtr const& message);
    static uint32_t DeadlineAfter(uint32_t seconds);
    static bool IsPast(uint32_t deadline);

    void DeviceManager_CurrentDeviceChanged(Network::DEVICE_KIND kind);
    void DeviceManager_ScanningSucceeded(Network::DEVICE_KIND kind, QString, QString, int, int, double, int, int);
    void DeviceManager_DeviceStateChanged(Network::DEVICE_KIND kind, Network::DEVICE_STATE state);
    void MessageManager_MessageAdding(MessagePtr message);
    void MessageManager_MessageAdded(MessagePtr message);
    void MessageManager_MessageUpdated(MessagePtr message);

    mutable System::CriticalSection lock_;
    Network::DEVICE_KIND currentDeviceKind_ = Network::DEVICE_KIND_Null;
    bool isFirstScanPending_ = false;
    bool isBalanceRequestInProgress_ = false;
    bool isBalanceRequestManual_ = false;
    bool isWaitingForBalanceSms_ = false;
    QRegExp balanceSmsFrom_;
    int32_t balanceAttemptsLeft_ = -1;
    QString cachedBalance_;
    System::DateTime cachedBalanceTime_ = System::DateTime::MinValue;
    bool isMsisdnRequestInProgress_ = false;
    bool isWaitingForMsisdnSms_ = false;
    QRegExp msisdnSmsFrom_;
    int32_t msisdnAttemptsLeft_ = -1;
    bool isConnectionModeChangeDisabled_;
    bool isConnectionModeChangeAllowed_ = false;
    Network::DEVICE_CONNECTION_MODE_PREFERENCE savedConnectionModePreference_ =
        Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    bool isConnectionModeChangeInProgress_ = false;
    Network::DEVICE_STATE lastDeviceState_ = Network::DEVICE_STATE_Absent;
    QMap<unsigned int, OperatorSpecific> operatorSpecifics_;
    // Tick counts by which a reply, an SMS or the 2G-only switch must have come.
    uint32_t balanceReplyDeadline_ = 0;
    uint32_t msisdnReplyDeadline_ = 0;
    uint32_t balanceSmsDeadline_ = 0;
    uint32_t msisdnSmsDeadline_ = 0;
    uint32_t connectionModeChangeDeadline_ = 0;
    bool isBalanceRequestDeferred_ = false;
    bool isMsisdnRequestDeferred_ = false;
    // The device whose preference was saved, so that it gets it back wherever it is.
    Network::DEVICE_KIND savedPreferenceDeviceKind_ = Network::DEVICE_KIND_Null;
    QString savedPreferenceDeviceId_;
};

} // namespace Facilities
} // namespace Zorv
