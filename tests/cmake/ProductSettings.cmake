# The plug-in's own code and every format built from it keep the product's
# settings, whatever the test executables compile with: JUCE's assertion
# logging must not reach them.
set (zelmo_product_binaries "$<TARGET_FILE:ZELMO>")
if (TARGET ZELMO_LV2)
    list (APPEND zelmo_product_binaries "$<TARGET_FILE:ZELMO_LV2>")
endif()
add_test (NAME ProductBuild.LogsNoAssertions
    COMMAND bash "${CMAKE_SOURCE_DIR}/tests/exitcheck/product_logs_no_assertions.sh"
            "$<TARGET_FILE:zelmo_test_shared>" ${zelmo_product_binaries})
set_tests_properties (ProductBuild.LogsNoAssertions PROPERTIES LABELS unit)
