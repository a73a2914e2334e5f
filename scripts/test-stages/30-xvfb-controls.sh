#!/usr/bin/env bash
# Window tests of the interactive controls on a virtual X display: typing
# into the knob's inline value field with real keyboard focus, and JUCE's
# real order of mouse events on the delay control.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${ZELMO_JOBS:-$(nproc)}"

# The main test tree already holds this target; a tree of its own would
# compile JUCE once more for nothing.
build="${ZELMO_TEST_BUILD:-$root/build/test}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON -DZELMO_ONLY_LV2_FORMAT=ON
fi
cmake --build "$build" -j "$jobs" --target zelmo_window_tests

xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/zelmo_window_tests"
