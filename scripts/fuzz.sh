#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan, library assertions) and runs each for
# SECONDS (default 60) on one core, one after the other. Prints the executions and the result of
# each. A crash fails the run and leaves its input in fuzz/<target>/crashes/, where the normal
# test run replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
    -DORVALIS_FUZZ=ON -DORVALIS_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null

targets=()
for folder in "$root"/fuzz/*/; do
    [ -f "$folder/Target.cpp" ] && targets+=("$(basename "$folder")")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
printf '%-10s %12s %8s  %s\n' target executions per-s result
for target in "${targets[@]}"; do
    # New inputs go to a corpus in the build folder; the seeds in the tree stay as they are.
    corpus="$build/corpus/$target"
    mkdir -p "$corpus" "$root/fuzz/$target/crashes"
    log="$build/fuzz-$target.log"
    result=ok
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$root/fuzz/$target/crashes/" "$corpus" "$root/fuzz/$target/seeds" >"$log" 2>&1; then
        result="CRASH (see $log and fuzz/$target/crashes/)"
        failed=1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    printf '%-10s %12s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
done
exit "$failed"
