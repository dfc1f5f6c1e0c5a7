#!/usr/bin/env bash
# The first preview page of the bank list of 10,000 employees (bench_preview).
#     bench/preview/run.sh [build folder]     (a Release build: see bench/README.md)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build-release}
cmake --build "$build_dir" --target bench_preview program_folder >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bin/bench_preview" "$build_dir/bin" "${EMPLOYEES:-10000}"
