#!/bin/sh
# Stands in for nmcli at $VELANTA_ROOT/usr/bin/nmcli: records each call, and the
# contents of a password file it is handed, and changes no connection.
case "$1" in
--help | -h)
  cat <<'USAGE'
usage: FakeNmcli [ARGUMENT...]   (installed as $VELANTA_ROOT/usr/bin/nmcli)

Appends its arguments, joined by blanks, as one line to $FAKE_NMCLI_CALLS
(default $VELANTA_ROOT/nmcli.calls); an argument naming a file whose name holds
"velanta-wifi-" (the service's private password file) is followed there by the
file's contents. It exits with $FAKE_NMCLI_EXIT (0 when unset).
USAGE
  exit 0 ;;
esac
calls="${FAKE_NMCLI_CALLS:-${VELANTA_ROOT:?FakeNmcli: VELANTA_ROOT is not set}/nmcli.calls}"
echo "$*" >> "$calls"
for word in "$@"; do
  case "$word" in
  */velanta-wifi-*) cat "$word" >> "$calls" ;;
  esac
done
exit "${FAKE_NMCLI_EXIT:-0}"
