#include "ModemLink/Network/Private/Facilities/AtHelperPatterns.h"

#include "ModemLink/Network/Private/Facilities/AtPattern.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtHelperPatterns {

QRegularExpression const REGEXP_AT_OK = AtPattern::Make("^\\s*OK\\s*$");
QRegularExpression const REGEXP_AT_ERROR = AtPattern::Make("^\\s*ERROR\\s*$");
QRegularExpression const REGEXP_AT_CME_ERROR = AtPattern::Make("^\\+CME ERROR:\\s*");
QRegularExpression const REGEXP_AT_CMS_ERROR = AtPattern::Make("^\\+CMS ERROR:\\s*");
QRegularExpression const REGEXP_AT_STATUS =
    AtPattern::Make("^\\s*OK\\s*$|^\\s*ERROR\\s*$|^\\+CM[ES] ERROR:\\s*|^\\s*COMMAND NOT SUPPORT");
QRegularExpression const REGEXP_AT_MULTILINE_TEXT = AtPattern::Make("^\\+CUSD:");

} // namespace AtHelperPatterns
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
