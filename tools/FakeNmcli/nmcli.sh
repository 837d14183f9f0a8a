#!/bin/sh
# Stands in for nmcli at $VELANTA_ROOT/usr/bin/nmcli: records each call, and the
# contents of a password file it is handed, answers as the root's answer file
# says and keeps the connections added the way NetworkManager lists them.
case "$1" in
--help | -h)
  cat <<'USAGE'
usage: FakeNmcli [-t | --terse] [-f | --fields FIELDS] [--wait SECONDS] [ARGUMENT...]
       (installed as $VELANTA_ROOT/usr/bin/nmcli)

The root is $VELANTA_ROOT, else the folder above usr/bin/nmcli when it runs
from there (the service gives its tools no VELANTA_ROOT).

Appends its arguments, joined by blanks, as one line to ROOT/nmcli.calls; an
argument naming a file whose name holds "velanta-wifi-" (the service's private
password file) is followed there by the file's contents.

Each call is one of these commands:
  devices      -t -f DEVICE,TYPE device
  radio        -t -f WIFI radio
  list         ... device wifi list ...
  power        radio wifi on|off
  connections  --terse --fields NAME,TYPE connection show
  add          connection add ...
  other        anything else
and answers as the lines of ROOT/nmcli.answers say for its command, or for
every command when COMMAND is "*":
  out COMMAND TEXT    prints TEXT as one line (lines in their order)
  exit COMMAND CODE   exits with CODE (0 when no line says)
  hang COMMAND        never ends (a tool that hangs)
  hold COMMAND FILE   waits until FILE exists (a tool still running)

"connection add ... type wifi ... con-name NAME" keeps NAME as a Wi-Fi
connection in ROOT/nmcli.connections (one "NAME:TYPE" line each, as nmcli's
terse output escapes them), which "connections" prints.
USAGE
  exit 0 ;;
esac
# nmcli's options come before its object: the ones the programs pass, and their
# values; any other is named and recorded nowhere.
valued=false
for word in "$@"; do
  if [ "$valued" = true ]; then valued=false; continue; fi
  case "$word" in
  -t | --terse) ;;
  -f | --fields | --wait) valued=true ;;
  -?*) echo "FakeNmcli: unknown option $word (FakeNmcli --help tells the options)" >&2; exit 2 ;;
  *) break ;;
  esac
done
LC_ALL=C
export LC_ALL
root="${VELANTA_ROOT:-}"
if [ -z "$root" ]; then
  case "$0" in
  */usr/bin/nmcli) root="${0%/usr/bin/nmcli}" ;;
  esac
fi
[ -n "$root" ] || { echo "FakeNmcli: VELANTA_ROOT is not set" >&2; exit 2; }
calls="$root/nmcli.calls"
connections="$root/nmcli.connections"
answers="$root/nmcli.answers"

echo "$*" >> "$calls"
for word in "$@"; do
  case "$word" in
  */velanta-wifi-*) cat "$word" >> "$calls" ;;
  esac
done

case "$*" in
"-t -f DEVICE,TYPE device") command=devices ;;
"-t -f WIFI radio") command=radio ;;
*" device wifi list"*) command=list ;;
"radio wifi on" | "radio wifi off") command=power ;;
"--terse --fields NAME,TYPE connection show") command=connections ;;
"connection add "*) command=add ;;
*) command=other ;;
esac

# The rest of each answer line "WORD COMMAND REST" for this command.
answer() {
  [ -f "$answers" ] || return 0
  sed -n -e "s/^$1 $command //p" -e "s/^$1 \* //p" "$answers"
}

for held in $(answer hold); do
  while [ ! -e "$held" ]; do sleep 0.05; done
done
if [ -f "$answers" ] && grep -q -e "^hang $command\$" -e "^hang \*\$" "$answers"; then
  exec sleep 86400
fi
answer out
status="$(answer exit | tail -n 1)"
[ "${status:-0}" = 0 ] || exit "$status"

case "$command" in
connections)
  [ ! -f "$connections" ] || cat "$connections" ;;
add)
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
