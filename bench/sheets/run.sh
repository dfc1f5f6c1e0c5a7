#!/bin/bash
# The workbook reading benchmark: a 10,000-row x 45-column payroll read cell
# by cell by row and column into text, against openpyxl (read-only mode),
# xlrd 1.2 and a bare pass (unzip + XML tokens, no handling) of the same
# .xlsx. Each figure is the best of RUNS runs; peak memory from getrusage.
#
#   bench/sheets/run.sh [BUILD_DIR]      (a Release build with bench_sheets built)
# Workbooks are made once into $BENCH_DATA (default /tmp/payroll-bench-sheets).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-release}
bench=$build/bin/bench_sheets
data=${BENCH_DATA:-/tmp/payroll-bench-sheets}
runs=${RUNS:-5}
password="حقوق۱۴۰۳"   # make_payroll.py's password

[ -x "$bench" ] || { echo "build bench_sheets first: cmake -DCMAKE_BUILD_TYPE=Release ... && ninja bench_sheets" >&2; exit 2; }
[ -f "$data/payroll.xls" ] || /usr/bin/python3 "$here/make_payroll.py" "$data"

# best TIME PEAK of $runs runs of a command printing "name<TAB>seconds<TAB>peakMB<TAB>amount"
best() {
  local t=999999 m=0 line s p
  for ((i = 0; i < runs; i++)); do
    line=$("$@") || return 1
    s=$(cut -f2 <<<"$line"); p=$(cut -f3 <<<"$line")
    if awk "BEGIN{exit !($s < $t)}"; then t=$s; m=$p; fi
  done
  echo "$t $m"
}

ratio() { awk "BEGIN{printf \"%.1f\", $1 / $2}"; }

report() { # label file encrypted?
  local label=$1 file=$2 enc=$3 ours bare opx xlrd
  [ -f "$file" ] || { echo "$label: $(basename "$file") missing (see make_payroll.py's messages)"; return; }
  if [ "$enc" = yes ]; then export PAYROLL_EXCEL_PASSWORD=$password; else unset PAYROLL_EXCEL_PASSWORD; fi
  read -r ours ours_mb < <(best "$bench" read "$file")
  printf '%-20s ours %6.3f s  %5.1f MB' "$label" "$ours" "$ours_mb"
  if [[ $file == *.xlsx ]]; then
    if [ "$enc" = no ]; then
      read -r bare bare_mb < <(best "$bench" bare "$file")
      printf ' | bare %6.3f s (x%s)' "$bare" "$(ratio "$ours" "$bare")"
    fi
    read -r opx _ < <(best /usr/bin/python3 "$here/read_python.py" openpyxl "$file")
    printf ' | openpyxl %6.3f s (%sx faster)' "$opx" "$(ratio "$opx" "$ours")"
  fi
  read -r xlrd _ < <(best /usr/bin/python3 "$here/read_python.py" xlrd "$file")
  printf ' | xlrd %6.3f s (%sx faster)\n' "$xlrd" "$(ratio "$xlrd" "$ours")"
}

echo "runs: best of $runs; python readers of encrypted files decrypt with msoffcrypto-tool first"
report ".xlsx" "$data/payroll.xlsx" no
report ".xls" "$data/payroll.xls" no
report "agile .xlsx" "$data/payroll_agile.xlsx" yes
report "CryptoAPI .xls" "$data/payroll_cryptoapi.xls" yes

# One numeric cell of 250 MB of digits: refused while it is read, peak under 256 MB.
[ -f "$data/long_number.xlsx" ] || /usr/bin/python3 "$here/make_long_number.py" "$data/long_number.xlsx"
unset PAYROLL_EXCEL_PASSWORD
line=$("$bench" read "$data/long_number.xlsx" 2>/dev/null || true)
printf '%-20s %s after %s s, %s MB peak (target: refused, under 256 MB)\n' "250 MB number" \
  "$(cut -f1 <<<"$line")" "$(cut -f2 <<<"$line")" "$(cut -f3 <<<"$line")"
