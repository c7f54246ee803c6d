#!/usr/bin/env bash
# Builds the tool twice, a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test of both through ctest, headless (the fuzz
# targets' seeds and past crashes are replayed there). Then the fault soak in its short form,
# and each fuzz target for 20 seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs="$(nproc)"

run() {
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run "$root/build"
run "$root/build-sanitize" -DORVALIS_SANITIZE=ON
"$root/build/bench/soak/bench_soak" 500
"$root/scripts/fuzz.sh" 20
