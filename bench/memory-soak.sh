#!/bin/sh
# Runs the demo in its test window for ten minutes (SOAK_SECONDS changes
# that), sampling the resident memory every ten seconds, and passes when the
# growth after the first minute stays under 1 MB. Without a display it runs
# on a private X server through xvfb-run.
# Usage: bench/memory-soak.sh [build folder, default build/release]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
saver="$build/saver/tessary"
seconds=${SOAK_SECONDS:-600}
[ -x "$saver" ] || { echo "memory-soak: no $saver; build first" >&2; exit 2; }
state=$(mktemp -d "${TMPDIR:-/tmp}/tessary-soak.XXXXXX")
trap 'kill "$pid" 2>/dev/null; rm -rf "$state"' EXIT
export XDG_CONFIG_HOME="$state/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -n "$DISPLAY" ]; then
  "$saver" /t &
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$saver" /t &
fi
launcher=$!
# Under xvfb-run the saver is a child of the launcher.
sleep 2
pid=$(pgrep -n -f "^$saver /t" || echo "$launcher")
resident() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
baseline=""
peak=0
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
  sleep 10
  elapsed=$((elapsed + 10))
  now=$(resident)
  [ -n "$now" ] || { echo "memory-soak: the saver ended after ${elapsed}s" >&2; exit 1; }
  echo "${elapsed}s ${now} kB"
  if [ "$elapsed" -ge 60 ]; then
    [ -n "$baseline" ] || baseline=$now
    [ "$now" -gt "$peak" ] && peak=$now
  fi
done
[ -n "$baseline" ] || { echo "memory-soak: run at least 60 seconds" >&2; exit 2; }
growth=$((peak - baseline))
echo "resident after the first minute: ${baseline} kB, highest later: ${peak} kB, growth ${growth} kB"
[ "$growth" -lt 1024 ]
