#!/usr/bin/env bash
# Cost per stereo frame of ZELMO's LV2 bundle against Calf Saturator (a
# 2x-oversampled saturator from Debian's calf-plugins), both run through the
# offline lilv host on the same input in the same run, at each rate; prints
# both and the ratio. ZELMO runs with every stage engaged. A do-nothing
# plug-in on the same JUCE wrapper (bench/floor) runs through the same host,
# so the wrapper's and host's own cost per frame, and ZELMO's cost above
# it, are visible. The host cannot automate parameters, so in the same
# rounds the in-process benchmark (zelmo_bench) also measures ZELMO's whole
# chain at rest and with every ramp kept moving (ProcessBlock/rest and
# ProcessBlock/automation), against the same Calf figures; those exclude the
# host's own per-block work, which the LV2 figure at rest includes.
#   bench/compare-calf.sh [build-dir]     (default build/bench-lv2)
#   ZELMO_BENCH_BLOCK=512 ZELMO_BENCH_RATES="48000 96000" ZELMO_BENCH_ROUNDS=3
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench-lv2}"
block="${ZELMO_BENCH_BLOCK:-512}"
rates="${ZELMO_BENCH_RATES:-${ZELMO_BENCH_RATE:-48000 96000}}"
rounds="${ZELMO_BENCH_ROUNDS:-3}"
jobs="${ZELMO_JOBS:-$(nproc)}"
zelmo_uri="https://wexaudio.com/plugins/zelmo"
calf_uri="http://calf.sourceforge.net/plugins/Saturator"
floor_uri="https://wexaudio.com/plugins/zelmo-floor"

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
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON -DZELMO_BUILD_BENCH=ON > "$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target ZELMO_LV2 ZelmoFloor_LV2 lv2host zelmo_bench > "$work/build.log" 2>&1 \
    || { tail -50 "$work/build.log"; exit 1; }

host="$(find "$build" -type f -name lv2host -perm -u+x | head -n 1)"
bundle="$(find "$build" -type d -name ZELMO.lv2 | head -n 1)"
floor_bundle="$(find "$build" -type d -name ZelmoFloor.lv2 | head -n 1)"
bench="$(find "$build" -type f -name zelmo_bench -perm -u+x | head -n 1)"
[ -n "$host" ] && [ -n "$bundle" ] && [ -n "$floor_bundle" ] && [ -n "$bench" ] \
    || { echo "compare-calf: lv2host, ZELMO.lv2, ZelmoFloor.lv2 or zelmo_bench not built" >&2; exit 1; }
export LV2_PATH="$(dirname "$bundle"):$(dirname "$floor_bundle"):/usr/lib/lv2"

make_input() { # ten seconds of stereo noise at -6 dBFS at a rate
python3 - "$1" "$2" <<'PY'
import random, struct, sys, wave
path, rate = sys.argv[1], int(sys.argv[2])
random.seed(1)
frames = bytearray()
for _ in range(rate * 10):
    frames += struct.pack('<hh', int(random.uniform(-16000, 16000)), int(random.uniform(-16000, 16000)))
with wave.open(path, 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
PY
}

zelmo_params=(-p "$zelmo_uri:slam" 40 -p "$zelmo_uri:attitude" 30 -p "$zelmo_uri:sculpt" 25
              -p "$zelmo_uri:outLowCutFreq" 40 -p "$zelmo_uri:outHighCutFreq" 16000
              -p "$zelmo_uri:msDelayForPhase" 1 -p "$zelmo_uri:clipMode" 1 -p "$zelmo_uri:outputGain" 2)

median_of() { # the median ns/frame of one lv2host run
    "$host" -b "$block" -r 7 -w 2 -q "$@" | awk '/^RESULT/ { print $6 }'
}

in_process() { # the median ns/frame of one in-process scenario (rest or automation) at a rate
    "$bench" --benchmark_filter="^ProcessBlock/$1/$2/$block/" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null \
        | python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(b["ns_per_frame"])'
}

for rate in $rates; do
    make_input "$work/in.wav" "$rate"
    zelmo=() floor=() calf=() rest=() automation=()
    for ((i = 0; i < rounds; ++i)); do
        zelmo+=("$(median_of "${zelmo_params[@]}" -i "$work/in.wav" "$zelmo_uri")")
        floor+=("$(median_of -i "$work/in.wav" "$floor_uri")")
        calf+=("$(median_of -i "$work/in.wav" "$calf_uri")")
        rest+=("$(in_process rest "$rate")")
        automation+=("$(in_process automation "$rate")")
    done

    python3 - "${zelmo[*]}" "${calf[*]}" "$rate" "$block" "${rest[*]}" "${automation[*]}" "${floor[*]}" <<'PY'
import statistics, sys
def values(arg):
    return [float(v) for v in arg.split()]
def runs(v):
    return ' '.join(f'{x:.2f}' for x in v)
z, c, f = values(sys.argv[1]), values(sys.argv[2]), values(sys.argv[7])
zm, cm, fm = statistics.median(z), statistics.median(c), statistics.median(f)
print(f"rate {sys.argv[3]} Hz, block {sys.argv[4]}, stereo")
print(f"ZELMO           {zm:8.2f} ns/frame  (runs: {runs(z)})")
print(f"wrapper floor   {fm:8.2f} ns/frame  (runs: {runs(f)})  ZELMO above it: {zm - fm:.2f}")
print(f"Calf Saturator  {cm:8.2f} ns/frame  (runs: {runs(c)})")
print(f"ratio ZELMO / Calf = {zm / cm:.3f}")
for label, arg in (("at rest", sys.argv[5]), ("automated", sys.argv[6])):
    v = values(arg)
    if not v:
        print(f"in-process {label}: no benchmark for this rate and block")
        continue
    m = statistics.median(v)
    print(f"ZELMO in-process {label:9} {m:8.2f} ns/frame  (runs: {runs(v)})  ratio to Calf = {m / cm:.3f}")
PY
done
