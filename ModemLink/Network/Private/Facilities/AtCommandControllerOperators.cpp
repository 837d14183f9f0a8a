// The operators the modem sees, and manual or automatic selection.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;

namespace {

// A network scan, or registering with one network.
int const ScanTimeout = 120;

} // namespace

void AtCommandController::RetrieveNetworkList()
{
    if (GetOperationState() == AT_DEVICE_OPERATION_STATE_Ready)
        Post([this]() { Invoker_RetrieveNetworkList(); });
    else
        NetworkListRetrievalCompleted(false, QMap<unsigned int, QString>());
}

void AtCommandController::SelectNetwork(unsigned int networkId)
{
    if (GetOperationState() == AT_DEVICE_OPERATION_STATE_Ready)
        Post([this, networkId]() { Invoker_SelectNetwork(networkId); });
    else
        NetworkSelectionCompleted(false);
}

void AtCommandController::SetAutoNetworkSelection()
{
    if (GetOperationState() == AT_DEVICE_OPERATION_STATE_Ready)
        Post([this]() { Invoker_SetAutoNetworkSelection(); });
}

void AtCommandController::Invoker_RetrieveNetworkList()
{
    QStringList lines;
    if (HasTransport())
        lines = invoker_atHelper_->RetrieveAllStrings("AT+COPS=?", REGEXP_AT_COPS_LIST, ScanTimeout,
                                                      AtHelper::AT_LOG_LEVEL_All, nullptr, false);
    QStringList listLines;
    for (QString const& line : lines)
    {
        if (AtPattern::Matches(REGEXP_AT_COPS_LIST, line))
            listLines.append(line);
    }
    // A list that names no network is an empty result, not a failure.
    bool const isAnswered = !listLines.filter(REGEXP_AT_COPS).isEmpty();
    NetworkListRetrievalCompleted(isAnswered, isAnswered ? AtControllerReplies::ReadOperatorList(listLines)
                                                         : QMap<unsigned int, QString>());
}

void AtCommandController::Invoker_SelectNetwork(unsigned int networkId)
{
    bool const isSucceeded =
        HasTransport() && invoker_atHelper_->DoSimpleCmd(QString("AT+COPS=1,2,\"%1\"").arg(networkId), ScanTimeout,
                                                          AtHelper::AT_LOG_LEVEL_All);
    NetworkSelectionCompleted(isSucceeded);
}

void AtCommandController::Invoker_SetAutoNetworkSelection()
{
    if (HasTransport())
        invoker_atHelper_->DoSimpleCmd("AT+COPS=0", CommandTimeout, AtHelper::AT_LOG_LEVEL_All);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
