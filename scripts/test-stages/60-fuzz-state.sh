#!/usr/bin/env bash
# Bounded libFuzzer run of the host state reader (setStateInformation) on the
# committed seed corpus. Needs clang-22 (scripts/setup-clang.sh); skipped
# without it. Builds only the fuzz target in its own tree, build/fuzz-state.
#   ZELMO_FUZZ_SECONDS   length of the run (default 120)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/fuzz-state"
jobs="${ZELMO_JOBS:-$(nproc)}"
seconds="${ZELMO_FUZZ_SECONDS:-120}"

if ! command -v clang++-22 > /dev/null || ! command -v clang-22 > /dev/null; then
    echo "clang-22 is not installed: state fuzzing skipped (scripts/setup-clang.sh installs it)"
    exit 0
fi

work="$(mktemp -d /tmp/zelmo-fuzz-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
export CCACHE_BASEDIR="$root" CCACHE_DIR="${CCACHE_DIR:-${SUDO_HOME:-/root}/.cache/ccache}"

# Everything, JUCE included, carries coverage and AddressSanitizer; only the
# fuzz target links libFuzzer's main.
instrument="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
    -DZELMO_BUILD_TESTS=ON -DZELMO_BUILD_FUZZ=ON \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zelmo_fuzz_state

# New inputs go to a scratch corpus; the committed seeds are only read.
mkdir -p "$work/corpus"
log="$build/fuzz.log"
status=0
symbolizer="$(command -v llvm-symbolizer-22 || command -v llvm-symbolizer || true)"
ASAN_SYMBOLIZER_PATH="$symbolizer" ASAN_OPTIONS="allocator_may_return_null=0 detect_leaks=1 ${ASAN_OPTIONS:-}" \
    "$build/tests/zelmo_fuzz_state" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/" \
    "$work/corpus" "$root/tests/fuzz/corpus/state" > "$log" 2>&1 || status=$?

tail -n 25 "$log"
executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
echo "state fuzzing: ${executions:-0} executions in ${seconds} s, exit status $status"
exit "$status"
