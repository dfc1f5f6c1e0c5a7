#!/bin/bash
# The workbook writing benchmark: the insurance export's shape (10,000 rows x
# 32 columns, field names and titles, Tahoma 10, number formats, frozen first
# row, right to left) through the dataset export into .xlsx and .xls, against
# Python's XlsxWriter (constant-memory mode) and xlwt writing the same values.
# Each figure is the best of RUNS runs; peak memory from getrusage.
#
#   bench/sheetwrite/run.sh [BUILD_DIR]     (a Release build with bench_sheetwrite built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-release}
bench=$build/bin/bench_sheetwrite
out=${BENCH_DATA:-/tmp/payroll-bench-sheetwrite}
runs=${RUNS:-5}
rows=${ROWS:-10000}

[ -x "$bench" ] || { echo "build bench_sheetwrite first: cmake -DCMAKE_BUILD_TYPE=Release ... && ninja bench_sheetwrite" >&2; exit 2; }

best() { # best "seconds peak" of $runs runs of a command printing name<TAB>seconds<TAB>peakMB<TAB>bytes
  local t=999999 m=0 line s p
  for ((i = 0; i < runs; i++)); do
    line=$("$@") || return 1
    s=$(cut -f2 <<<"$line"); p=$(cut -f3 <<<"$line")
    if awk "BEGIN{exit !($s < $t)}"; then t=$s; m=$p; fi
  done
  echo "$t $m"
}
ratio() { awk "BEGIN{printf \"%.1f\", $1 / $2}"; }

echo "$rows rows x 32 columns; best of $runs runs"
read -r ox om < <(best "$bench" xlsx "$out" "$rows")
read -r px pm < <(best /usr/bin/python3 "$here/write_python.py" xlsxwriter "$out" "$rows")
printf '.xlsx  ours %6.3f s %5.1f MB | XlsxWriter %6.3f s %5.1f MB | %sx faster (target 4x), peak target 64 MB\n' \
  "$ox" "$om" "$px" "$pm" "$(ratio "$px" "$ox")"
read -r os sm < <(best "$bench" xls "$out" "$rows")
read -r ps qm < <(best /usr/bin/python3 "$here/write_python.py" xlwt "$out" "$rows")
printf '.xls   ours %6.3f s %5.1f MB | xlwt       %6.3f s %5.1f MB | %sx faster (target 4x), peak target 64 MB\n' \
  "$os" "$sm" "$ps" "$qm" "$(ratio "$ps" "$os")"
