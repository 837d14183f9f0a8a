#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Testing {

// Balance: "Balance -12,5 rub" gives "-12.50 rub"; a reply may announce an SMS
// from "Velanta". Phone number: "Your number 79991234567" gives "+79991234567".
inline QByteArray const DevelopmentNetworkCommands = R"(<CommandConfigs><CommandConfig NetworkId="25099"><Commands>
<Command Id="balance" Type="ussd" Auto="true"><Request>*100#</Request><Responses>
<Response><ResponseRegExp MinusCap="1" ValueCap="2" SmsReplyCap="4">Balance (-?)(\d+(,\d+)?)|(sent by SMS)</ResponseRegExp>
<SmsFromRegExp>^Velanta$</SmsFromRegExp><ResultPattern>%1 rub</ResultPattern></Response></Responses></Command>
<Command Id="msisdn" Type="ussd" Auto="true"><Request>*111#</Request><Responses>
<Response><ResponseRegExp ValueCap="1" SmsReplyCap="2">Your number (\d+)|(by SMS)</ResponseRegExp>
<SmsFromRegExp>Velanta</SmsFromRegExp><ResultPattern>+%1</ResultPattern></Response></Responses>
<RefreshIntervalSeconds>86400</RefreshIntervalSeconds></Command>
</Commands></CommandConfig></CommandConfigs>)";

// A SIM of network 250 99.
inline QString const Imsi = "250991234567890";

} // namespace Testing
} // namespace Zorv
