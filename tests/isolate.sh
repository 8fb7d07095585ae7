#!/bin/sh
# Runs one test program in a private folder with its own XDG_CONFIG_HOME,
# XDG_CACHE_HOME and TMPDIR, so test cases can run in parallel; --xvfb adds a private X server.
# The X server picks its own free display (-displayfd): "xvfb-run -a" guesses
# a number from lock files, and parallel tests could then share one server.
# It never resets (-noreset): by default it resets each time its last client
# leaves, and a program that connects during the reset finds no server (most
# likely why a test's program now and then found none at its start).
xvfb=0
if [ "$1" = "--xvfb" ]; then xvfb=1; shift; fi
root=$(mktemp -d "${TMPDIR:-/tmp}/tessary-test.XXXXXX") || exit 1
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/config" "$root/cache" "$root/tmp" "$root/work"
export XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" TMPDIR="$root/tmp" HOME="$root/work"
export TESSARY_TEST_ROOT="$root"
cd "$root/work" || exit 1
case " $* " in *" --gtest_list_tests "*) xvfb=0 ;; esac
if [ $xvfb -eq 1 ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$root/display" 2>"$root/xvfb.log" &
  server=$!
  tries=0
  while [ ! -s "$root/display" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  [ -s "$root/display" ] || { cat "$root/xvfb.log" >&2; exit 1; }
  DISPLAY=":$(cat "$root/display")"
  export DISPLAY
fi
"$@"
