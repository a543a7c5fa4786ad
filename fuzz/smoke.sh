#!/usr/bin/env bash
# A short fuzzing run as a test: fuzzer, seed folder, seconds. New inputs go
# to a scratch folder so the seeds stay as the build made them.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$work" "$seeds" 2>&1 | grep -E '^(stat::number_of_executed_units|Done|==|SUMMARY)|ERROR|runtime error'
exit "${PIPESTATUS[0]}"
