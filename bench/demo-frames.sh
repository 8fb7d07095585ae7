#!/bin/sh
# Frames a second of the built-in demo: each program plays it under a private
# Xvfb (1024 x 768), the saver in its test mode "/t" (the whole first
# monitor), the editor (--editor) on the demo scene in its 1024 x 768 window.
# The presents are counted by a probe preloaded into the program
# (bench/PresentProbe.cpp, libbench_present_probe.so): from the present
# FROM on for SECONDS. Each program first plays once uncounted (its program
# cache filled), then the runs alternate A, B, A, B... for PAIRS pairs.
#
# Usage: bench/demo-frames.sh [--editor] [--pairs N] [--seconds S] [--from N]
#                             [--trace-seconds S] <program> [<other program>]
#   bench/demo-frames.sh /work/base/build/release/saver/tessary build/release/saver/tessary
#   bench/demo-frames.sh --editor build/release/editor/tessary-editor
# With two programs it prints each one's frames a second and the median of
# the pairs' ratios (second / first) with their range; with one, its frames
# a second and its GPU time split by program (shader) from a GL trace of
# its first TRACE-SECONDS (40, the editor 120: it starts slower traced)
# replayed with GPU timing (apitrace, glretrace --pgpu; named and summed by
# bench/demo-frames-split.py, from the frame FROM on).
# The probe is taken from PROBE, else from the build folder beside this
# script (build/release). The editor plays in a copy of the working folder
# of its own build (<build>/data/work).
set -e
here=$(cd "$(dirname "$0")" && pwd)
editor=0 pairs=5 seconds=20 from=10 trace_seconds=
while [ $# -gt 0 ]; do
  case "$1" in
    --editor) editor=1 ;;
    --pairs) pairs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --from) from=$2; shift ;;
    --trace-seconds) trace_seconds=$2; shift ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ -n "$trace_seconds" ] || trace_seconds=$((editor ? 120 : 40))
[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '10,11p' "$0" >&2; exit 2; }
probe=${PROBE:-$here/../build/release/bench/libbench_present_probe.so}
[ -f "$probe" ] || { echo "no probe at $probe (build bench_present_probe)" >&2; exit 2; }
probe=$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")

work=$(mktemp -d /tmp/demo-frames.XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private X server; its display number is the one it reports.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

# Program number $1 at path $2: its own home (settings, program cache) and,
# for the editor, its own copy of its build's working folder.
prepare() {
  path=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  [ -x "$path" ] || { echo "not a program: $2" >&2; exit 2; }
  mkdir -p "$work/$1/home/.cache" "$work/$1/home/.config"
  echo "$path" >"$work/$1/program"
  if [ $editor = 1 ]; then
    cp -r "$(dirname "$path")/../data/work" "$work/$1/folder"
  else
    mkdir -p "$work/$1/folder"
  fi
}

# Starts program $1 in its folder with its home, with the settings $2...
# (NAME=value) in its environment.
start() {
  number=$1; shift
  program=$(cat "$work/$number/program")
  set -- "$@" "$program"
  [ $editor = 1 ] || set -- "$@" /t
  home="$work/$number/home"
  (cd "$work/$number/folder" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" "$@" >>"$work/$number/output" 2>&1) &
  running=$!
}

# Ends the running program the way the session ends it and waits for it.
finish() {
  kill -TERM "$running" 2>/dev/null || true
  for _ in $(seq 300); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
}

# One counted run of program $1 for $2 seconds: prints its frames a second.
run() {
  figures="$work/figures"
  rm -f "$figures"
  start "$1" TESSARY_PRESENT_PROBE="$figures" TESSARY_PRESENT_FROM=$from TESSARY_PRESENT_SECONDS="$2" \
    LD_PRELOAD="$probe"
  limit=$(( ($2 + 180) * 10 ))
  for _ in $(seq $limit); do
    [ -f "$figures" ] && break
    kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  finish
  [ -f "$figures" ] || { echo "program $1 ended or stalled before its figures; its output:" >&2;
                         tail -5 "$work/$1/output" >&2; exit 1; }
  awk '{ split($1, p, "="); split($2, t, "="); printf "%.3f\n", p[2] / (t[2] / 1e9) }' "$figures"
}

# The median and range of the numbers on standard input.
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f (%.3f to %.3f, %d runs)", m, v[1], v[NR], NR }'
}

count=$#
prepare 1 "$1"
[ $count = 2 ] && prepare 2 "$2"
what="the saver's /t"
[ $editor = 1 ] && what="the editor on the demo scene"
echo "$what at 1024 x 768, $seconds s from present $from, $pairs pairs; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for number in $(seq $count); do run "$number" 5 >/dev/null; done
for pair in $(seq "$pairs"); do
  a=$(run 1 "$seconds")
  echo "$a" >>"$work/rates1"
  if [ $count = 2 ]; then
    b=$(run 2 "$seconds")
    echo "$b" >>"$work/rates2"
    echo "$a $b" | awk '{ printf "%.4f\n", $2 / $1 }' >>"$work/ratios"
    echo "pair $pair: $a, $b frames a second"
  else
    echo "run $pair: $a frames a second"
  fi
done
echo "A $(cat "$work/1/program"): $(summary <"$work/rates1") frames a second"
if [ $count = 2 ]; then
  echo "B $(cat "$work/2/program"): $(summary <"$work/rates2") frames a second"
  echo "B / A: $(summary <"$work/ratios") (median of the pairs' ratios, their range)"
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The split: a trace of the program's first $trace_seconds seconds, replayed
# with GPU timing, summed by program. It starts with an empty program cache,
# so that the trace holds every shader's source to name its program by.
echo "GPU time by program over a ${trace_seconds} s trace (apitrace):"
rm -rf "$work/1/home" && mkdir -p "$work/1/home/.cache" "$work/1/home/.config"
start 1 LD_PRELOAD=/usr/lib/x86_64-linux-gnu/apitrace/wrappers/glxtrace.so TRACE_FILE="$work/demo.trace"
sleep "$trace_seconds"
finish
glretrace --pgpu "$work/demo.trace" >"$work/profile" 2>"$work/retrace.log" || true
python3 "$here/demo-frames-split.py" "$work/demo.trace" "$work/profile" "$here/../data/Data/Shaders" "$from"
