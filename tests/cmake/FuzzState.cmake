# libFuzzer target for the host state reader. Only with clang (libFuzzer is
# part of its runtime) and only when asked for: the fuzz stage configures its
# own tree with the whole build instrumented (-fsanitize=fuzzer-no-link,address).
option (ZELMO_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if (ZELMO_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable (zelmo_fuzz_state "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzStateInformation.cpp")
    target_link_libraries (zelmo_fuzz_state PRIVATE zelmo_test_core)
    target_link_options (zelmo_fuzz_state PRIVATE -fsanitize=fuzzer)
endif()

# The unit tests check that the committed seeds are what their names say.
target_compile_definitions (zelmo_tests PRIVATE ZELMO_STATE_SEED_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/state")
