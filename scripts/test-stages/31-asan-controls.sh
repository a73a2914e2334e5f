#!/usr/bin/env bash
# The window tests again in an AddressSanitizer build: committing, cancelling
# and deleting the knob's inline value field must not touch freed memory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${ZELMO_JOBS:-$(nproc)}"

source "$root/scripts/test-stages/lib/instrumented-tree.sh"
build_instrumented zelmo_window_tests
build="$instrumented_build"

# Leak reports are off: Xlib, fontconfig and JUCE's process-wide typefaces
# are deliberately kept until exit. Every other report ends the run.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/zelmo_window_tests"
