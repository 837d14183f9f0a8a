// The controller as data connector: the modem's own data session (rmnet of the
// ZjtMarlo family, ECM of the Alcatel LTE OneTouch) and the PDP context.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;

namespace {

int const SessionQueryTimeout = 3;
int const SessionSwitchTimeout = 10;
int const SessionDropTimeout = 2;

} // namespace

bool AtCommandController::Connect()
{
    return SwitchSession(true);
}

bool AtCommandController::Disconnect()
{
    return SwitchSession(false);
}

bool AtCommandController::SwitchSession(bool connect)
{
    AT_DEVICE_MODEL model;
    {
        System::CriticalSectionLock guard(stateLock_);
        if (operationState_ != AT_DEVICE_OPERATION_STATE_Ready)
            return false;
        model = model_;
    }
    if (model == AT_DEVICE_MODEL_AlcatelLteOneTouch)
    {
        Post([this, connect]() { Invoker_ChangeConnectionStatusEcmAlcatel(connect); });
        return true;
    }
    if (model == AT_DEVICE_MODEL_ZjtMarlo)
    {
        Post([this, connect]() { Invoker_ChangeConnectionStatusRmnetZjtMarlo(connect); });
        return true;
    }
    LOG_ERROR(ShortName() << ": " << (connect ? "Connect" : "Disconnect")
                          << "() function was called for non-supported device");
    return false;
}

void AtCommandController::CheckExternalConnection()
{
}

bool AtCommandController::TryGetConnectionStatistics(unsigned int&, unsigned int&)
{
    return false;
}

void AtCommandController::SetDialParams(QString const&, QString const&, QString const&)
{
    // The modem's own session dials no number.
}

// The APN is kept in every state, so that an ECM opening never sends an older
// one; the modem hears of it only when it is ready.
void AtCommandController::SetPdpContextParameters(QString const& pdpType, QString const& apn)
{
    if (FramingCharacters::IsFound(pdpType) || FramingCharacters::IsFound(apn))
    {
        LOG_WARN(ShortName() << ": PDP context refused: the APN or PDP type holds a framing character");
        return;
    }
    {
        System::CriticalSectionLock guard(stateLock_);
        apn_ = apn;
        if (operationState_ != AT_DEVICE_OPERATION_STATE_Ready)
            return;
    }
    Post([this, pdpType, apn]() { Invoker_SetPdpContextParameters(pdpType, apn); });
}

void AtCommandController::Invoker_SetPdpContextParameters(QString pdpType, QString apn)
{
    if (!HasTransport())
        return;
    if (!invoker_atHelper_->DoSimpleCmd(QString("AT+CGDCONT=1,\"%1\",\"%2\"").arg(pdpType, apn), SessionQueryTimeout,
                                        AtHelper::AT_LOG_LEVEL_Errors))
        LOG_ERROR(ShortName() << ": could not set PDP context parameters");
}

void AtCommandController::Invoker_ChangeConnectionStatusRmnetZjtMarlo(bool connect)
{
    if (!HasTransport())
        return;
    if (invoker_atHelper_->DoSimpleCmd(QString("AT*QRMNET=%1").arg(connect ? "1" : "0"), SessionSwitchTimeout,
                                       AtHelper::AT_LOG_LEVEL_All))
        return; // the new state comes as an unsolicited "*QRMNET:" line
    RaiseSwitchFailed(connect);
}

void AtCommandController::Invoker_ChangeConnectionStatusEcmAlcatel(bool connect)
{
    if (!HasTransport())
        return;
    QString command = "AT+ECM=0,0";
    if (connect)
    {
        System::CriticalSectionLock guard(stateLock_);
        command = QString("AT+ECM=0,1,\"%1\",0,0,\"\",\"\"").arg(apn_);
    }
    if (invoker_atHelper_->DoSimpleCmd(command, SessionSwitchTimeout, AtHelper::AT_LOG_LEVEL_All))
        return; // the next status read notices the change
    RaiseSwitchFailed(connect);
}

