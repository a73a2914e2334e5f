# The review gallery (tools/gallery) built against the library and run once,
# so that every control's page keeps compiling and rendering headless.

file (GLOB zelmo_gallery_smoke_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/gallery/*.cpp")
add_executable (zelmo_gallery_smoke ${zelmo_gallery_smoke_sources} "${CMAKE_SOURCE_DIR}/tests/support/MouseEvents.cpp")
target_link_libraries (zelmo_gallery_smoke PRIVATE zelmo_test_core)
zelmo_unity_build (zelmo_gallery_smoke)

add_test (NAME Gallery.RendersEveryPage
          COMMAND zelmo_gallery_smoke "${CMAKE_CURRENT_BINARY_DIR}/gallery-smoke")
# The face page builds a processor, which installs its factory presets into
# the home folder: a home of the build's own.
set_tests_properties (Gallery.RendersEveryPage PROPERTIES LABELS unit FAIL_REGULAR_EXPRESSION "FAILED|Assertion failure"
                      ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/gallery-home;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gallery-home/.config")
