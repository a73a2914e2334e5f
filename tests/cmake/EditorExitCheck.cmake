# An editor opened and closed as a Linux plug-in host does it, then JUCE shut
# down on the host's thread: no assertion may be logged on the way out.

add_executable (zelmo_editor_exit_check "${CMAKE_SOURCE_DIR}/tests/exitcheck/EditorExitCheck.cpp")
target_link_libraries (zelmo_editor_exit_check PRIVATE zelmo_test_core)

add_test (NAME EditorExit.NoAssertionWhenJuceShutsDownOnTheHostThread COMMAND zelmo_editor_exit_check)
# The processor installs its factory presets into the home folder: a home of the build's own.
set_tests_properties (EditorExit.NoAssertionWhenJuceShutsDownOnTheHostThread PROPERTIES
    LABELS unit
    PASS_REGULAR_EXPRESSION "JUCE shut down"
    FAIL_REGULAR_EXPRESSION "Assertion failure"
    ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/editor-exit-home;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/editor-exit-home/.config")
