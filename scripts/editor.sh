#!/bin/sh
# Installs what is missing, builds the scene editor and starts it in
# build/editor-work/, a copy of the build's staged working folder made only
# when it is absent, so scenes saved there (Data/Scenes/) survive later
# builds; --fresh makes the copy again.
# Without a display it runs on a private X server through xvfb-run, where
# nothing can be seen; Ctrl+C ends it.
# Usage: scripts/editor.sh [--fresh]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=0
if [ "$1" = "--fresh" ]; then fresh=1; shift; fi
sh "$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build/release}"
BUILD_DIR="$build" sh "$root/scripts/build.sh" release tessary-editor tessary_working_folder
work="$root/build/editor-work"
if [ $fresh -eq 1 ] || [ ! -d "$work" ]; then
  rm -rf "$work"
  cp -r "$build/data/work" "$work"
fi
cd "$work"
editor="$build/editor/tessary-editor"
if [ -n "$DISPLAY" ]; then
  exec "$editor"
fi
echo "editor.sh: no display here; running under xvfb-run" >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$editor"
