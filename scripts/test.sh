#!/bin/sh
# Installs what is missing, builds one configuration and runs the whole suite.
# Usage: scripts/test.sh [release|asan]
set -e
config=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" "$config"
# The leak checker's tracking of dynamic TLS crashes its own tracer now and
# then at exit in programs that load the GL driver (a known sanitizer
# runtime fault); it is left off.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
cd "$root/build/$config"
ctest --output-on-failure -j "$(nproc)"
