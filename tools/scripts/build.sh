#!/usr/bin/env bash
# Configures and builds everything (programs, tools, tests, benchmarks) into ./build.
# ECOLE_WERROR=ON or OFF sets whether warnings are errors; unset, a configured build keeps its
# own setting (so that the test command and the demo share one build without rebuilding it)
# and a new one starts with ON.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && gen=()
werror=()
if [ -n "${ECOLE_WERROR:-}" ]; then
  werror=(-DECOLE_WERROR="$ECOLE_WERROR")
elif [ ! -f "$build/CMakeCache.txt" ]; then
  werror=(-DECOLE_WERROR=ON)
fi
cmake -S "$top" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
cmake --build "$build" -j"$(nproc)"
