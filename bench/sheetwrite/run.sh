#!/bin/bash
# The workbook writing benchmark: the insurance export's shape (10,000 rows x
# 32 columns, field names and titles, Tahoma 10, number formats, frozen first
# row, right to left) through the dataset export into .xlsx and .xls, against
# Python's XlsxWriter (constant-memory mode) and xlwt writing the same values.
# Each figure is the best of RUNS runs, by the clock and by CPU time (user and
# system, of the write alone) each; peak memory from getrusage.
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

# best "seconds peak cpu" of $runs runs of a command printing
# name<TAB>seconds<TAB>peakMB<TAB>bytes<TAB>cpuSeconds
best() {
  local t=999999 m=0 c=999999 line s p u
  for ((i = 0; i < runs; i++)); do
    line=$("$@") || return 1
    s=$(cut -f2 <<<"$line"); p=$(cut -f3 <<<"$line"); u=$(cut -f5 <<<"$line")
    if awk "BEGIN{exit !($s < $t)}"; then t=$s; m=$p; fi
    if awk "BEGIN{exit !($u < $c)}"; then c=$u; fi
  done
  echo "$t $m $c"
}
ratio() { awk "BEGIN{printf \"%.1f\", $1 / $2}"; }
report() { # label ours-s ours-MB ours-cpu reference-name ref-s ref-MB ref-cpu
  printf '%-6s ours %6.3f s (CPU %6.3f s) %5.1f MB | %-10s %6.3f s (CPU %6.3f s) %5.1f MB | %sx faster, %sx by CPU (target 4x), peak target 64 MB\n' \
    "$1" "$2" "$4" "$3" "$5" "$6" "$8" "$7" "$(ratio "$6" "$2")" "$(ratio "$8" "$4")"
}

echo "$rows rows x 32 columns; best of $runs runs"
read -r ox om oc < <(best "$bench" xlsx "$out" "$rows")
read -r px pm pc < <(best /usr/bin/python3 "$here/write_python.py" xlsxwriter "$out" "$rows")
report .xlsx "$ox" "$om" "$oc" XlsxWriter "$px" "$pm" "$pc"
read -r os sm sc < <(best "$bench" xls "$out" "$rows")
read -r ps qm qc < <(best /usr/bin/python3 "$here/write_python.py" xlwt "$out" "$rows")
report .xls "$os" "$sm" "$sc" xlwt "$ps" "$qm" "$qc"
