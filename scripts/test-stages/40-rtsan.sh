#!/usr/bin/env bash
# Block processing under RealtimeSanitizer: clang 22 builds the real-time
# test with -fsanitize=realtime, and processBlock is reached through a
# [[clang::nonblocking]] function, so any allocation, lock or blocking
# system call inside it stops the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/rtsan"
jobs="${ZELMO_JOBS:-$(nproc)}"

if ! command -v clang++-22 > /dev/null; then
    echo "rtsan: clang++-22 missing (scripts/setup-clang.sh installs it)"
    exit 1
fi

export CCACHE_BASEDIR="$root"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DZELMO_SANITIZER=realtime -DZELMO_BUILD_TESTS=ON > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zelmo_realtime_tests

# halt_on_error is the default: the first violation ends the process with a report.
RTSAN_OPTIONS="halt_on_error=true:print_stats_on_exit=false" "$build/tests/zelmo_realtime_tests"
