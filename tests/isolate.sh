#!/bin/sh
# Runs one test program in a private folder with its own XDG_CONFIG_HOME and
# TMPDIR, so test cases can run in parallel; --xvfb adds a private X server.
xvfb=0
if [ "$1" = "--xvfb" ]; then xvfb=1; shift; fi
root=$(mktemp -d "${TMPDIR:-/tmp}/tessary-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/config" "$root/tmp" "$root/work"
export XDG_CONFIG_HOME="$root/config" TMPDIR="$root/tmp" HOME="$root/work"
export TESSARY_TEST_ROOT="$root"
cd "$root/work" || exit 1
case " $* " in *" --gtest_list_tests "*) xvfb=0 ;; esac
if [ $xvfb -eq 1 ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
else
  "$@"
fi
