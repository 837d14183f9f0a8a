#!/bin/sh
# Stands in for nmcli at $VELANTA_ROOT/usr/bin/nmcli: records each call, and the
# contents of a password file it is handed, and keeps the connections added
# the way NetworkManager lists them.
case "$1" in
--help | -h)
  cat <<'USAGE'
usage: FakeNmcli [ARGUMENT...]   (installed as $VELANTA_ROOT/usr/bin/nmcli)

Appends its arguments, joined by blanks, as one line to $FAKE_NMCLI_CALLS
(default $VELANTA_ROOT/nmcli.calls); an argument naming a file whose name holds
"velanta-wifi-" (the service's private password file) is followed there by the
file's contents.

"connection add ... type wifi ... con-name NAME" keeps NAME as a Wi-Fi
connection in $FAKE_NMCLI_CONNECTIONS (default $VELANTA_ROOT/nmcli.connections,
one "NAME:TYPE" line each, as nmcli's terse output escapes them);
"--terse --fields NAME,TYPE connection show" prints that file.

When $FAKE_NMCLI_HOLD names a file, each call waits until that file exists
(a running tool, for tests of what goes on meanwhile). It exits with
$FAKE_NMCLI_EXIT (0 when unset).
USAGE
  exit 0 ;;
esac
root="${VELANTA_ROOT:?FakeNmcli: VELANTA_ROOT is not set}"
calls="${FAKE_NMCLI_CALLS:-$root/nmcli.calls}"
connections="${FAKE_NMCLI_CONNECTIONS:-$root/nmcli.connections}"
echo "$*" >> "$calls"
for word in "$@"; do
  case "$word" in
  */velanta-wifi-*) cat "$word" >> "$calls" ;;
  esac
done
if [ -n "$FAKE_NMCLI_HOLD" ]; then
  while [ ! -e "$FAKE_NMCLI_HOLD" ]; do sleep 0.05; done
fi
status="${FAKE_NMCLI_EXIT:-0}"
[ "$status" = 0 ] || exit "$status"
case "$*" in
"--terse --fields NAME,TYPE connection show")
  [ ! -f "$connections" ] || cat "$connections" ;;
"connection add "*)
  name= type= previous=
  for word in "$@"; do
    case "$previous" in
    con-name) name="$word" ;;
    type) type="$word" ;;
    esac
    previous="$word"
  done
  [ "$type" != wifi ] || type=802-11-wireless
  printf '%s:%s\n' "$(printf '%s' "$name" | sed 's/\\/\\\\/g; s/:/\\:/g')" "$type" >> "$connections" ;;
esac
exit 0
