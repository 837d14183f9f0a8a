#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

#include "ModemLink/Network/Private/Facilities/AtPattern.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtResponsePatterns {

QRegularExpression const REGEXP_DIGITS = AtPattern::Make(R"(\d+)");
QRegularExpression const REGEXP_AT_OK = AtPattern::Make(R"(^OK$)");
QRegularExpression const REGEXP_AT_ERROR = AtPattern::Make(R"(^ERROR$)");
QRegularExpression const REGEXP_AT_CME_ERROR = AtPattern::Make(R"(^\+CME ERROR:\s*)");
QRegularExpression const REGEXP_AT_CBM = AtPattern::Make(R"(^\+CBM:)");
QRegularExpression const REGEXP_AT_CDS = AtPattern::Make(R"(^\+CDS:)");
QRegularExpression const REGEXP_AT_CMTI = AtPattern::Make(R"(^\+CMTI:)");
QRegularExpression const REGEXP_AT_CPIN = AtPattern::Make(R"(^\+CPIN:\s*)");
QRegularExpression const REGEXP_AT_CPINR = AtPattern::Make(R"(^\+CPINR:\s*)");
QRegularExpression const REGEXP_AT_CRSM = AtPattern::Make(R"(^\+CRSM:\s*)");
QRegularExpression const REGEXP_AT_COPS = AtPattern::Make(R"(^\+COPS:\s*)");
QRegularExpression const REGEXP_AT_COPS_LIST = AtPattern::Make(R"(^\+COPS:|^\s*[(,])");
QRegularExpression const REGEXP_AT_CREG = AtPattern::Make(R"(^\+CREG:\s*)");
QRegularExpression const REGEXP_AT_CGREG = AtPattern::Make(R"(^\+CGREG:\s*)");
QRegularExpression const REGEXP_AT_CPMS = AtPattern::Make(R"(^\+CPMS:\s*)");
QRegularExpression const REGEXP_AT_ZSNT = AtPattern::Make(R"(^\+ZSNT:\s*)");
QRegularExpression const REGEXP_AT_ZPAS = AtPattern::Make(R"(^\+ZPAS:\s*)");
QRegularExpression const REGEXP_AT_CLCK = AtPattern::Make(R"(^\+CLCK:\s*)");
QRegularExpression const REGEXP_AT_CSQ = AtPattern::Make(R"(^\+CSQ:\s*)");
QRegularExpression const REGEXP_AT_ICCID = AtPattern::Make(R"(^ICCID:\s*)");
QRegularExpression const REGEXP_AT_SSND = AtPattern::Make(R"(^\+SSND:\s*)");
QRegularExpression const REGEXP_AT_CUSD = AtPattern::Make(R"(^\+CUSD:)");
QRegularExpression const REGEXP_AT_CUSD_AND_ERROR = AtPattern::Make(R"(^\+CUSD:|^ERROR$|^\+CM[ES] ERROR:)");
QRegularExpression const REGEXP_AT_CMGS = AtPattern::Make(R"(^\+CMGS:\s*)");
QRegularExpression const REGEXP_AT_CMGS_REQUEST = AtPattern::Make(R"(^>\s*$)");
QRegularExpression const REGEXP_AT_CMGS_ERROR = AtPattern::Make(R"(^\+CMS ERROR:\s*)");
QRegularExpression const REGEXP_AT_CMGS_REQUEST_AND_ERROR = AtPattern::Make(R"(^>\s*$|^\+CMS ERROR:\s*)");
QRegularExpression const REGEXP_AT_CMGS_OK_AND_ERROR = AtPattern::Make(R"(^OK$|^\+CMS ERROR:\s*)");
QRegularExpression const REGEXP_AT_CMGR = AtPattern::Make(R"(^\+CMGR:\s*)");
QRegularExpression const REGEXP_AT_LTERSRP = AtPattern::Make(R"(^\^LTERSRP:)");
QRegularExpression const REGEXP_AT_HCSQ = AtPattern::Make(R"(^\^HCSQ:)");
QRegularExpression const REGEXP_AT_LTERSRP_ZJT = AtPattern::Make(R"(^\+LTERSRP:\s*)");
QRegularExpression const REGEXP_AT_QRFINFO_ZJT = AtPattern::Make(R"(^\*QRFINFO:\s*)");
QRegularExpression const REGEXP_AT_LTESCINFO_HUAWEI = AtPattern::Make(R"(^\^LTESCINFO:\s*)");
QRegularExpression const REGEXP_AT_CARDLOCK = AtPattern::Make(R"(^\^CARDLOCK:\s*)");
QRegularExpression const REGEXP_AT_SYSCFG = AtPattern::Make(R"(^\^SYSCFG:\s*)");
QRegularExpression const REGEXP_AT_SYSCFGEX = AtPattern::Make(R"(^\^SYSCFGEX:\s*)");
QRegularExpression const REGEXP_AT_SYSINFO = AtPattern::Make(R"(^\^SYSINFO:\s*)");
QRegularExpression const REGEXP_AT_SYSINFOEX = AtPattern::Make(R"(^\^SYSINFOEX:\s*)");
QRegularExpression const REGEXP_AT_IPSYS = AtPattern::Make(R"(^\%IPSYS:\s*)");
QRegularExpression const REGEXP_AT_NWSTATE = AtPattern::Make(R"(^\%NWSTATE:\s*)");
QRegularExpression const REGEXP_AT_CPIN_HUAWEI = AtPattern::Make(R"(^\^CPIN:\s*)");
QRegularExpression const REGEXP_AT_QRMNET_ZJT = AtPattern::Make(R"(^\*QRMNET:\s*)");
QRegularExpression const REGEXP_AT_QCNCFG = AtPattern::Make(R"(^\^QCNCFG:\s*)");
QRegularExpression const REGEXP_AT_QCNST = AtPattern::Make(R"(^\^QCNST:\s*)");
QRegularExpression const REGEXP_AT_PNNM_ALCATEL = AtPattern::Make(R"(^\+PNNM:\s*)");
QRegularExpression const REGEXP_AT_SYSSEL_ALCATEL = AtPattern::Make(R"(^\+SYSSEL:\s*)");
QRegularExpression const REGEXP_AT_ECM_ALCATEL = AtPattern::Make(R"(^\+ECM:\s*)");
QRegularExpression const REGEXP_AT_DIALMODE_HUAWEI = AtPattern::Make(R"(^\^DIALMODE:\s*)");
QRegularExpression const REGEXP_AT_CPIN_READY = AtPattern::Make(R"(^READY\s*$)");
QRegularExpression const REGEXP_AT_CPIN_SIM_PIN = AtPattern::Make(R"(^SIM PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_SIM_PUK = AtPattern::Make(R"(^SIM PUK\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_SIM_PIN = AtPattern::Make(R"(^PH-SIM PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_FSIM_PIN = AtPattern::Make(R"(^PH-FSIM PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_FSIM_PUK = AtPattern::Make(R"(^PH-FSIM PUK\s*$)");
QRegularExpression const REGEXP_AT_CPIN_SIM_PIN2 = AtPattern::Make(R"(^SIM PIN2\s*$)");
QRegularExpression const REGEXP_AT_CPIN_SIM_PUK2 = AtPattern::Make(R"(^SIM PUK2\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_NET_PIN = AtPattern::Make(R"(^PH-NET PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_NET_PUK = AtPattern::Make(R"(^PH-NET PUK\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_NETSUB_PIN = AtPattern::Make(R"(^PH-NETSUB PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_NETSUB_PUK = AtPattern::Make(R"(^PH-NETSUB PUK\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_SP_PIN = AtPattern::Make(R"(^PH-SP PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_SP_PUK = AtPattern::Make(R"(^PH-SP PUK\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_CORP_PIN = AtPattern::Make(R"(^PH-CORP PIN\s*$)");
QRegularExpression const REGEXP_AT_CPIN_PH_CORP_PUK = AtPattern::Make(R"(^PH-CORP PUK\s*$)");

} // namespace AtResponsePatterns
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
