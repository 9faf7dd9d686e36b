#!/bin/sh
# Runs a command against a private Secret Service, never the user's own keyring.
#
#   with-keyring.sh COMMAND [ARGS...]
#       a private session bus with an unlocked gnome-keyring (secrets component)
#   with-keyring.sh --no-secret-service COMMAND [ARGS...]
#       a private session bus on which no Secret Service runs or can be started
#
# HOME and the XDG folders point into a temporary folder that is removed
# afterwards. The command learns which store it got from QUARLON_TEST_SECRET_STORE
# ("keyring" or "absent").
set -eu

store=keyring
if [ "${1:-}" = "--no-secret-service" ]; then
  store=absent
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--no-secret-service] COMMAND [ARGS...]" >&2
  exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarlon-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
       QUARLON_TEST_SECRET_STORE="$store"
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

status=0
if [ "$store" = keyring ]; then
  # --unlock creates the login keyring, the default collection, but only for a
  # non-empty password; this throwaway one protects nothing but the temporary
  # folder. The daemon ends with the bus.
  dbus-run-session -- sh -c '
    printf "%s" throwaway-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"' with-keyring "$@" || status=$?
else
  # The session configuration without service folders: nothing is activated on demand.
  cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-run-session --config-file="$scratch/bus.conf" -- "$@" || status=$?
fi
exit "$status"
