#!/bin/sh
# The connection as the service sees it, for Customer Care on the phone: the
# identities only as their last four digits.
tail4() { printf '%s' "$1" | tail -c 4; }
echo "Connection report"
echo "  IP address:   ${QJZ_IP_ADDRESS:-unknown}"
echo "  Base station: ${QJZ_BASESTATION_ID:-unknown}"
echo "  IMEI ends in: $(tail4 "${QJZ_IMEI:-????}")"
echo "  SIM ends in:  $(tail4 "${QJZ_ICCID:-????}")"
