# Parsing JUCE's module headers is most of the compile time of each of our
# translation units (three quarters of a test file's), so our larger targets
# compile their sources in batches, one parse of the headers per batch: the
# test tree builds in a fraction of the time. JUCE's own module sources are
# compiled inside the library target too; they set configuration macros
# before including their module header, so each stays a unit of its own.
# Off for a build that must prove every file includes what it uses.
option (ZELMO_UNITY_BUILD "Compile our own sources in batches" ON)

file (GLOB zelmo_juce_module_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.mm")
set_source_files_properties (${zelmo_juce_module_sources} DIRECTORY "${CMAKE_SOURCE_DIR}"
                             PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# zelmo_unity_build (<target>)
function (zelmo_unity_build target)
    if (ZELMO_UNITY_BUILD)
        set_target_properties (${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()
