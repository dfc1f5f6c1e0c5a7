#!/usr/bin/env bash
# The bank list of a generated 10,000-employee workbook to PDF through
# payroll-cli bank-list, against ReportLab drawing the same table on its canvas
# (bench/report/reportlab_bank.py) from the same rows. Best of RUNS runs each;
# time and peak memory of the whole process. Also payroll-cli report over the
# rows as JSON (the engine without the workbook), and the first preview page
# (bench_report: template, layout of every page, first page painted at 96 dpi).
# Targets: bank-list at least 2x faster than ReportLab, peak under 96 MB,
# first page within 0.3 s.
#   bench/report/run.sh [BUILD_DIR]   (a Release build with payroll-cli and bench_report)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-5}
employees=${EMPLOYEES:-10000}
cli=$build/bin/payroll-cli
bench=$build/bin/bench_report
[ -x "$cli" ] && [ -x "$bench" ] || { echo "build payroll-cli and bench_report first (Release)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program"
cp "$build/seed/payroll.db" "$work/program/"
cp -r "$build/bin/reports" "$work/program/"
book="$work/payroll.xlsx"
/usr/bin/python3 "$root/bench/insurance/gen_payroll.py" "$book" "$employees"
sqlite3 "$work/program/payroll.db" < "$root/bench/bank/workshop.sql"
sqlite3 "$work/program/payroll.db" "update site set excel_file = '$book', end_no = $((employees + 3)) where site_code = 2"
/usr/bin/python3 "$here/rows_json.py" "$book" "$work/rows.json"

# best COMMAND...: the fastest of RUNS runs as wall seconds and peak kilobytes
# in $best_s $best_kb, and the least CPU (user and system) of the runs in $best_cpu.
best() {
  best_s=999 best_cpu=999 best_kb=0
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
    read -r s user sys kb < "$work/time"
    if awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; best_kb=$kb; fi
    cpu=$(awk "BEGIN{print $user + $sys}")
    if awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
  done
}

best "$cli" --program-folder "$work/program" bank-list --site 2 --bank 3 --pdf "$work/list.pdf"
list_s=$best_s list_cpu=$best_cpu list_kb=$best_kb
best "$cli" --program-folder "$work/program" report bank --data "$work/rows.json" --pdf "$work/json.pdf"
json_s=$best_s json_cpu=$best_cpu json_kb=$best_kb
best /usr/bin/python3 "$here/reportlab_bank.py" "$work/rows.json" "$work/reportlab.pdf"
rl_s=$best_s rl_cpu=$best_cpu rl_kb=$best_kb
IFS=$'\t' read -r rows pages layout first pdf fit < <("$bench" "$work/program" "$work/rows.json")

printf '%d employees, %d pages (%s rows listed); load %s\n' "$employees" "$pages" "$rows" "$(cut -d' ' -f1-3 /proc/loadavg)"
awk -v s="$list_s" -v c="$list_cpu" -v k="$list_kb" \
  'BEGIN { printf "  bank-list (payroll-cli, workbook to PDF)  %6.3f s  CPU %6.3f s  %6.1f MB peak (target under 96 MB)\n", s, c, k / 1024 }'
awk -v s="$json_s" -v c="$json_cpu" -v k="$json_kb" \
  'BEGIN { printf "  report bank (payroll-cli, JSON to PDF)    %6.3f s  CPU %6.3f s  %6.1f MB peak\n", s, c, k / 1024 }'
awk -v s="$rl_s" -v c="$rl_cpu" -v k="$rl_kb" \
  'BEGIN { printf "  ReportLab canvas (JSON to PDF)            %6.3f s  CPU %6.3f s  %6.1f MB peak\n", s, c, k / 1024 }'
awk -v a="$rl_s" -v b="$list_s" -v c="$rl_cpu" -v d="$list_cpu" \
  'BEGIN { printf "  ReportLab / bank-list                     %6.2f  CPU %6.2f (target at least 2)\n", a / b, c / d }'
awk -v a="$rl_s" -v b="$json_s" -v c="$rl_cpu" -v d="$json_cpu" \
  'BEGIN { printf "  ReportLab / report bank                   %6.2f  CPU %6.2f\n", a / b, c / d }'
printf '  layout of every page %s s; first page painted %s s after the data (target 0.3); PDF %s s\n' \
  "$layout" "$first" "$pdf"
awk -v f="$fit" -v l="$layout" -v p="$pdf" \
  'BEGIN { printf "  fit check alone %s s, %5.1f%% of layout and PDF (target under 10%%)\n", f, 100 * f / (l + p) }'
