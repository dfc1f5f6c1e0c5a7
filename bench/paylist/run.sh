#!/usr/bin/env bash
# Payslips of a generated 10,000-employee workbook to one PDF through
# payroll-cli paylist --kind fish (one A5 page each), against ReportLab drawing
# the bank list of the report benchmark (bench/report/reportlab_bank.py), per
# page. Best of RUNS runs each; time and peak memory of the whole process.
# Targets: at least as fast per page as that ReportLab run, peak under 160 MB.
#   bench/paylist/run.sh [BUILD_DIR]   (a Release build with payroll-cli)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-3}
employees=${EMPLOYEES:-10000}
cli=$build/bin/payroll-cli
[ -x "$cli" ] || { echo "build payroll-cli first (Release)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program"
cp "$build/seed/payroll.db" "$work/program/"
cp -r "$build/bin/reports" "$work/program/"
/usr/bin/python3 "$here/gen_paylist.py" "$work/paylist.xlsx" "$employees"
sqlite3 "$work/program/payroll.db" \
  "update site set excel_file = '$work/paylist.xlsx', sheet_index = 1, start_no = 4, end_no = $((employees + 3)) where site_code = 1"
# The report benchmark's rows, for ReportLab's bank list.
/usr/bin/python3 "$root/bench/insurance/gen_payroll.py" "$work/bank.xlsx" "$employees"
/usr/bin/python3 "$root/bench/report/rows_json.py" "$work/bank.xlsx" "$work/rows.json"

best() {
  best_s=999 best_kb=0
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || { cat "$work/err"; exit 1; }
    read -r s kb < "$work/time"
    if awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; best_kb=$kb; fi
  done
}

best "$cli" --program-folder "$work/program" paylist --site 1 --ym 140311 --kind fish --pdf "$work/fish.pdf"
fish_s=$best_s fish_kb=$best_kb fish_pages=$(cut -f2 "$work/out")
best /usr/bin/python3 "$root/bench/report/reportlab_bank.py" "$work/rows.json" "$work/reportlab.pdf"
rl_s=$best_s rl_pages=$(pdfinfo "$work/reportlab.pdf" | awk '/^Pages:/ {print $2}')

printf '%d employees\n' "$employees"
awk -v s="$fish_s" -v k="$fish_kb" -v p="$fish_pages" \
  'BEGIN { printf "  payslips (payroll-cli paylist)  %6.3f s for %d pages, %6.2f ms a page, %6.1f MB peak (target under 160 MB)\n", s, p, 1000 * s / p, k / 1024 }'
awk -v s="$rl_s" -v p="$rl_pages" \
  'BEGIN { printf "  ReportLab bank list            %6.3f s for %d pages, %6.2f ms a page\n", s, p, 1000 * s / p }'
awk -v a="$rl_s" -v ap="$rl_pages" -v b="$fish_s" -v bp="$fish_pages" \
  'BEGIN { printf "  ReportLab per page / payslips per page  %6.2f (target at least 1)\n", (a / ap) / (b / bp) }'
