# The offline LV2 host lives beside the project checkout (shared tools).
find_file (ZELMO_LV2HOST_SOURCE lv2host.c
    PATHS "${CMAKE_SOURCE_DIR}/../shared/tools" "${CMAKE_SOURCE_DIR}/../../shared/tools"
    NO_DEFAULT_PATH
    DOC "Offline LV2 host source")

find_package (PkgConfig)
if (PkgConfig_FOUND)
    pkg_check_modules (LILV IMPORTED_TARGET lilv-0)
    pkg_check_modules (SNDFILE IMPORTED_TARGET sndfile)
endif()

if (NOT ZELMO_LV2HOST_SOURCE OR NOT LILV_FOUND OR NOT SNDFILE_FOUND)
    message (STATUS "LV2 host checks disabled (no lv2host.c, lilv or sndfile)")
    return()
endif()

add_executable (lv2host "${ZELMO_LV2HOST_SOURCE}")
set_target_properties (lv2host PROPERTIES C_STANDARD 99)
target_compile_options (lv2host PRIVATE -O2 -w)
target_link_libraries (lv2host PRIVATE PkgConfig::LILV PkgConfig::SNDFILE m)

get_target_property (zelmo_artefacts ZELMO_LV2 LIBRARY_OUTPUT_DIRECTORY)
set (ZELMO_LV2_BUNDLE "${zelmo_artefacts}")

file (GLOB zelmo_lv2_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
add_executable (zelmo_lv2_tests ${zelmo_lv2_test_sources} support/TestMain.cpp)
target_link_libraries (zelmo_lv2_tests PRIVATE zelmo_test_support PkgConfig::LILV)
target_compile_definitions (zelmo_lv2_tests PRIVATE
    ZELMO_LV2_BUNDLE="${ZELMO_LV2_BUNDLE}"
    ZELMO_LV2_URI="${ZELMO_LV2_URI}"
    ZELMO_VERSION="${PROJECT_VERSION}"
    ZELMO_LV2HOST="$<TARGET_FILE:lv2host>")
add_dependencies (zelmo_lv2_tests ZELMO_LV2 lv2host)
gtest_discover_tests (zelmo_lv2_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS lv2)

find_program (LV2_VALIDATE lv2_validate)
find_program (SORDI sordi)
if (LV2_VALIDATE AND SORDI)
    add_test (NAME lv2_validate_ttl
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/validate_ttl.sh" "${ZELMO_LV2_BUNDLE}")
    set_tests_properties (lv2_validate_ttl PROPERTIES LABELS lv2)
endif()
