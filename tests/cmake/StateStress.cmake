# Concurrency stress of slots and state. Part of the ordinary test run; the
# ThreadSanitizer stage builds only this target in build/tsan.
add_executable (zelmo_state_stress
    "${CMAKE_CURRENT_SOURCE_DIR}/stress/StateStressTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp")
target_link_libraries (zelmo_state_stress PRIVATE zelmo_test_support)
gtest_discover_tests (zelmo_state_stress DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS stress)
