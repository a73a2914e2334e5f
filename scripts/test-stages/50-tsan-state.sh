#!/usr/bin/env bash
# ThreadSanitizer run of the slot and state stress test: parameter automation
# from an audio-like thread against slot operations and state save/restore
# from another. Builds only that test in its own tree, build/tsan.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/tsan"
jobs="${ZELMO_JOBS:-$(nproc)}"

home="$(mktemp -d /tmp/zelmo-tsan-home-XXXXXX)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
export CCACHE_BASEDIR="$root" CCACHE_DIR="${CCACHE_DIR:-${SUDO_HOME:-/root}/.cache/ccache}"

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMO_SANITIZER=thread -DZELMO_BUILD_TESTS=ON \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zelmo_state_stress

# Any report fails the run; JUCE's leak detector output at exit is not a race.
TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    "$build/tests/zelmo_state_stress" --gtest_brief=1
