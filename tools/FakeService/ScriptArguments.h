#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The typed arguments of the calls the fake service pushes, written as
// "letter:value" words, and the printing of the calls an agent sends.
//
//   b:true|false  i:N  u:N  s:TEXT (%20 for a blank)  t:SECONDS (a date-time)
//   L:a,b,c (a text list)  M:{"9":"Nine"} (codes to names)  C:{"QJZ_IMEI":"1"} (names to texts)
//   device:{...} stats:{...} message:{...} messages:[{...},null] profiles:[{...}]
//   (records from their property maps as JSON; null is an absent message)
class ScriptArguments
{
public:
    // False, with the reason in error, when a word cannot be read.
    static bool Append(QString const& word, Communication::ProtocolMessage& message, QString* error);
    // The call as printed: its name and its decoded arguments, a password as ***.
    static QString Describe(QString const& name, Communication::ProtocolMessage& arguments);
};

} // namespace Testing
} // namespace Zorv
