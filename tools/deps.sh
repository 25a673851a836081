#!/bin/bash
# Installs the Debian packages that building and testing ZELV needs.
set -e
PKGS="build-essential cmake pkg-config libgtest-dev libgmock-dev
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-net1.2-dev libsdl-ttf2.0-dev libsodium-dev
  libx11-dev libxtst-dev fonts-dejavu-core fonts-droid-fallback console-data python3 xvfb x11-apps mold netpbm xclip clang-format"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q $missing
