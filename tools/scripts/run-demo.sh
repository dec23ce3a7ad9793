#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo program folder with a sample
# establishment in ./demo, and starts El_tarvel in it (--sorvane starts the library program).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=El_tarvel
[ "${1:-}" = "--sorvane" ] && program=Sorvane
"$top/tools/scripts/install-deps.sh"
build=${BUILD_DIR:-$top/build}
# The build the test command made, as it is (nothing rebuilt). A demo is not the place to stop
# on a warning a newer compiler may give: only when the build stops on a warning made an error
# is it made again with warnings allowed.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$top/tools/scripts/build.sh" 2>&1 | tee "$log"; then
  grep -q -e '\[-Werror[=,]' "$log" || exit 1
  echo "The build stopped on a compiler warning: building again with warnings allowed."
  ECOLE_WERROR=OFF "$top/tools/scripts/build.sh"
fi
rm -f "$log"
demo=${DEMO_DIR:-$top/demo}
"$top/tools/scripts/make-program-folder.sh" "$build" "$demo" --sample
export ECOLE_PROGRAM_DIR="$demo/program"
export ECOLE_SYSTEM_DIR="$demo/system"
cd "$demo/program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under Xvfb."
  exec xvfb-run -a "./$program"
fi
exec "./$program"
