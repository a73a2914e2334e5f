# Proof that block processing neither allocates nor locks. The check replaces
# malloc, operator new and the mutex functions for the whole executable, so
# it lives apart from zelmo_tests. Built with ZELMO_SANITIZER=realtime (clang)
# the same test runs under RealtimeSanitizer instead of the interposer.
add_executable (zelmo_realtime_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/realtime/RealtimeTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/realtime/CharacterRealtimeTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/realtime/RealtimeGuard.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_link_libraries (zelmo_realtime_tests PRIVATE zelmo_test_support ${CMAKE_DL_LIBS})
if (ZELMO_SANITIZER STREQUAL "realtime")
    target_compile_definitions (zelmo_realtime_tests PRIVATE ZELMO_REALTIME_SANITIZER=1)
endif()
gtest_discover_tests (zelmo_realtime_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS realtime)
