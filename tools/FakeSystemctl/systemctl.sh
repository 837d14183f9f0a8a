#!/bin/sh
# Stands in for systemctl at $VELANTA_ROOT/bin/systemctl: records each call and
# answers with the exit code chosen for its verb.
case "$1" in
--help | -h)
  cat <<'USAGE'
usage: FakeSystemctl VERB [ARGUMENT...]   (installed as $VELANTA_ROOT/bin/systemctl)

Appends its arguments, joined by blanks, as one line to $FAKE_SYSTEMCTL_CALLS
(default $VELANTA_ROOT/systemctl.calls) and touches no unit. It exits with
$FAKE_SYSTEMCTL_STOP_EXIT for "stop", $FAKE_SYSTEMCTL_ENABLE_EXIT for "enable",
$FAKE_SYSTEMCTL_DISABLE_EXIT for "disable" (each 0 when unset) and 0 otherwise.
USAGE
  exit 0 ;;
esac
calls="${FAKE_SYSTEMCTL_CALLS:-${VELANTA_ROOT:?FakeSystemctl: VELANTA_ROOT is not set}/systemctl.calls}"
echo "$*" >> "$calls"
case "$1" in
stop) exit "${FAKE_SYSTEMCTL_STOP_EXIT:-0}" ;;
enable) exit "${FAKE_SYSTEMCTL_ENABLE_EXIT:-0}" ;;
disable) exit "${FAKE_SYSTEMCTL_DISABLE_EXIT:-0}" ;;
*) exit 0 ;;
esac
