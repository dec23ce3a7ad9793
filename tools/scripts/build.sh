#!/usr/bin/env bash
# Configures and builds everything (programs, tools, tests, benchmarks) into ./build, with
# warnings as errors unless ECOLE_WERROR=OFF.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && gen=()
cmake -S "$top" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DECOLE_WERROR="${ECOLE_WERROR:-ON}"
cmake --build "$build" -j"$(nproc)"
