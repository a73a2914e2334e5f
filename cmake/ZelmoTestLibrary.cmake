# The tests' own build of the shared code: the same sources, JUCE modules and
# plug-in definitions as ZELMO, with JUCE's assertions logged so that the test
# runner can turn each into a failure. ZELMO itself, which every plug-in
# format links, keeps the product's settings: a bundle built beside the tests
# must not write to stderr from the audio thread.
#
# Defined in the top-level directory so that the per-file properties set
# there (unity-build exclusions, the fused-multiply sources) apply here too.

get_target_property (zelmo_shared_sources ZELMO SOURCES)
get_target_property (zelmo_shared_links ZELMO LINK_LIBRARIES)
get_target_property (zelmo_shared_interface_links ZELMO INTERFACE_LINK_LIBRARIES)

add_library (zelmo_test_shared STATIC ${zelmo_shared_sources})
target_include_directories (zelmo_test_shared PUBLIC $<TARGET_PROPERTY:ZELMO,INCLUDE_DIRECTORIES>)
target_compile_definitions (zelmo_test_shared
    PRIVATE $<TARGET_GENEX_EVAL:ZELMO,$<TARGET_PROPERTY:ZELMO,COMPILE_DEFINITIONS>>
    PUBLIC JUCE_LOG_ASSERTIONS=1)
target_link_libraries (zelmo_test_shared PRIVATE ${zelmo_shared_links} INTERFACE ${zelmo_shared_interface_links})
zelmo_unity_build (zelmo_test_shared)

# What zelmo_core is to the product library, for the test executables.
add_library (zelmo_test_core INTERFACE)
target_link_libraries (zelmo_test_core INTERFACE zelmo_test_shared)
target_compile_definitions (zelmo_test_core INTERFACE $<TARGET_GENEX_EVAL:ZELMO,$<TARGET_PROPERTY:ZELMO,COMPILE_DEFINITIONS>>)
