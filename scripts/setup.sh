#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
# Safe to run again: packages already present are left alone and apt-get
# update runs only when something is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

packages=(
    build-essential cmake pkg-config ccache git
    juce-modules-source
    libx11-dev libxrandr-dev libxinerama-dev libxext-dev libxcursor-dev libxcomposite-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libxtst-dev x11-utils openbox metacity
    liblilv-dev lilv-utils lv2-dev sordi libsndfile1-dev
)

# npm fetches the typefaces; a machine may already have Node.js from
# elsewhere, whose npm Debian's package would conflict with.
if ! command -v npm > /dev/null 2>&1; then
    packages+=(nodejs npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Optional toolchains for the sanitizer and fuzz runs; their absence only
# skips those runs.
if [ "${ZELMO_WITH_CLANG:-1}" = "1" ]; then
    "$here/setup-clang.sh" || echo "setup: clang toolchain not available; sanitizer runs that need it are skipped"
fi

# Calf Saturator is the reference of bench/compare-calf.sh only; no test
# needs it, so it is installed on request.
if [ "${ZELMO_WITH_BENCH:-0}" = "1" ] && ! dpkg-query -W -f='${Status}' calf-plugins 2>/dev/null | grep -q "install ok installed"; then
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends calf-plugins
fi

"$here/fetch-fonts.sh"
