#!/usr/bin/env bash
# Lays out a program folder and its system folder from a build:
#   make-program-folder.sh BUILD_DIR TARGET_DIR [--sample]
# TARGET_DIR/program gets the two executables, the template databases, the report templates,
# the help file and the workgroup file; TARGET_DIR/system (the stand-in for the Windows
# directory) gets the engine settings file. --sample adds a sample establishment's settings.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
target=$2
sample=${3:-}
prog="$target/program"
sys="$target/system"
mkdir -p "$prog" "$sys"
for exe in El_tarvel Sorvane; do
  f=$(find "$build" -maxdepth 3 -type f -name "$exe" -perm -u+x | head -n 1)
  [ -n "$f" ] && cp -f "$f" "$prog/$exe"
done
for db in invent00.mdb Srvane00.mdb BCOMM_00.mdb; do
  [ -f "$build/templates/$db" ] && cp -f "$build/templates/$db" "$prog/$db"
done
find "$top/templates" -maxdepth 1 -type f \( -iname '*.rpt' -o -iname '*.chm' -o -iname '*.html' \) \
  -exec cp -f {} "$prog/" \;
if [ ! -f "$prog/system.mdw" ] || [ ! -f "$sys/QDL.INI" ]; then
  "$build/tools/workgroup/workgroup" --mdw "$prog/system.mdw" --ini "$sys/QDL.INI" --user ADMIN
fi
if [ "$sample" = "--sample" ] && [ -x "$build/tools/cfgtool/cfgtool" ] && [ ! -f "$prog/trvl_crp.CFG" ]; then
  "$build/tools/cfgtool/cfgtool" trvl --out "$prog" \
    --name "Lycée des Oliviers" --line2 "Route de la Gare" --wilaya "BLIDA" \
    --a-name "ثانوية الزيتون" --a-line2 "طريق المحطة" --a-wilaya "البليدة" \
    --language fr
fi
# The hand-over file an earlier start of El_tarvel would have left, so the library program can
# be started on its own in the demo.
if [ "$sample" = "--sample" ] && [ -x "$build/tools/handover/handover" ] && [ ! -f "$sys/SVN_1793.INI" ]; then
  "$build/tools/handover/handover" --out "$sys" --region 1 \
    --name "Lycée des Oliviers" --line2 "Route de la Gare" --wilaya "BLIDA" \
    --a-name "ثانوية الزيتون" --a-line2 "طريق المحطة" --a-wilaya "البليدة" --language fr
fi
echo "Program folder: $prog"
echo "System folder:  $sys"
