#!/usr/bin/env bash
# Set-up, build and every test. Usable on a fresh Debian 12 machine.
#   scripts/test.sh            everything
#   ZELMO_SKIP_SETUP=1 ...     skip the package set-up
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "${ZELMO_SKIP_SETUP:-0}" != "1" ]; then
    scripts/setup.sh
fi

export CCACHE_BASEDIR="$root"
jobs="${ZELMO_JOBS:-$(nproc)}"

# The build runs the plug-in once (JUCE's LV2 helper writes the TTL files),
# which installs factory presets: keep that away from the real home as well.
build_home="$(mktemp -d /tmp/zelmo-build-home-XXXXXX)"
trap 'rm -rf "$build_home"' EXIT
export HOME="$build_home" XDG_CONFIG_HOME="$build_home/.config"
export CCACHE_DIR="${CCACHE_DIR:-${SUDO_HOME:-/root}/.cache/ccache}"

build="$root/build/test"
export ZELMO_TEST_BUILD="$build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON -DZELMO_ONLY_LV2_FORMAT=ON > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600) || status=1

# Extra stages: sanitizer builds, Xvfb runs, fuzzing. Each stage script
# builds what it needs in its own tree and exits non-zero on failure.
for stage in "$root"/scripts/test-stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "=== stage $(basename "$stage")"
    bash "$stage" || { echo "stage $(basename "$stage") failed"; status=1; }
done

exit "$status"
