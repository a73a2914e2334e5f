#!/usr/bin/env bash
# Window tests of the interactive controls on a virtual X display: typing
# into the knob's inline value field with real keyboard focus, and JUCE's
# real order of mouse events on the delay control.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/xvfb"
jobs="${ZELMO_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zelmo_window_tests

xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/zelmo_window_tests"
