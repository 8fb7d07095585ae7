#!/bin/sh
# Runs the demo in its test window for ten minutes (SOAK_SECONDS changes
# that), sampling every ten seconds the resident memory and the CPU time the
# saver used (all its threads), printed as the cores it kept busy. Passes
# when the growth after the first minute stays under 1 MB. Without a display
# it runs on a private X server through xvfb-run.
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
ticks_per_second=$(getconf CLK_TCK)
resident() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
# User and system time of every thread, in clock ticks (the fields after the
# command name, which may hold spaces).
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }
uptime_seconds() { awk '{ print $1 }' /proc/uptime; }
# Cores kept busy: CPU seconds over wall seconds between two samples.
cores() { awk -v t0="$1" -v t1="$2" -v w0="$3" -v w1="$4" -v hz="$ticks_per_second" \
  'BEGIN { printf "%.2f", (t1 - t0) / hz / (w1 - w0) }'; }
baseline=""
peak=0
elapsed=0
last_ticks=$(cpu_ticks)
last_wall=$(uptime_seconds)
while [ "$elapsed" -lt "$seconds" ]; do
  sleep 10
  elapsed=$((elapsed + 10))
  now=$(resident)
  ticks=$(cpu_ticks)
  wall=$(uptime_seconds)
  [ -n "$now" ] && [ -n "$ticks" ] || { echo "memory-soak: the saver ended after ${elapsed}s" >&2; exit 1; }
  echo "${elapsed}s ${now} kB, $(cores "$last_ticks" "$ticks" "$last_wall" "$wall") cores used"
  if [ "$elapsed" -ge 60 ]; then
    if [ -z "$baseline" ]; then
      baseline=$now
      minute_ticks=$ticks
      minute_wall=$wall
    fi
    [ "$now" -gt "$peak" ] && peak=$now
  fi
  last_ticks=$ticks
  last_wall=$wall
done
[ -n "$baseline" ] || { echo "memory-soak: run at least 60 seconds" >&2; exit 2; }
growth=$((peak - baseline))
echo "resident after the first minute: ${baseline} kB, highest later: ${peak} kB, growth ${growth} kB"
[ "$elapsed" -gt 60 ] &&
  echo "cores used after the first minute: $(cores "$minute_ticks" "$ticks" "$minute_wall" "$wall")"
[ "$growth" -lt 1024 ]
