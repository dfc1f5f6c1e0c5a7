#!/usr/bin/env bash
# The fixed cost of every payroll-cli command: `payroll-cli version` (held by
# the light executable) against the same command in payroll-cli-full (QtGui and
# QtNetwork loaded), best of RUNS, wall and CPU, and the shared libraries each
# loads. Target: under 25 ms for commands that draw no report.
#   bench/startup/run.sh [BUILD_DIR]   (a Release build with payroll-cli)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-25}
bin=$build/bin
[ -x "$bin/payroll-cli" ] && [ -x "$bin/payroll-cli-full" ] || { echo "build payroll-cli first (Release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best() { # best wall and CPU (user + system) of RUNS, in milliseconds
  /usr/bin/python3 - "$runs" "$@" <<'PY'
import resource, subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
wall = cpu = float("inf")
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    wall = min(wall, time.perf_counter() - t)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = min(cpu, after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
print(f"{wall * 1000:.1f} {cpu * 1000:.1f}")
PY
}

libraries() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -c "calling init:" || true; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r lw lc < <(best "$bin/payroll-cli" version)
read -r fw fc < <(best "$bin/payroll-cli-full" version)
echo "payroll-cli version:      ${lw} ms wall, ${lc} ms CPU, $(libraries "$bin/payroll-cli" version) libraries (target under 25 ms)"
echo "payroll-cli-full version: ${fw} ms wall, ${fc} ms CPU, $(libraries "$bin/payroll-cli-full" version) libraries"
read -r hw hc < <(best "$bin/payroll-cli" report --help)
echo "payroll-cli report --help (handed over): ${hw} ms wall, ${hc} ms CPU"
