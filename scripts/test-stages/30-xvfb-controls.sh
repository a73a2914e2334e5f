#!/usr/bin/env bash
# Window tests of the interactive controls on a virtual X display: typing
# into the knob's inline value field with real keyboard focus, and JUCE's
# real order of mouse events on the delay control.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${ZELMO_JOBS:-$(nproc)}"

. "$root/scripts/test-stages/lib/window-tests-build.sh"

xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/zelmo_window_tests"
