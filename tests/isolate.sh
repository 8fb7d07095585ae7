#!/bin/sh
# Runs one test program in a private folder with its own XDG_CONFIG_HOME,
# XDG_CACHE_HOME and TMPDIR, so test cases can run in parallel; --xvfb adds a private X server.
# Each X server takes a display number drawn at random from a wide range,
# not the lowest free one (Xvfb -displayfd, or "xvfb-run -a"): with the
# lowest, a test's program twice found its new server not answering, most
# likely as the parallel test that had just given the number up shut its
# server down.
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
# Starts a private X server and waits until a client gets an answer from it.
# A number another server holds makes this one end at once; another number
# is then tried.
start_server() {
  number=$((1000 + $(od -An -N2 -tu2 /dev/urandom) % 20000))
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp 2>>"$root/xvfb.log" &
  server=$!
  DISPLAY=":$number"
  export DISPLAY
  tries=0
  until xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$server" 2>/dev/null; do
    tries=$((tries + 1))
    if [ $tries -ge 200 ] || ! kill -0 "$server" 2>/dev/null; then
      kill "$server" 2>/dev/null
      server=""
      return 1
    fi
    sleep 0.05
  done
}
if [ $xvfb -eq 1 ]; then
  attempt=0
  until start_server; do
    attempt=$((attempt + 1))
    [ $attempt -lt 5 ] || { echo "isolate.sh: no private X server answered" >&2; cat "$root/xvfb.log" >&2; exit 1; }
  done
fi
"$@"
