#pragma once

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The transport's own status patterns. Three names recur among the
// controller's reply patterns with other texts; each module uses its own set.
namespace AtHelperPatterns {

extern QRegularExpression const REGEXP_AT_OK;
extern QRegularExpression const REGEXP_AT_ERROR;
extern QRegularExpression const REGEXP_AT_CME_ERROR;
extern QRegularExpression const REGEXP_AT_CMS_ERROR;
// The end of a reply: a final result code, "+CMS ERROR:" (27.005) as well as "+CME ERROR:".
extern QRegularExpression const REGEXP_AT_STATUS;
// A result code whose quoted text may span lines: "+CUSD:" menus and balances.
extern QRegularExpression const REGEXP_AT_MULTILINE_TEXT;

} // namespace AtHelperPatterns

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
