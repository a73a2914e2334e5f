# JUCE's leak detector is compiled in only with JUCE_CHECK_MEMORY_LEAKS (debug
# builds). This program compiles the interface foundation's process-wide caches
# and the JUCE modules they use with the detector on, uses every cache and
# exits; the detector reports any object still alive as a logged assertion.

juce_add_console_app (zelmo_foundation_exit_check PRODUCT_NAME "zelmo_foundation_exit_check")
target_sources (zelmo_foundation_exit_check PRIVATE
    "${CMAKE_SOURCE_DIR}/tests/exitcheck/FoundationExitCheck.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/EmbeddedImages.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/EmbeddedTypefaces.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/FontFactories.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/PhatLookAndFeel.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/ShadowPanelPainter.cpp"
    "${CMAKE_SOURCE_DIR}/ui/foundation/StackBlur.cpp")
target_include_directories (zelmo_foundation_exit_check PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions (zelmo_foundation_exit_check PRIVATE JUCE_CHECK_MEMORY_LEAKS=1 JUCE_LOG_ASSERTIONS=1)
target_link_libraries (zelmo_foundation_exit_check PRIVATE
    ZelmoBinaryData
    zelmo_flags
    juce::juce_gui_basics
    juce::juce_recommended_config_flags)

add_test (NAME FoundationCaches.NoLeaksReportedAtExit COMMAND zelmo_foundation_exit_check)
set_tests_properties (FoundationCaches.NoLeaksReportedAtExit PROPERTIES
    LABELS unit
    PASS_REGULAR_EXPRESSION "JUCE shut down"
    FAIL_REGULAR_EXPRESSION "Leaked objects|Assertion failure")

add_test (NAME FoundationCaches.LeakDetectorIsActive COMMAND zelmo_foundation_exit_check --leak-on-purpose)
set_tests_properties (FoundationCaches.LeakDetectorIsActive PROPERTIES
    LABELS unit
    PASS_REGULAR_EXPRESSION "Assertion failure in .*juce_LeakedObjectDetector")
