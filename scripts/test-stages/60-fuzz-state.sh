#!/usr/bin/env bash
# Bounded libFuzzer run of the host state reader (setStateInformation) on the
# committed seed corpus. Needs clang-22 (scripts/setup-clang.sh); skipped
# without it. Builds only the fuzz target, in the tree it shares with the
# AddressSanitizer window tests (build/asan).
#   ZELMO_FUZZ_SECONDS   length of the run (default 120)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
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
source "$root/scripts/test-stages/lib/instrumented-tree.sh"
build_instrumented zelmo_fuzz_state
build="$instrumented_build"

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
