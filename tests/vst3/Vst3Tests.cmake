# The VST3 bundle as a host's scan sees it. The scanner is plain C++ on the
# SDK's interface headers and dlopen: no JUCE module is compiled for it, so
# it costs seconds of build time, not minutes.
if (NOT TARGET ZELMO_VST3)
    return()
endif()

get_target_property (zelmo_vst3_binary_dir ZELMO_VST3 LIBRARY_OUTPUT_DIRECTORY)
string (REGEX REPLACE "/Contents/.*$" "" zelmo_vst3_bundle "${zelmo_vst3_binary_dir}")

# The interface headers of the SDK that JUCE ships.
set (zelmo_vst3_sdk "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")

add_executable (zelmo_vst3_tests
    "${CMAKE_CURRENT_LIST_DIR}/Vst3BundleTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/Vst3Module.cpp")
target_include_directories (zelmo_vst3_tests PRIVATE "${CMAKE_SOURCE_DIR}")
target_include_directories (zelmo_vst3_tests SYSTEM PRIVATE "${zelmo_vst3_sdk}")
target_compile_definitions (zelmo_vst3_tests PRIVATE
    ZELMO_VST3_BUNDLE="${zelmo_vst3_bundle}"
    ZELMO_VERSION="${PROJECT_VERSION}")
target_compile_options (zelmo_vst3_tests PRIVATE -Wall -Wextra)
# zelmo_flags only for the tree's sanitizer, which then checks the scanner too.
target_link_libraries (zelmo_vst3_tests PRIVATE zelmo_flags GTest::gtest ${CMAKE_DL_LIBS})
add_dependencies (zelmo_vst3_tests ZELMO_VST3)
gtest_discover_tests (zelmo_vst3_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS vst3)
