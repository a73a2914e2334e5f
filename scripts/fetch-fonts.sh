#!/usr/bin/env bash
# Fetches the four interface typefaces from their pinned npm packages (OFL)
# into resources/fonts and checks every byte against a known checksum.
# Does nothing when the files are already there and correct.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$root/resources/fonts"
mkdir -p "$dest"

# target file | npm package@version | path inside the package | sha256
fonts=(
    "MontserratBold.ttf|@expo-google-fonts/montserrat@0.4.2|package/700Bold/Montserrat_700Bold.ttf|7fa93d7daa5c2f881a6727229c211782de6b76008fbd6346b3d7664e8fc83f43"
    "MontserratMedium.ttf|@expo-google-fonts/montserrat@0.4.2|package/500Medium/Montserrat_500Medium.ttf|cd161cba3a3cdcf68ad721920fcd164c87e7b7cc9e6bad510278c3fa378d91d2"
    "MontserratLight.ttf|@expo-google-fonts/montserrat@0.4.2|package/300Light/Montserrat_300Light.ttf|963d772c9c44b3c401b257d693ad26006fc7bd54215957d51356b40e36353f84"
    "JostBlack.ttf|@expo-google-fonts/jost@0.4.2|package/900Black/Jost_900Black.ttf|c5af309532d111a8107b68379034994af6f12ae148fee6bdb5bbc379f9e9fbd0"
)

check() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }

all_ok=1
for entry in "${fonts[@]}"; do
    IFS='|' read -r file _ _ sum <<< "$entry"
    check "$dest/$file" "$sum" || all_ok=0
done
[ "$all_ok" = 1 ] && exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for entry in "${fonts[@]}"; do
    IFS='|' read -r file pkg inner sum <<< "$entry"
    check "$dest/$file" "$sum" && continue
    tarball="$work/$(echo "$pkg" | tr '@/' '__').tgz"
    if [ ! -f "$tarball" ]; then
        (cd "$work" && npm pack --silent "$pkg" > "$tarball.name")
        mv "$work/$(cat "$tarball.name")" "$tarball"
    fi
    tar -xzf "$tarball" -C "$work" "$inner"
    if ! check "$work/$inner" "$sum"; then
        echo "fetch-fonts: checksum mismatch for $file from $pkg" >&2
        exit 1
    fi
    cp "$work/$inner" "$dest/$file"
done
echo "fetch-fonts: typefaces in $dest"
