#!/usr/bin/env bash
# Gathers a Windows program folder that runs without MSYS2 (docs/windows.md):
#   scripts/windows-package.sh BUILT_PROGRAM_FOLDER DESTINATION
# Run from the MSYS2 UCRT64 shell after `cmake --build --preset windows-ucrt64`.
set -euo pipefail
src=${1:?built program folder, e.g. build-windows/bin}
dest=${2:?destination folder, e.g. dist/payroll}
[ -f "$src/payroll.exe" ] || { echo "no payroll.exe in $src" >&2; exit 1; }

rm -rf "$dest"
mkdir -p "$dest"
cp "$src/payroll.exe" "$src/payroll-cli.exe" "$src/payroll-cli-full.exe" "$dest/"
# The data the program reads beside itself; the tests and benchmarks stay behind.
for entry in bime reports help 1390 translations BMIPYROL.DBF payroll.db; do
  [ -e "$src/$entry" ] && cp -r "$src/$entry" "$dest/"
done

windeployqt6 --release --no-compiler-runtime --translations fa "$dest/payroll.exe" "$dest/payroll-cli.exe" "$dest/payroll-cli-full.exe"

# The MinGW and library DLLs, walked until nothing new turns up (Windows' own
# DLLs, under /c/Windows, stay out).
while :; do
  added=0
  while read -r dll; do
    name=$(basename "$dll")
    if [ ! -e "$dest/$name" ]; then
      cp "$dll" "$dest/"
      added=1
    fi
  done < <(find "$dest" -name '*.exe' -o -name '*.dll' | xargs -r ldd 2>/dev/null |
           awk '/=> \/ucrt64\// { print $3 }' | sort -u)
  [ "$added" = 1 ] || break
done
echo "program folder ready: $dest"
