#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) started for it and stopped after it:
#
#   tests/support/xvfb.sh [--screen WxHxD] COMMAND [ARG...]
#       DISPLAY names the private server; the command's windows, menus and dialogs appear there.
#       No window manager runs (the window tests create its atoms themselves).
#   tests/support/xvfb.sh --refuse COMMAND [ARG...]
#       The server refuses every client and logs each attempt; fails when the command, or
#       anything it starts, tried to connect to it. Shows that a program reaches no X server.
#
# The server takes a free display number above 100 (never :0, which other programs fall back
# to), and -noreset keeps its atoms alive between clients.
set -euo pipefail

screen=1280x1024x24 refuse=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="$2"; shift 2 ;;
    --refuse) refuse=1; shift ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: xvfb.sh [--screen WxHxD | --refuse] COMMAND [ARG...]" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kesmar-xvfb.XXXXXX")"
server=""
stop_server() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap stop_server EXIT

options=(-noreset -nolisten tcp -screen 0 "$screen")
if [ $refuse -eq 1 ]; then
  # Access control with a cookie nobody is given; level 4 logs every client.
  options+=(-auth "$work/cookies" -audit 4)
fi

# Two servers started at once cannot take the same number: the loser exits and tries the next.
display=""
[ $refuse -eq 0 ] || : >"$work/cookies"
for attempt in $(seq 0 49); do
  number=$((100 + ($$ + attempt * 37) % 900))
  if [ $refuse -eq 1 ]; then
    xauth -q -f "$work/cookies" add ":$number" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  fi
  : >"$work/ready"
  Xvfb ":$number" -displayfd 3 "${options[@]}" 3>"$work/ready" 2>"$work/server.log" &
  server=$!
  while [ ! -s "$work/ready" ] && kill -0 "$server" 2>/dev/null; do sleep 0.05; done
  if [ -s "$work/ready" ]; then
    display=":$number"
    break
  fi
  wait "$server" 2>/dev/null || true
  server=""
done
if [ -z "$display" ]; then
  echo "xvfb.sh: no X server could be started:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

status=0
DISPLAY="$display" "$@" || status=$?

if [ $refuse -eq 1 ]; then
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null || true
  server=""
  if grep -Eq 'client [0-9]+ (rejected|connected)' "$work/server.log"; then
    echo "xvfb.sh: the command connected to the X server on $display:" >&2
    grep -E 'client [0-9]+ (rejected|connected)' "$work/server.log" >&2
    status=1
  fi
fi
exit $status
