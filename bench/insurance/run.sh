#!/usr/bin/env bash
# The insurance list of generated workbooks (45 columns, .xlsx) through
# payroll-cli, against the workbook-reading benchmark's read of the same file
# (bench_sheets: every cell by row and column into text). Best of RUNS
# runs each, in wall time (the read as bench_sheets times it, the list as the
# whole command) and in CPU time (user and system, each whole process); peak
# memory of the whole command. By default two sizes:
# 10,000 employees (at most 1.3x the read, peak under 96 MB) and 50,000
# employees (peak under 128 MB); EMPLOYEES=N runs that one size only.
#   bench/insurance/run.sh [BUILD_DIR]   (a Release build with payroll-cli and bench_sheets)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-5}
cli=$build/bin/payroll-cli
reader=$build/bin/bench_sheets
[ -x "$cli" ] && [ -x "$reader" ] || { echo "build payroll-cli and bench_sheets first (Release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program" "$work/out"
cp "$build/seed/payroll.db" "$work/program/"
cp -r "$build/bin/bime" "$work/program/"
sqlite3 "$work/program/payroll.db" < "$here/workshop.sql"

# One size: the workbook, the best read, the best list, and the figures.
measure() {
  local employees=$1 target_mb=$2 ratio_target=$3 book="$work/payroll-$1.xlsx"
  /usr/bin/python3 "$here/gen_payroll.py" "$book" "$employees"

  local best_read=999 read_mb=0 read_cpu=999 line s user sys
  for ((i = 0; i < runs; i++)); do
    line=$(/usr/bin/time -f "%U %S" -o "$work/time" "$reader" read "$book")
    s=$(cut -f2 <<<"$line")
    if awk "BEGIN{exit !($s < $best_read)}"; then best_read=$s; read_mb=$(cut -f3 <<<"$line"); fi
    read -r user sys < "$work/time"
    read_cpu=$(awk -v a="$read_cpu" -v u="$user" -v s="$sys" 'BEGIN { c = u + s; print (c < a ? c : a) }')
  done

  local best_ins=999 ins_kb=0 ins_cpu=999 kb
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$cli" --program-folder "$work/program" --yes insurance --site 2 \
      --workbook "$book" --dest "$work/out" --smart-end > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
    read -r s kb user sys < "$work/time"
    if awk "BEGIN{exit !($s < $best_ins)}"; then best_ins=$s; ins_kb=$kb; fi
    ins_cpu=$(awk -v a="$ins_cpu" -v u="$user" -v s="$sys" 'BEGIN { c = u + s; print (c < a ? c : a) }')
  done

  printf '%d employees\n' "$employees"
  printf '  read (bench_sheets)      %6.3f s  %6.1f MB peak\n' "$best_read" "$read_mb"
  awk -v s="$best_ins" -v k="$ins_kb" -v t="$target_mb" \
    'BEGIN { printf "  insurance (payroll-cli)  %6.3f s  %6.1f MB peak (target under %d MB)\n", s, k / 1024, t }'
  awk -v a="$best_ins" -v b="$best_read" -v t="$ratio_target" \
    'BEGIN { printf "  insurance / read         %6.2f%s\n", a / b, t == "" ? "" : " (target at most " t ")" }'
  awk -v a="$ins_cpu" -v b="$read_cpu" \
    'BEGIN { printf "  CPU: read %.2f s, insurance %.2f s, insurance / read %.2f\n", b, a, a / b }'
  printf '  load: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
}

for employees in ${EMPLOYEES:-10000 50000}; do
  if [ "$employees" -le 10000 ]; then measure "$employees" 96 1.3; else measure "$employees" 128 ""; fi
done
