#!/usr/bin/env bash
# Set-up, Release build, install the LV2 and VST3 bundles for hosts, and
# start the Standalone app when a display is present.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "${ZELMO_SKIP_SETUP:-0}" != "1" ]; then
    scripts/setup.sh
fi

export CCACHE_BASEDIR="$root"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=OFF
cmake --build "$build" -j "${ZELMO_JOBS:-$(nproc)}" --target ZELMO_LV2 ZELMO_VST3 ZELMO_Standalone

artefacts="$build/ZELMO_artefacts/Release"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/ZELMO.lv2" "$HOME/.vst3/ZELMO.vst3"
cp -r "$artefacts/LV2/ZELMO.lv2" "$HOME/.lv2/"
cp -r "$artefacts/VST3/ZELMO.vst3" "$HOME/.vst3/"
echo "Installed: $HOME/.lv2/ZELMO.lv2 and $HOME/.vst3/ZELMO.vst3"

app="$artefacts/Standalone/ZELMO"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting $app"
    exec "$app"
else
    echo "No display: the Standalone app is at $app"
fi
