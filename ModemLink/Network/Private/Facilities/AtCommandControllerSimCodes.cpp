// The six operations on the SIM's codes: checked and posted by the caller,
// sent and followed up on the worker.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtSimCodes.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

using Operation = AtCommandController::SimCodeOperation;

Operation const EnterPinOperation{"EnterPin", AT_DEVICE_OPERATION_STATE_PinRequired,
                                  &AtCommandController::EnterPinCompleted, AtHelper::AT_LOG_LEVEL_Errors,
                                  Operation::Initialization};
Operation const ResetPinOperation{"ResetPin", AT_DEVICE_OPERATION_STATE_PukRequired,
                                  &AtCommandController::ResetPinCompleted, AtHelper::AT_LOG_LEVEL_Errors,
                                  Operation::Initialization};
Operation const EnterCardUnlockCodeOperation{"EnterCardUnlockCode", AT_DEVICE_OPERATION_STATE_CardLocked,
                                             &AtCommandController::EnterCardUnlockCodeCompleted,
                                             AtHelper::AT_LOG_LEVEL_All, Operation::Initialization};
Operation const EnablePinOperation{"EnablePin", AT_DEVICE_OPERATION_STATE_Ready,
                                   &AtCommandController::EnablePinCompleted, AtHelper::AT_LOG_LEVEL_Errors,
                                   Operation::ProtectionAndTries};
Operation const DisablePinOperation{"DisablePin", AT_DEVICE_OPERATION_STATE_Ready,
                                    &AtCommandController::DisablePinCompleted, AtHelper::AT_LOG_LEVEL_Errors,
                                    Operation::ProtectionAndTries};
Operation const ChangePinOperation{"ChangePin", AT_DEVICE_OPERATION_STATE_Ready,
                                   &AtCommandController::ChangePinCompleted, AtHelper::AT_LOG_LEVEL_Errors,
                                   Operation::Tries};


} // namespace

void AtCommandController::EnterPin(QString const& pin)
{
    PostSimCodeCommand(EnterPinOperation, AtSimCodes::IsValidPin(pin), QString("AT+CPIN=\"%1\"").arg(pin));
}

void AtCommandController::ResetPin(QString const& puk, QString const& pin)
{
    PostSimCodeCommand(ResetPinOperation, AtSimCodes::IsValidPuk(puk) && AtSimCodes::IsValidPin(pin),
                       QString("AT+CPIN=\"%1\",\"%2\"").arg(puk, pin));
}

void AtCommandController::EnterCardUnlockCode(QString const& code)
{
    PostSimCodeCommand(EnterCardUnlockCodeOperation, AtSimCodes::IsValidUnlockCode(code),
                       QString("AT^CARDLOCK=\"%1\"").arg(code));
}

void AtCommandController::EnablePin(QString const& pin)
{
    PostSimCodeCommand(EnablePinOperation, AtSimCodes::IsValidPin(pin), QString("AT+CLCK=\"SC\",1,\"%1\"").arg(pin));
}

void AtCommandController::DisablePin(QString const& pin)
{
    PostSimCodeCommand(DisablePinOperation, AtSimCodes::IsValidPin(pin), QString("AT+CLCK=\"SC\",0,\"%1\"").arg(pin));
}

void AtCommandController::ChangePin(QString const& oldPin, QString const& newPin)
{
    PostSimCodeCommand(ChangePinOperation, AtSimCodes::IsValidPin(oldPin) && AtSimCodes::IsValidPin(newPin),
                       QString("AT+CPWD=\"SC\",\"%1\",\"%2\"").arg(oldPin, newPin));
}

void AtCommandController::PostSimCodeCommand(SimCodeOperation const& operation, bool codesValid,
                                             QString const& command)
{
    // A dialog waits for the completion: a refusal answers it at once.
    if (GetOperationState() != operation.allowedIn)
        LOG_WARN(ShortName() << ": " << operation.name << " was called when the device did not expect it");
    else if (!codesValid)
        LOG_WARN(ShortName() << ": " << operation.name << " was called with a code of the wrong form");
    else
    {
        SimCodeOperation const* const posted = &operation;
        Post([this, posted, command]() { Invoker_RunSimCodeCommand(*posted, command); });
        return;
    }
    (this->*operation.completed)(false);
}

void AtCommandController::Invoker_RunSimCodeCommand(SimCodeOperation const& operation, QString const& command)
{
    // No port any more: the answer is still owed.
    bool const isSucceeded = HasTransport() && invoker_atHelper_->DoSimpleCmd(command, CommandTimeout, operation.logLevel);
    if (invoker_atHelper_)
    {
        switch (operation.followUp)
        {
        case SimCodeOperation::Initialization:
            Invoker_InitializeDevice();
            break;
        case SimCodeOperation::ProtectionAndTries:
            Invoker_RetrievePinEnabled();
            Invoker_RetrieveTriesRemained();
            break;
        case SimCodeOperation::Tries:
            Invoker_RetrieveTriesRemained();
            break;
        }
    }
    (this->*operation.completed)(isSucceeded);
    if (operation.followUp == SimCodeOperation::Initialization)
        RaiseStateChanged();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
