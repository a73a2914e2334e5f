#!/usr/bin/env bash
# The window tests again in an AddressSanitizer build: committing, cancelling
# and deleting the knob's inline value field must not touch freed memory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/asan"
jobs="${ZELMO_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMO_BUILD_TESTS=ON -DZELMO_SANITIZER=address \
    > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zelmo_window_tests

# Leak reports are off: Xlib, fontconfig and JUCE's process-wide typefaces
# are deliberately kept until exit. Every other report ends the run.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/zelmo_window_tests"
