# Sourced by the stages that run the window tests: builds them in the main
# test tree, which already holds the target; a tree of its own would compile
# JUCE once more for nothing. Sets $build; needs $root and $jobs.

build="${ZELMO_TEST_BUILD:-$root/build/test}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON -DZELMO_ONLY_LV2_FORMAT=ON
fi
cmake --build "$build" -j "$jobs" --target zelmo_window_tests > "$build/window-tests-build.log" 2>&1 \
    || { cat "$build/window-tests-build.log"; exit 1; }