void AtCommandController::RaiseSwitchFailed(bool connect)
{
    System::Event<void()>& failed = connect ? ConnectionFailed : DisconnectionFailed;
    if (!failed.IsEmpty())
        failed();
}

bool AtCommandController::Invoker_RetrieveSessionState(QString const& query, QRegularExpression const& pattern,
                                                       AtHelper::AT_LOG_LEVEL logLevel, QString const& reply)
{
    QString const rest = AtPattern::Strip(
        invoker_atHelper_->RetrieveSingleString(query, pattern, SessionQueryTimeout, logLevel, nullptr), pattern);
    int state = 0;
    if (!AtControllerReplies::ReadNumber(rest, &state))
    {
        LOG_WARN(ShortName() << ": " << reply << " returned an unknown value: " << rest);
        return false;
    }
    if (state != 0 && state != 1)
    {
        LOG_WARN(ShortName() << ": " << reply << " returned an unknown status: " << state);
        return false;
    }
    return state == 1;
}

void AtCommandController::Invoker_RetrieveConnectionStatusRmnetZjtMarlo()
{
    if (!HasTransport())
        return;
    bool const isConnected =
        Invoker_RetrieveSessionState("AT*QRMNET?", REGEXP_AT_QRMNET_ZJT, AtHelper::AT_LOG_LEVEL_All, "*QRMNET?");
    System::CriticalSectionLock guard(stateLock_);
    isConnected_ = isConnected;
}

void AtCommandController::Invoker_RetrieveConnectionStatusEcmAlcatel()
{
    if (!HasTransport())
        return;
    bool const isConnected =
        Invoker_RetrieveSessionState("AT+ECM=0,?", REGEXP_AT_ECM_ALCATEL, AtHelper::AT_LOG_LEVEL_Errors, "+ECM=0,?");
    {
        System::CriticalSectionLock guard(stateLock_);
        if (isConnected_ == isConnected)
            return;
        isConnected_ = isConnected;
    }
    System::Event<void()>& changed = isConnected ? Connected : Disconnected;
    if (!changed.IsEmpty())
        changed();
}

void AtCommandController::Invoker_ProcessQrmnetZjt(QString const& value)
{
    bool isConnected;
    {
        System::CriticalSectionLock guard(stateLock_);
        if (value.compare("CONNECTED", Qt::CaseInsensitive) == 0)
            isConnected_ = true;
        else if (value.compare("DISCONNECTED", Qt::CaseInsensitive) == 0)
            isConnected_ = false;
        else if (value.contains("ERROR", Qt::CaseInsensitive))
            LOG_WARN(ShortName() << ": QRMNET reports an error: " << value);
        else
            LOG_WARN(ShortName() << ": unknown unsolicited QRMNET value: " << value);
        isConnected = isConnected_;
    }
    LOG_INFO(ShortName() << ": connection status changed unsolicitedly: "
                         << (isConnected ? "Connected" : "Disconnected"));
    System::Event<void()>& changed = isConnected ? Connected : Disconnected;
    if (!changed.IsEmpty())
        changed();
}

void AtCommandController::ForceDisconnectZjtMarlo()
{
    if (GetModel() != AT_DEVICE_MODEL_ZjtMarlo)
        return;
    {
        System::CriticalSectionLock guard(stateLock_);
        // After Dispose nothing runs the queue.
        if (disposed_)
            return;
    }
    invoker_->InvokeNowOrSync(System::Delegate<void()>(this, &AtCommandController::Invoker_ForceDisconnectZjtMarlo));
}

void AtCommandController::Invoker_ForceDisconnectZjtMarlo()
{
    if (!HasTransport())
        return;
    invoker_atHelper_->DoSimpleCmd("AT*QRMNET=0", SessionDropTimeout, AtHelper::AT_LOG_LEVEL_All);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
