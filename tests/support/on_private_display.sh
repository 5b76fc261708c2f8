#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, so screen tests can run
# side by side: each reads back only its own windows. The server picks a free
# display number itself (-displayfd), so concurrent starts never race for one,
# and it goes away with the command. The exit status is the command's.
#
#   on_private_display.sh [--screen WIDTHxHEIGHT] command [arguments...]
#
# The screen is 1280x800 unless --screen names another size: a small screen
# is a real screen of that size, not a smaller window on a large one.
set -uo pipefail

size=1280x800
if [ "${1:-}" = "--screen" ]; then
  size=$2
  shift 2
fi
if ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "on_private_display: not a screen size: $size (WIDTHxHEIGHT)" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/pdv-display.XXXXXX")
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
  3>"$dir/number" >"$dir/server.log" 2>&1 &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server writes its number once it accepts connections; a server that
# fails to start closes the pipe with nothing written. The limit only guards
# against a hang, as the tests' own do (5 min).
if ! read -r -t 300 number <"$dir/number" || [ -z "$number" ]; then
  echo "on_private_display: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

DISPLAY=":$number" "$@"
