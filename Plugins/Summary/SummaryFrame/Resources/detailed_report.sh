#!/bin/bash
# The detailed part of a diagnostic report: twelve network checks appended to
# the file "$1". "$2" is the operator's host and "$3" the public reference
# host; both come from settings as host names and are only ever passed as
# arguments, never read as script text.

if [ -z "$1" ]; then
    echo "Please specify filename"
    exit 1
fi

OUTPUT=$1
REFERENCE_HOST=${3:-example.com}
OPERATOR_HOST=${2:-$REFERENCE_HOST}
# Above the longest check, the ten pings to the operator's host.
STEP_TIME_LIMIT=10
STARS='*******************************************************'
step_number=0

limited() {
    timeout "$STEP_TIME_LIMIT" "$@"
}

# Proxy user information is a credential: it never reaches the report.
proxy_variables() {
    env | grep -i '^[a-z_]*_proxy=' | sed -E 's#(://)[^/@]*@#\1***@#'
}

name_servers() {
    if command -v resolvectl >/dev/null 2>&1; then
        limited resolvectl status
    else
        limited cat /etc/resolv.conf
    fi
}

system_profile() {
    limited uname -a
    limited cat /etc/os-release
    limited lsusb
}

routes() {
    limited ip route show
    limited ip -6 route show
}

# collect SHOWN COMMAND...: the header, then the command's output and errors.
collect() {
    local shown=$1
    shift
    step_number=$((step_number + 1))
    echo "Collect: $shown"
    {
        echo
        echo "$STARS"
        echo "** $step_number. command: $shown"
        echo "$STARS"
        echo
    } >>"$OUTPUT"
    "$@" >>"$OUTPUT" 2>&1
}

rm -f -- "$OUTPUT"
collect "proxy variables" proxy_variables
collect "ping -c 2 -s 1472 -M do -w 1 $REFERENCE_HOST" limited ping -c 2 -s 1472 -M do -w 1 -- "$REFERENCE_HOST"
collect "ping -c 4 -s 32 $REFERENCE_HOST" limited ping -c 4 -s 32 -- "$REFERENCE_HOST"
collect "ping -c 10 -s 1372 -M do -w 4 $OPERATOR_HOST" limited ping -c 10 -s 1372 -M do -w 4 -- "$OPERATOR_HOST"
collect "tracepath -n -m 20 $OPERATOR_HOST" limited tracepath -n -m 20 -- "$OPERATOR_HOST"
collect "tracepath -n -m 20 $REFERENCE_HOST" limited tracepath -n -m 20 -- "$REFERENCE_HOST"
collect "resolvectl status, else /etc/resolv.conf" name_servers
collect "getent ahosts $OPERATOR_HOST" limited getent ahosts -- "$OPERATOR_HOST"
collect "getent ahosts $REFERENCE_HOST" limited getent ahosts -- "$REFERENCE_HOST"
collect "uname -a, /etc/os-release, lsusb" system_profile
collect "ip address show" limited ip address show
collect "ip route show, ip -6 route show" routes
