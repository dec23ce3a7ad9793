#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need; does nothing when
# they are all present.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev libgtest-dev libgmock-dev
      libbenchmark-dev fonts-noto-core fonts-dejavu-core xvfb xauth poppler-utils
      x11-xserver-utils x11-xkb-utils qt6-translations-l10n python3 sqlite3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
