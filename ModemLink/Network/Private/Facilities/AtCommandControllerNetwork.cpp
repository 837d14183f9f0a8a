// Registration, signal strength and the operator, read on every poll.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;
using AtControllerReplies::OperatorReading;
using AtControllerReplies::RegistrationReading;

namespace {

int const QueryTimeout = 1;

QString JoinedFields(QString const& remainder)
{
    return AtControllerReplies::SplitFields(remainder).join(";");
}

} // namespace

bool AtCommandController::IsLte()
{
    System::CriticalSectionLock guard(stateLock_);
    return connectionMode_ == DEVICE_CONNECTION_MODE_Lte;
}

// The packet domain first; the circuit-switched one only when that is not registered.
void AtCommandController::Invoker_RetrieveRegistrationInfo()
{
    if (!HasTransport())
        return;
    bool const isLte = IsLte();
    RegistrationReading registration;
    if (!Invoker_RetrieveRegistration("AT+CGREG?", REGEXP_AT_CGREG, isLte, &registration))
        return;
    if (registration.status != DEVICE_REGISTRATION_STATUS_HomeNetwork &&
        registration.status != DEVICE_REGISTRATION_STATUS_Roaming)
    {
        RegistrationReading circuit;
        if (!Invoker_RetrieveRegistration("AT+CREG?", REGEXP_AT_CREG, isLte, &circuit))
            return;
        if (circuit.hasStatus)
            registration.status = circuit.status;
        if (circuit.hasLocation)
        {
            registration.lac = circuit.lac;
            registration.bsid = circuit.bsid;
        }
    }
    System::CriticalSectionLock guard(stateLock_);
    registrationStatus_ = registration.status;
    lac_ = registration.lac;
    bsid_ = registration.bsid;
}

// False when the SIM check took over or the state was unreadable: the last values stay.
bool AtCommandController::Invoker_RetrieveRegistration(QString const& query, QRegularExpression const& pattern,
                                                      bool isLte, RegistrationReading* reading)
{
    bool isError = false;
    QStringList const lines = invoker_atHelper_->RetrieveAllStrings(query, pattern, QueryTimeout,
                                                                    AtHelper::AT_LOG_LEVEL_Errors, nullptr, false, &isError);
    if (isError)
    {
        Invoker_CheckSimAndPin();
        return false;
    }
    // A report that came while the query waited is no reply; the next poll reads the state.
    QString const text = AtControllerReplies::ChooseRegistrationReply(lines, pattern);
    *reading = AtControllerReplies::ReadRegistration(text, isLte);
    Note(reading->note);
    if (!reading->isFull)
        LOG_WARN(ShortName() << ": " << query.chopped(1) << " did not return a full response: " << JoinedFields(text));
    return !reading->isFull || reading->hasStatus;
}

void AtCommandController::Invoker_RetrieveSignalStrength()
{
    if (!HasTransport())
        return;
    bool isError = false;
    QStringList const lines = invoker_atHelper_->RetrieveAllStrings(
        "AT+CSQ", REGEXP_AT_CSQ, QueryTimeout, AtHelper::AT_LOG_LEVEL_Errors, nullptr, false, &isError);
    if (isError)
    {
        Invoker_CheckSimAndPin();
        return;
    }
    AtControllerReplies::SignalReading const reading = AtControllerReplies::ReadSignalStrength(lines);
    Note(reading.note);
    if (!reading.isUsed)
    {
        LOG_ERROR(ShortName() << ": can't get signal level: " << lines.join("; "));
        return;
    }
    if (!reading.hasValue)
        return;
    System::CriticalSectionLock guard(stateLock_);
    rssi_ = reading.rssi;
}

// Asked in numeric form; the name from the installation's table, else the
// modem's long, then short name, last the number itself.
void AtCommandController::Invoker_RetrieveNetworkName()
{
    if (!HasTransport())
        return;
    if (!invoker_atHelper_->DoSimpleCmd("AT+COPS=3,2", QueryTimeout, AtHelper::AT_LOG_LEVEL_Errors))
    {
        StoreNetworkName(QString(), 0, true);
        return;
    }
    bool isError = false;
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+COPS?", REGEXP_AT_COPS, QueryTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_Errors, nullptr, &isError);
    if (isError)
    {
        Invoker_CheckSimAndPin();
        return;
    }
    OperatorReading const reading = AtControllerReplies::ReadOperator(line);
    if (!reading.isMatched)
    {
        LOG_WARN(ShortName() << ": Network ID could not be retrieved, COPS replied: " << line);
        StoreNetworkName(QString(), 0, true);
        return;
    }
    if (!reading.hasOperator)
    {
        StoreNetworkName(QString(), 0, reading.isAutomatic);
        return;
    }
    unsigned int const id = AtControllerReplies::ReadOperatorId(reading.operatorText);
    QString name = GsmUtils::GetNetworkNameByNetworkId(id);
    if (name.isEmpty() && !Invoker_RetrieveOperatorName("AT+COPS=3,0", true, &name))
        return;
    if (name.isEmpty() && !Invoker_RetrieveOperatorName("AT+COPS=3,1", false, &name))
        return;
    if (name.isEmpty() && id != 0)
        name = QString::number(id);
    StoreNetworkName(name, id, reading.isAutomatic);
}

bool AtCommandController::Invoker_RetrieveOperatorName(QString const& formatCommand, bool withErrorCode,
                                                       QString* name)
{
    if (!invoker_atHelper_->DoSimpleCmd(formatCommand, QueryTimeout, AtHelper::AT_LOG_LEVEL_Errors))
        return true;
    bool isError = false;
    QString const line = invoker_atHelper_->RetrieveSingleString(
        "AT+COPS?", REGEXP_AT_COPS, QueryTimeout, AtHelper::AT_LOG_LEVEL_Errors, nullptr,
        withErrorCode ? &isError : nullptr);
    if (isError)
    {
        Invoker_CheckSimAndPin();
        return false;
    }
    OperatorReading const reading = AtControllerReplies::ReadOperator(line);
    if (reading.isMatched && reading.hasOperator)
        *name = AtControllerReplies::ReadOperatorName(reading.operatorText);
    return true;
}

void AtCommandController::StoreNetworkName(QString const& name, unsigned int id, bool isAutomatic)
{
    System::CriticalSectionLock guard(stateLock_);
    networkName_ = name;
    networkId_ = id;
    isAutoNetworkSelection_ = isAutomatic;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
