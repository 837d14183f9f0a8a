/*
 * Gives the text form of a message kind from a table of names.
 */
#include "Basis/Network/MessageKind.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {
// The names stand in the order of the enumeration values, 0 to 10: the entry at index 8 is
// MESSAGE_KIND_ChatUssd, whose value is 8. Position is the only link between the two, so a new
// kind must take the same place in both.
char const* const messageKindNames[] = {"MESSAGE_KIND_OutgoingSms",
                             "MESSAGE_KIND_OutgoingPartialSms",
                             "MESSAGE_KIND_IncomingSimpleSms",
                             "MESSAGE_KIND_IncomingPartialSms",
                             "MESSAGE_KIND_IncomingIncompleteSms",
                             "MESSAGE_KIND_IncomingSmsStatusReport",
                             "MESSAGE_KIND_OutgoingUssd",
                             "MESSAGE_KIND_IncomingUssd",
                             "MESSAGE_KIND_ChatUssd",
                             "MESSAGE_KIND_CancelUssd",
                             "MESSAGE_KIND_IncomingCustom"};
}

QString MESSAGE_KIND_ToString(MESSAGE_KIND kind)
{
    return Private::StrictName(messageKindNames, kind);
}

} // namespace Network
} // namespace Zorv
