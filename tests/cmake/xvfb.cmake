# Window tests: inline value entry and JUCE's real mouse-event order need a
# display, keyboard focus and real X input. scripts/test-stages run them
# under xvfb-run (and again in the AddressSanitizer tree); they are not part
# of the unit run, which has no display.
find_package (X11)

if (NOT X11_FOUND OR NOT X11_Xtst_FOUND)
    message (STATUS "Window tests disabled (no Xlib or XTest development files)")
    return()
endif()

file (GLOB zelmo_window_test_sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/window/*.c")
add_executable (zelmo_window_tests EXCLUDE_FROM_ALL ${zelmo_window_test_sources})
target_link_libraries (zelmo_window_tests PRIVATE zelmo_test_support X11::X11 X11::Xtst)
zelmo_unity_build (zelmo_window_tests)
