# The VST3 bundle as a host's scan sees it, through JUCE's VST3 host classes.
# The scanner compiles the JUCE modules it needs on its own: the plug-in's
# library must not carry hosting code.
if (NOT TARGET ZELMO_VST3)
    return()
endif()

get_target_property (zelmo_vst3_binary_dir ZELMO_VST3 LIBRARY_OUTPUT_DIRECTORY)
string (REGEX REPLACE "/Contents/.*$" "" zelmo_vst3_bundle "${zelmo_vst3_binary_dir}")

juce_add_console_app (zelmo_vst3_tests PRODUCT_NAME "zelmo_vst3_tests")
target_sources (zelmo_vst3_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/Vst3BundleTest.cpp")
target_compile_definitions (zelmo_vst3_tests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    ZELMO_VST3_BUNDLE="${zelmo_vst3_bundle}"
    ZELMO_VERSION="${PROJECT_VERSION}")
target_link_libraries (zelmo_vst3_tests PRIVATE
    juce::juce_audio_processors
    zelmo_flags
    juce::juce_recommended_config_flags
    GTest::gtest)
add_dependencies (zelmo_vst3_tests ZELMO_VST3)
gtest_discover_tests (zelmo_vst3_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS vst3)
