#!/bin/sh
# Runs every fuzz target of the asan build for a bounded time each.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -e
seconds=${1:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/build.sh" asan
# A small quarantine, so that the resident limit below measures the reader
# and not the freed blocks the sanitizer holds back.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=32"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
found=0
for target in "$root"/build/asan/tests/fuzz/*Fuzz; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  corpus="$root/build/asan/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s"
  work=$(mktemp -d)
  # A reader whose memory grows faster than its input (a count believed
  # before its bytes are seen) exceeds these limits on a seed of 64 KB; one
  # allocation may reach the 256 MB of the largest entry the archive unpacks.
  (cd "$work" && TMPDIR="$work" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
     -malloc_limit_mb=300 -print_final_stats=1 "$corpus" $seeds)
  rm -rf "$work"
done
[ $found -eq 1 ] || { echo "no fuzz targets built" >&2; exit 1; }
