#!/bin/sh
# Installs the Debian packages that building, running and testing Quorvel need, when any is missing.
# As root it runs apt-get itself; otherwise it prints the apt-get line to run and stops with an error.
set -eu

PACKAGES="cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev
  xvfb xauth xclip fonts-wqy-zenhei openbox dbus-daemon
  clang libclang-rt-14-dev
  libcsv-dev keepassxc libsodium-dev python3-nacl
  qt6-l10n-tools qt6-translations-l10n librsvg2-bin desktop-file-utils appstream x11-utils file dpkg-dev lintian"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Quorvel needs these Debian packages:$missing" >&2
  echo "Install them with:  sudo apt-get install -y$missing" >&2
  exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
