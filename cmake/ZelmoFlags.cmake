# One place for the JUCE switches that every target of the project shares.
add_library (zelmo_flags INTERFACE)

target_compile_definitions (zelmo_flags INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

if (ZELMO_SANITIZER STREQUAL "address")
    target_compile_options (zelmo_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options (zelmo_flags INTERFACE -fsanitize=address,undefined)
elseif (ZELMO_SANITIZER STREQUAL "thread")
    target_compile_options (zelmo_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options (zelmo_flags INTERFACE -fsanitize=thread)
elseif (ZELMO_SANITIZER STREQUAL "realtime")
    # clang only: reports blocking calls made inside [[clang::nonblocking]] code.
    target_compile_options (zelmo_flags INTERFACE -fsanitize=realtime -fno-omit-frame-pointer)
    target_link_options (zelmo_flags INTERFACE -fsanitize=realtime)
elseif (NOT ZELMO_SANITIZER STREQUAL "")
    message (FATAL_ERROR "Unknown ZELMO_SANITIZER: ${ZELMO_SANITIZER}")
endif()

if (NOT ZELMO_SANITIZER STREQUAL "")
    # Instrumented JUCE modules compile many times slower at -O2 with full
    # debug information; -O1 with line tables keeps the reports readable and
    # the sanitizer trees short enough for CI. These come after the build
    # type's flags, so they win.
    target_compile_options (zelmo_flags INTERFACE -O1 -g1)
endif()

if (CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # JUCE 7.0.5's templates only compile under recent clang when their
    # bodies are parsed at instantiation.
    target_compile_options (zelmo_flags INTERFACE -fdelayed-template-parsing -Wno-deprecated-declarations)
endif()
