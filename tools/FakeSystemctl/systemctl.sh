#!/bin/sh
# Stands in for systemctl at $VELANTA_ROOT/bin/systemctl: records each call and
# answers with the exit code chosen for its verb, or with the answer of the
# FakeServiceManager that carries the job out.
case "$1" in
--help | -h)
  cat <<'USAGE'
usage: FakeSystemctl VERB [--now] [--no-block] [ARGUMENT...]   (installed as $VELANTA_ROOT/bin/systemctl)

Appends its arguments, joined by blanks, as one line to $FAKE_SYSTEMCTL_CALLS
(default $VELANTA_ROOT/systemctl.calls) and touches no unit. It exits with
$FAKE_SYSTEMCTL_STOP_EXIT for "stop", $FAKE_SYSTEMCTL_ENABLE_EXIT for "enable",
$FAKE_SYSTEMCTL_DISABLE_EXIT for "disable", $FAKE_SYSTEMCTL_RESTART_EXIT for
"restart" (each 0 when unset) and 0 otherwise. A call whose verb is
$FAKE_SYSTEMCTL_SLOW_VERB answers only after 30 s, as a systemctl whose reload
or job hangs; it is the same process throughout, so a kill ends it.

With $FAKE_SYSTEMCTL_MANAGER set to the folder of a running FakeServiceManager
it acts as systemctl does under systemd instead: it hands the call to that
manager, which carries the job out, waits for the answer and exits with its code
(the manager may end it first, as systemd ends every process of a unit it stops).
USAGE
  exit 0 ;;
esac
# The options the programs pass; any other is named and recorded nowhere.
for word in "$@"; do
  case "$word" in
  --now | --no-block) ;;
  -?*) echo "FakeSystemctl: unknown option $word (FakeSystemctl --help tells the options)" >&2; exit 2 ;;
  esac
done
calls="${FAKE_SYSTEMCTL_CALLS:-${VELANTA_ROOT:?FakeSystemctl: VELANTA_ROOT is not set}/systemctl.calls}"
echo "$*" >> "$calls"
if [ "$1" = "${FAKE_SYSTEMCTL_SLOW_VERB:-}" ]; then
  exec sleep 30
fi
if [ -n "${FAKE_SYSTEMCTL_MANAGER:-}" ]; then
  # The answer comes through a FIFO of this call's own, open before the job is
  # handed on, so that the manager finds it open as long as this call lives.
  answer="$FAKE_SYSTEMCTL_MANAGER/answer.$$"
  mkfifo -m 600 "$answer" || exit 1
  exec 3<>"$answer"
  echo "$answer $*" > "$FAKE_SYSTEMCTL_MANAGER/jobs"
  read -r code <&3
  rm -f "$answer"
  exit "${code:-1}"
fi
case "$1" in
stop) exit "${FAKE_SYSTEMCTL_STOP_EXIT:-0}" ;;
enable) exit "${FAKE_SYSTEMCTL_ENABLE_EXIT:-0}" ;;
disable) exit "${FAKE_SYSTEMCTL_DISABLE_EXIT:-0}" ;;
restart) exit "${FAKE_SYSTEMCTL_RESTART_EXIT:-0}" ;;
*) exit 0 ;;
esac
