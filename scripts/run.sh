#!/bin/sh
# Installs what is missing, builds everything and starts the screensaver.
# Usage: scripts/run.sh [saver switches, default /s]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" release
[ $# -eq 0 ] && set -- /s
exec "$root/build/release/saver/tessary" "$@"
