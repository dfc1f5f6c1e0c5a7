#!/usr/bin/env bash
# What recording adds to the insurance list and the bank file of 10,000
# employees, and how fast the month board loads a long record.
# payroll-cli insurance and bank-file run as in bench/insurance and bench/bank
# (best of RUNS); bench_history then times recording their files alone (best
# of RUNS too; the insurance rows taken from the written records as its writer
# does, the pair hashed, compared with a previous month and stored together;
# the bank file's rows taken from the payment list, hashed, compared and
# stored) in a fresh copy of the database. Targets: recording under 5% of each
# command; the board of 50 workshops x 60 months under 100 ms.
#   bench/history/run.sh [BUILD_DIR]   (a Release build with payroll-cli and bench_history)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-5}
employees=${EMPLOYEES:-10000}
cli=$build/bin/payroll-cli
bench=$build/bin/bench_history
[ -x "$cli" ] && [ -x "$bench" ] || { echo "build payroll-cli and bench_history first (Release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

book="$work/payroll.xlsx"
/usr/bin/python3 "$root/bench/insurance/gen_payroll.py" "$book" "$employees"
mkdir -p "$work/out"
for task in insurance bank; do # a program folder each, as their own benchmarks set them up
  mkdir -p "$work/$task"
  cp "$build/seed/payroll.db" "$work/$task/"
  cp -r "$build/bin/bime" "$work/$task/"
  sqlite3 "$work/$task/payroll.db" < "$root/bench/$task/workshop.sql"
  sqlite3 "$work/$task/payroll.db" "update site set excel_file = '$book', end_no = $((employees + 3)) where site_code = 2"
done

best() { # best of RUNS of a command: wall seconds, and the least processor seconds (user and system)
  local best=999 cpu=999
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > /dev/null 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r s u k < <(tail -1 "$work/time")
    if awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    if awk "BEGIN{exit !($u + $k < $cpu)}"; then cpu=$(awk "BEGIN{print $u + $k}"); fi
  done
  echo "$best $cpu"
}

read -r insurance insurance_cpu < <(best "$cli" --program-folder "$work/insurance" --yes insurance --site 2 --ym 140309 --dest "$work/out" --smart-end)
read -r bank bank_cpu < <(best "$cli" --program-folder "$work/bank" --yes bank-file --site 2 --bank 3 --out "$work/out/1234.dat")
BENCH_HISTORY_RUNS=$runs "$bench" record "$build/seed/payroll.db" "$work/out/dskwor00.dbf" "$work/out/1234.dat" > "$work/record"
grep -v '^record-seconds' "$work/record" | sed 's/^/  /'
read -r _ rec_ins rec_bank cpu_ins cpu_bank < <(grep '^record-seconds' "$work/record")

printf '%d employees\n' "$employees"
awk -v c="$insurance" -v r="$rec_ins" \
  'BEGIN { printf "  insurance %6.3f s, of which recording %6.3f s: %5.1f%% (target under 5%%)\n", c, r, 100 * r / c }'
awk -v c="$bank" -v r="$rec_bank" \
  'BEGIN { printf "  bank-file %6.3f s, of which recording %6.3f s: %5.1f%% (target under 5%%)\n", c, r, 100 * r / c }'
awk -v c="$insurance_cpu" -v r="$cpu_ins" -v b="$bank_cpu" -v rb="$cpu_bank" 'BEGIN {
  printf "  processor seconds: insurance %.3f, of which recording %.4f: %.1f%%; bank-file %.3f, of which recording %.4f: %.1f%%\n",
         c, r, 100 * r / c, b, rb, 100 * rb / b }'
"$bench" board "$build/seed/payroll.db" 50 60
