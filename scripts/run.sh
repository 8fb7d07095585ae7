#!/bin/sh
# Installs what is missing, builds everything and starts the screensaver in
# its test window (the space bar ends it). Without a display it runs on a
# private X server through xvfb-run, where nothing can be seen; Ctrl+C ends it.
# Usage: scripts/run.sh [saver switches, default /t]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" release
[ $# -eq 0 ] && set -- /t
saver="$root/build/release/saver/tessary"
if [ -n "$DISPLAY" ]; then
  exec "$saver" "$@"
fi
echo "run.sh: no display here; running under xvfb-run" >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$saver" "$@"
