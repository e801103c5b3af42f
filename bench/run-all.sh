#!/usr/bin/env bash
# Runs every benchmark of the build and prints its "ratio NAME VALUE goal GOAL" lines.
set -euo pipefail
build_dir=${1:-build}
# Google Benchmark programs: plain text, and only the aggregates of repeated runs.
export BENCHMARK_COLOR=false BENCHMARK_REPORT_AGGREGATES_ONLY=true
found=0
for bench in "$build_dir"/bench/*/bench_*; do
  [ -x "$bench" ] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench"
done
[ $found = 1 ] || echo "no benchmarks built"
