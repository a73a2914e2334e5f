#!/usr/bin/env bash
# The editor embedded in a host's window, under the window managers of
# users' desktops: openbox gives the focus to the host's top-level window on
# every click, so the toolkit's window loses it and gets it back around each
# click; metacity does not. Typing into the editor's fields and its
# shortcuts must work under both.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${ZELMO_JOBS:-$(nproc)}"

. "$root/scripts/test-stages/lib/window-tests-build.sh"

status=0
for manager in openbox metacity; do
    if ! command -v "$manager" > /dev/null; then
        echo "$manager is missing (scripts/setup.sh installs it)"
        status=1
        continue
    fi

    displayfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$displayfile" > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
    display=":$(head -n 1 "$displayfile")"
    rm -f "$displayfile"

    # As on a desktop, a build beside the tests must not starve the manager:
    # every click waits for it.
    wmlog="$(mktemp)"
    DISPLAY="$display" nice -n -10 "$manager" > "$wmlog" 2>&1 &
    wm=$!
    # The manager announces itself on the root window once it manages it.
    managed=0
    for _ in $(seq 600); do
        if DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
            managed=1
            break
        fi
        sleep 0.1
    done
    if [ "$managed" != 1 ]; then
        echo "$manager never took over the display:"
        cat "$wmlog"
    fi

    echo "--- under $manager"
    DISPLAY="$display" ZELMO_WINDOW_MANAGER="$manager" "$build/tests/zelmo_window_tests" \
        --gtest_filter='HostedEditorFocusTest.*' || status=1

    rm -f "$wmlog"
    kill "$wm" 2> /dev/null || true
    wait "$wm" 2> /dev/null || true
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
done

exit "$status"
