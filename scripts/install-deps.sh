#!/bin/sh
# Installs every Debian package that building, running and testing Tessary needs.
# libirrlicht-dev and libfftw3-dev are for the peer benchmarks only (bench/):
# nothing of ours links them, neither tessary nor a tool nor a test, and those
# benchmarks are left out where they are missing.
# xfonts-base holds the X core fonts that SDL draws its message boxes in:
# without them no box opens and every message goes to standard error.
set -e
PACKAGES="
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libgtk-3-dev libx11-dev libxext-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libtinyxml-dev libarchive-dev libstb-dev libsndfile1-dev zlib1g-dev libcrypt-dev locales
  libfftw3-dev
  fonts-dejavu-extra
  xvfb xauth libarchive-tools xdotool xfonts-base
  libirrlicht-dev
"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi
