#!/bin/sh
# Configures and builds one configuration: release (gcc) or asan (clang, ASan
# and UBSan, with the fuzz targets). Usage: scripts/build.sh [release|asan] [targets...]
# BUILD_DIR chooses another build folder (default build/<configuration>).
set -e
config=${1:-release}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build/$config}"
werror=OFF
[ -n "$CI" ] && werror=ON
case "$config" in
  release)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DTESSARY_WERROR=$werror >/dev/null ;;
  asan)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESSARY_WERROR=$werror \
      -DTESSARY_SANITIZE=ON -DTESSARY_FUZZ=ON >/dev/null ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
if [ $# -gt 0 ]; then
  for target in "$@"; do cmake --build "$build" --target "$target"; done
else
  cmake --build "$build"
fi
