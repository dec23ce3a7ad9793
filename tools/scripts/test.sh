#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/tools/scripts/install-deps.sh"
ECOLE_WERROR=ON "$top/tools/scripts/build.sh"
cd "${BUILD_DIR:-$top/build}"
export QT_QPA_PLATFORM=offscreen
# The tests, and the programs they start, never reach the desktop's display or keyboard.
unset DISPLAY WAYLAND_DISPLAY
ctest --output-on-failure -j"$(nproc)" --timeout 600
