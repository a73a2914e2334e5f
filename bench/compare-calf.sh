#!/usr/bin/env bash
# Cost per stereo frame of ZELMO's LV2 bundle against Calf Saturator (a
# 2x-oversampled saturator from Debian's calf-plugins), both run through the
# offline lilv host on the same input in the same run; prints both and the
# ratio. ZELMO runs with every stage engaged.
#   bench/compare-calf.sh [build-dir]     (default build/bench-lv2)
#   ZELMO_BENCH_BLOCK=512 ZELMO_BENCH_RATE=48000 ZELMO_BENCH_ROUNDS=3
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench-lv2}"
block="${ZELMO_BENCH_BLOCK:-512}"
rate="${ZELMO_BENCH_RATE:-48000}"
rounds="${ZELMO_BENCH_ROUNDS:-3}"
jobs="${ZELMO_JOBS:-$(nproc)}"
zelmo_uri="https://wexaudio.com/plugins/zelmo"
calf_uri="http://calf.sourceforge.net/plugins/Saturator"

if [ ! -d /usr/lib/lv2/calf.lv2 ]; then
    echo "compare-calf: Calf plug-ins missing (ZELMO_WITH_BENCH=1 scripts/setup.sh installs them)" >&2
    exit 1
fi

work="$(mktemp -d /tmp/zelmo-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# The build runs the plug-in once (its LV2 helper), which writes presets.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

mkdir -p "$(dirname "$build")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON > "$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target ZELMO_LV2 lv2host > "$work/build.log" 2>&1 \
    || { tail -50 "$work/build.log"; exit 1; }

host="$(find "$build" -type f -name lv2host -perm -u+x | head -n 1)"
bundle="$(find "$build" -type d -name ZELMO.lv2 | head -n 1)"
[ -n "$host" ] && [ -n "$bundle" ] || { echo "compare-calf: lv2host or ZELMO.lv2 not built" >&2; exit 1; }
export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"

# Ten seconds of stereo noise at -6 dBFS.
python3 - "$work/in.wav" "$rate" <<'PY'
import random, struct, sys, wave
path, rate = sys.argv[1], int(sys.argv[2])
random.seed(1)
frames = bytearray()
for _ in range(rate * 10):
    frames += struct.pack('<hh', int(random.uniform(-16000, 16000)), int(random.uniform(-16000, 16000)))
with wave.open(path, 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
PY

zelmo_params=(-p "$zelmo_uri:slam" 40 -p "$zelmo_uri:attitude" 30 -p "$zelmo_uri:sculpt" 25
              -p "$zelmo_uri:outLowCutFreq" 40 -p "$zelmo_uri:outHighCutFreq" 16000
              -p "$zelmo_uri:msDelayForPhase" 1 -p "$zelmo_uri:clipMode" 1 -p "$zelmo_uri:outputGain" 2)

median_of() { # the median ns/frame of one lv2host run
    "$host" -b "$block" -r 7 -w 2 -q "$@" | awk '/^RESULT/ { print $6 }'
}

zelmo=() calf=()
for ((i = 0; i < rounds; ++i)); do
    zelmo+=("$(median_of "${zelmo_params[@]}" -i "$work/in.wav" "$zelmo_uri")")
    calf+=("$(median_of -i "$work/in.wav" "$calf_uri")")
done

python3 - "${zelmo[*]}" "${calf[*]}" "$rate" "$block" <<'PY'
import statistics, sys
z = [float(v) for v in sys.argv[1].split()]
c = [float(v) for v in sys.argv[2].split()]
zm, cm = statistics.median(z), statistics.median(c)
print(f"rate {sys.argv[3]} Hz, block {sys.argv[4]}, stereo")
print(f"ZELMO           {zm:8.2f} ns/frame  (runs: {' '.join(f'{v:.2f}' for v in z)})")
print(f"Calf Saturator  {cm:8.2f} ns/frame  (runs: {' '.join(f'{v:.2f}' for v in c)})")
print(f"ratio ZELMO / Calf = {zm / cm:.3f}")
PY
