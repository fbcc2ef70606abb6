#!/usr/bin/env bash
# Runs a command in a private desktop session, so that nothing it does reaches the real user's
# files, session bus, display or keyring:
#   - HOME and the XDG folders point into a throwaway folder, set before anything starts;
#   - a D-Bus session bus of its own (dbus-run-session);
#   - gnome-keyring on that bus, unlocked non-interactively with a throwaway password (unless
#     --no-keyring).
# Everything is stopped and removed afterwards; the command's exit status is kept. With
# --no-keyring the session has no keyring: for the Windows launcher's cases, whose passwords go to
# Wine's Credential Manager, it saves a keyring's start.
#
#   scripts/private-session.sh [--no-keyring] COMMAND [ARGUMENT...]
set -euo pipefail

keyring_wanted=yes
if [ "${1:-}" = --no-keyring ]; then
  keyring_wanted=
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--no-keyring] COMMAND [ARGUMENT...]" >&2
  exit 2
fi

if [ "$1" != "--inside-bus" ]; then
  session=$(mktemp -d "${TMPDIR:-/tmp}/quorbel-session-XXXXXX")
  trap 'rm -rf "$session"' EXIT
  mkdir -p "$session"/{home,config,data,cache,state,runtime}
  chmod 700 "$session/runtime"
  export HOME=$session/home
  export XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data
  export XDG_CACHE_HOME=$session/cache XDG_STATE_HOME=$session/state
  export XDG_RUNTIME_DIR=$session/runtime
  export QUORBEL_PRIVATE_SESSION=$session
  unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK DISPLAY WAYLAND_DISPLAY
  status=0
  if [ -n "$keyring_wanted" ]; then
    dbus-run-session -- "$0" --inside-bus "$@" || status=$?
  else
    dbus-run-session -- "$@" || status=$?
  fi
  exit "$status"
fi
shift

# On the private bus: start the keyring, wait until it owns its name, run the command.
keyring_log=$XDG_RUNTIME_DIR/keyring.log
head -c 24 /dev/urandom | base64 | gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$XDG_RUNTIME_DIR/keyring.env" 2>"$keyring_log" &
keyring=$!
trap 'kill "$keyring" 2>/dev/null || true; wait "$keyring" 2>/dev/null || true' EXIT

keyring_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true'
}
deadline=$((SECONDS + 30)) # generous: a loaded machine may start several sessions at once
while [ "$SECONDS" -lt "$deadline" ]; do
  keyring_ready && break
  kill -0 "$keyring" 2>/dev/null || break
  sleep 0.1
done
if ! keyring_ready; then
  echo "private session: gnome-keyring did not start" >&2
  cat "$keyring_log" >&2
  exit 1
fi
# The daemon prints the variables that its clients need (NAME=value lines).
while IFS= read -r line; do
  case $line in [A-Z_]*=*) export "${line?}" ;; esac
done <"$XDG_RUNTIME_DIR/keyring.env"

status=0
"$@" || status=$?
# A keyring that ended during the run was replaced, if at all, by one that the bus started on
# demand, which is locked and holds nothing: tests that met it fail in ways that only this
# explains.
keyring_ended=
if ! kill -0 "$keyring" 2>/dev/null; then
  keyring_ended=yes
  keyring_status=0
  wait "$keyring" 2>/dev/null || keyring_status=$?
  echo "private session: gnome-keyring ended during the run (exit status $keyring_status)" >&2
fi
# When something failed, or the keyring ended, the keyring's own complaints (a session it could
# not open, say) may say why.
if { [ "$status" -ne 0 ] || [ -n "$keyring_ended" ]; } && [ -s "$keyring_log" ]; then
  echo "private session: what gnome-keyring said during the run:" >&2
  tail -n 50 "$keyring_log" >&2
fi
exit "$status"
