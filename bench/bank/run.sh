#!/usr/bin/env bash
# The refah_kart file (the longest lines) of a generated 10,000-employee .xlsx
# through payroll-cli bank-file, the file's read-back before it is put in
# place included, against the workbook-reading benchmark's read
# of the same file (bench_sheets). Best of RUNS runs each; peak memory of the
# whole command; then one file of LARGE employees (50,000 unless set; 0 skips
# it) for its peak memory, wall and CPU time. Targets: at most 1.2x the read;
# 50,000 employees under 64 MB.
#   bench/bank/run.sh [BUILD_DIR]   (a Release build with payroll-cli and bench_sheets)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-5}
employees=${EMPLOYEES:-10000}
large=${LARGE:-50000}
cli=$build/bin/payroll-cli
reader=$build/bin/bench_sheets
[ -x "$cli" ] && [ -x "$reader" ] || { echo "build payroll-cli and bench_sheets first (Release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program" "$work/out"
cp "$build/seed/payroll.db" "$work/program/"
book="$work/payroll.xlsx"
/usr/bin/python3 "$root/bench/insurance/gen_payroll.py" "$book" "$employees"
sqlite3 "$work/program/payroll.db" < "$here/workshop.sql"
sqlite3 "$work/program/payroll.db" "update site set excel_file = '$book', end_no = $((employees + 3)) where site_code = 2"

best_read=999 read_mb=0
for ((i = 0; i < runs; i++)); do
  line=$("$reader" read "$book")
  s=$(cut -f2 <<<"$line")
  if awk "BEGIN{exit !($s < $best_read)}"; then best_read=$s; read_mb=$(cut -f3 <<<"$line"); fi
done

best_bank=999 bank_kb=0
for ((i = 0; i < runs; i++)); do
  /usr/bin/time -f "%e %M" -o "$work/time" "$cli" --program-folder "$work/program" --yes bank-file --site 2 \
    --bank 3 --out "$work/out/1234.dat" > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
  read -r s kb < "$work/time"
  if awk "BEGIN{exit !($s < $best_bank)}"; then best_bank=$s; bank_kb=$kb; fi
done

printf '%d employees, refah_kart\n' "$employees"
printf '  read (bench_sheets)       %6.3f s  %6.1f MB peak\n' "$best_read" "$read_mb"
awk -v s="$best_bank" -v k="$bank_kb" \
  'BEGIN { printf "  bank-file (payroll-cli)   %6.3f s  %6.1f MB peak (target under 64 MB)\n", s, k / 1024 }'
awk -v a="$best_bank" -v b="$best_read" \
  'BEGIN { printf "  bank-file / read          %6.2f (target at most 1.2)\n", a / b }'

if ((large > 0)); then
  /usr/bin/python3 "$root/bench/insurance/gen_payroll.py" "$book" "$large"
  sqlite3 "$work/program/payroll.db" "update site set end_no = $((large + 3)) where site_code = 2"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$cli" --program-folder "$work/program" --yes bank-file --site 2 \
    --bank 3 --out "$work/out/1234.dat" > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
  read -r s u k kb < "$work/time"
  printf '%d employees, refah_kart\n' "$large"
  awk -v s="$s" -v u="$u" -v k="$k" -v kb="$kb" \
    'BEGIN { printf "  bank-file (payroll-cli)   %6.3f s wall, %6.3f s CPU, %6.1f MB peak (target under 64 MB)\n", s, u + k, kb / 1024 }'
fi
printf 'load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
