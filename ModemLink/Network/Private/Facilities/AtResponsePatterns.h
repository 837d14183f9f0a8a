#pragma once

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The AT command controller's reply and result-code patterns, in the order they
// are built. Separate from the transport's status patterns (AtHelperPatterns),
// which share three names with other texts.
namespace AtResponsePatterns {

extern QRegularExpression const REGEXP_DIGITS;
extern QRegularExpression const REGEXP_AT_OK;
extern QRegularExpression const REGEXP_AT_ERROR;
extern QRegularExpression const REGEXP_AT_CME_ERROR;
extern QRegularExpression const REGEXP_AT_CBM;
extern QRegularExpression const REGEXP_AT_CDS;
// A message stored on arrival, announced with its memory and location.
extern QRegularExpression const REGEXP_AT_CMTI;
extern QRegularExpression const REGEXP_AT_CPIN;
extern QRegularExpression const REGEXP_AT_CPINR;
extern QRegularExpression const REGEXP_AT_CRSM;
extern QRegularExpression const REGEXP_AT_COPS;
// The lines of an operator list: "+COPS:" lines and the lines it is wrapped onto.
extern QRegularExpression const REGEXP_AT_COPS_LIST;
extern QRegularExpression const REGEXP_AT_CREG;
extern QRegularExpression const REGEXP_AT_CGREG;
extern QRegularExpression const REGEXP_AT_CPMS;
extern QRegularExpression const REGEXP_AT_ZSNT;
extern QRegularExpression const REGEXP_AT_ZPAS;
extern QRegularExpression const REGEXP_AT_CLCK;
extern QRegularExpression const REGEXP_AT_CSQ;
extern QRegularExpression const REGEXP_AT_ICCID;
extern QRegularExpression const REGEXP_AT_SSND;
extern QRegularExpression const REGEXP_AT_CUSD;
extern QRegularExpression const REGEXP_AT_CUSD_AND_ERROR;
extern QRegularExpression const REGEXP_AT_CMGS;
extern QRegularExpression const REGEXP_AT_CMGS_REQUEST;
extern QRegularExpression const REGEXP_AT_CMGS_ERROR;
extern QRegularExpression const REGEXP_AT_CMGS_REQUEST_AND_ERROR;
extern QRegularExpression const REGEXP_AT_CMGS_OK_AND_ERROR;
extern QRegularExpression const REGEXP_AT_CMGR;
extern QRegularExpression const REGEXP_AT_LTERSRP;
extern QRegularExpression const REGEXP_AT_HCSQ;
extern QRegularExpression const REGEXP_AT_LTERSRP_ZJT;
extern QRegularExpression const REGEXP_AT_QRFINFO_ZJT;
extern QRegularExpression const REGEXP_AT_LTESCINFO_HUAWEI;
extern QRegularExpression const REGEXP_AT_CARDLOCK;
extern QRegularExpression const REGEXP_AT_SYSCFG;
extern QRegularExpression const REGEXP_AT_SYSCFGEX;
extern QRegularExpression const REGEXP_AT_SYSINFO;
extern QRegularExpression const REGEXP_AT_SYSINFOEX;
extern QRegularExpression const REGEXP_AT_IPSYS;
extern QRegularExpression const REGEXP_AT_NWSTATE;
extern QRegularExpression const REGEXP_AT_CPIN_HUAWEI;
extern QRegularExpression const REGEXP_AT_QRMNET_ZJT;
extern QRegularExpression const REGEXP_AT_QCNCFG;
extern QRegularExpression const REGEXP_AT_QCNST;
extern QRegularExpression const REGEXP_AT_PNNM_ALCATEL;
extern QRegularExpression const REGEXP_AT_SYSSEL_ALCATEL;
extern QRegularExpression const REGEXP_AT_ECM_ALCATEL;
extern QRegularExpression const REGEXP_AT_DIALMODE_HUAWEI;
extern QRegularExpression const REGEXP_AT_CPIN_READY;
extern QRegularExpression const REGEXP_AT_CPIN_SIM_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_SIM_PUK;
extern QRegularExpression const REGEXP_AT_CPIN_PH_SIM_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_FSIM_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_FSIM_PUK;
extern QRegularExpression const REGEXP_AT_CPIN_SIM_PIN2;
extern QRegularExpression const REGEXP_AT_CPIN_SIM_PUK2;
extern QRegularExpression const REGEXP_AT_CPIN_PH_NET_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_NET_PUK;
extern QRegularExpression const REGEXP_AT_CPIN_PH_NETSUB_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_NETSUB_PUK;
extern QRegularExpression const REGEXP_AT_CPIN_PH_SP_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_SP_PUK;
extern QRegularExpression const REGEXP_AT_CPIN_PH_CORP_PIN;
extern QRegularExpression const REGEXP_AT_CPIN_PH_CORP_PUK;

} // namespace AtResponsePatterns

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
