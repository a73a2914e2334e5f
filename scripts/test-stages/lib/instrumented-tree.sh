# Sourced by the stages that need AddressSanitizer: the window tests and the
# state fuzzer share one clang tree, so JUCE's modules are instrumented and
# compiled once for both. Everything carries AddressSanitizer, UBSan and
# libFuzzer's coverage hooks; only the fuzz target links libFuzzer's main.
# Sets $instrumented_build; needs $root and $jobs.

instrumented_build="$root/build/asan"

if ! command -v clang++-22 > /dev/null || ! command -v clang-22 > /dev/null; then
    echo "clang-22 is missing (scripts/setup-clang.sh installs it)"
    exit 1
fi

export CCACHE_BASEDIR="$root" CCACHE_DIR="${CCACHE_DIR:-${SUDO_HOME:-/root}/.cache/ccache}"
mkdir -p "$instrumented_build"
cmake -S "$root" -B "$instrumented_build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
    -DZELMO_SANITIZER=address -DZELMO_BUILD_TESTS=ON -DZELMO_BUILD_FUZZ=ON \
    > "$instrumented_build/configure.log" 2>&1 || { cat "$instrumented_build/configure.log"; exit 1; }

# Builds the given targets in the shared tree.
build_instrumented()
{
    cmake --build "$instrumented_build" -j "$jobs" --target "$@"
}
