/*
 * Turns each modem command into a small XML body and posts it through the shared HilinkRequests
 * object, whose result becomes the method's own. The PIN commands meet in OperatePin, which checks
 * the current PIN and builds their common body; changing and resetting check their further codes
 * before that. No state is kept here besides the reference, so the HilinkRequests object must
 * outlive this one.
 */
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkCommands.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtSimCodes.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

// The modem's operate types of "pin/operate".
int const EnterPin = 0;
int const EnablePin = 1;
int const DisablePin = 2;
int const ChangePin = 3;
// The one operation that sends a PUK; the others leave that element empty.
int const ResetPin = 4;
// All bands: the modem's own mask for "any".
char const AnyBand[] = "-1599902084";

} // namespace

bool HilinkCommands::TryStartConnecting(System::HttpTimeouts const& timeouts)
{
    // Connecting and disconnecting share this address and differ only in the action. Nothing here
    // waits for the link, so true speaks for the request, not for a finished connection.
    return requests_.DoHttpCmd(timeouts, requests_.Url("dialup/dial"), "<Action>1</Action>", "Connect", true);
}

bool HilinkCommands::TryStartDisconnecting(System::HttpTimeouts const& timeouts)
{
    return requests_.DoHttpCmd(timeouts, requests_.Url("dialup/dial"), "<Action>0</Action>", "Disconnect", true);
}

bool HilinkCommands::TryEnterPassword(System::HttpTimeouts const& timeouts, QString const& pin)
{
    return OperatePin(timeouts, EnterPin, pin, QString(), QString(), "EnterPin");
}

bool HilinkCommands::TryEnablePassword(System::HttpTimeouts const& timeouts, QString const& pin)
{
    return OperatePin(timeouts, EnablePin, pin, QString(), QString(), "EnablePin");
}

bool HilinkCommands::TryDisablePassword(System::HttpTimeouts const& timeouts, QString const& pin)
{
    return OperatePin(timeouts, DisablePin, pin, QString(), QString(), "DisablePin");
}

bool HilinkCommands::TryChangePassword(System::HttpTimeouts const& timeouts, QString const& oldPin,
                                       QString const& newPin)
{
    // Only the new PIN is checked here; OperatePin checks the old one. A change from 1234 to 5678
    // goes out as operate type 3 with CurrentPin 1234, NewPin 5678 and an empty PukCode.
    if (!AtSimCodes::IsValidPin(newPin))
    {
        LOG_WARN(requests_.GetOwnerName() << ": ChangePin refused: the new PIN is not 4 to 8 digits");
        return false;
    }
    return OperatePin(timeouts, ChangePin, oldPin, newPin, QString(), "ChangePin");
}

bool HilinkCommands::TryResetPassword(System::HttpTimeouts const& timeouts, QString const& puk, QString const& newPin)
{
    // Both codes are checked before anything is sent, so a mistyped PUK of 7 digits does not reach
    // the modem. OperatePin could not catch it, as it looks at the current PIN only.
    if (!AtSimCodes::IsValidPuk(puk) || !AtSimCodes::IsValidPin(newPin))
    {
        LOG_WARN(requests_.GetOwnerName() << ": ResetPin refused: the PUK is not 8 digits or the PIN not 4 to 8");
        return false;
    }
    // The modem takes the new PIN in both places when it unblocks with the PUK.
    return OperatePin(timeouts, ResetPin, newPin, newPin, puk, "ResetPin");
}

bool HilinkCommands::OperatePin(System::HttpTimeouts const& timeouts, int operateType, QString const& currentPin,
                                QString const& newPin, QString const& puk, QString const& name)
{
    if (!AtSimCodes::IsValidPin(currentPin))
    {
        // The warning names the command but not the PIN; keep codes out of the log when changing
        // these texts.
        LOG_WARN(requests_.GetOwnerName() << ": " << name << " refused: the PIN is not 4 to 8 digits");
        return false;
    }
    // All four elements are sent for every operation, with unused ones left empty.
    QString const body = HilinkRequests::Element("OperateType", QString::number(operateType)) +
                         HilinkRequests::Element("CurrentPin", currentPin) + HilinkRequests::Element("NewPin", newPin) +
                         HilinkRequests::Element("PukCode", puk);
    return requests_.DoHttpCmd(timeouts, requests_.Url("pin/operate"), body, name, true);
}

bool HilinkCommands::TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                                    DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    // The modem's numbers do not follow the order of the cases: 1, 2 and 5 are the "only" modes,
    // 3, 4 and 0 the "preferred" ones. LteOnly, for example, sends NetworkMode 5.
    int mode = 0;
    switch (preference)
    {
    case DEVICE_CONNECTION_MODE_PREFERENCE_Unknown:
        return false;
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly:
        mode = 1;
        break;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly:
        mode = 2;
        break;
    case DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly:
        mode = 5;
        break;
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred:
        mode = 3;
        break;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred:
        mode = 4;
        break;
    case DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred:
        mode = 0;
        break;
    default:
        // This throws, so a value outside the enumeration never reaches the request below, where
        // the initial 0 would ask for LtePreferred.
        UNEXPECTED_SWITCH_VALUE(preference);
    }
    QString const body = HilinkRequests::Element("NetworkMode", QString::number(mode)) +
                         HilinkRequests::Element("NetworkBand", AnyBand);
    return requests_.DoHttpCmd(timeouts, requests_.Url("net/network"), body, "SetConnectionModePreference", true);
}

bool HilinkCommands::TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int networkCode,
                                      unsigned int radioTechnology)
{
    // Mode 1 selects by hand. Both numbers go out in decimal and unchecked, so a code of 25001
    // becomes the Plmn text "25001".
    QString const body = "<Mode>1</Mode>" + HilinkRequests::Element("Plmn", QString::number(networkCode)) +
                         HilinkRequests::Element("Rat", QString::number(radioTechnology));
    return requests_.DoHttpCmd(timeouts, requests_.Url("net/register"), body, "RegisterNetwork", true);
}

bool HilinkCommands::TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts)
{
    // Mode 0 at the same address hands the choice back to the modem, so the operator and
    // technology elements stay empty.
    return requests_.DoHttpCmd(timeouts, requests_.Url("net/register"), "<Mode>0</Mode><Plmn></Plmn><Rat></Rat>",
                               "SetAutoNetworkSelection", true);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
