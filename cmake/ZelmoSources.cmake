# The plug-in: JUCE's shared-code target "ZELMO" is the static library that
# holds the system's code and the JUCE modules; the format targets and the
# test executables link it.

set (ZELMO_LV2_URI "https://wexaudio.com/plugins/zelmo")

set (zelmo_formats LV2 VST3 Standalone)
if (APPLE)
    list (APPEND zelmo_formats AU)
endif()

juce_add_plugin (ZELMO
    PRODUCT_NAME "ZELMO"
    VERSION "${PROJECT_VERSION}"
    COMPANY_NAME "wexAudio"
    COMPANY_WEBSITE "https://wexaudio.com"
    BUNDLE_ID "com.wexaudio.zelmo"
    PLUGIN_MANUFACTURER_CODE Wexa
    PLUGIN_CODE Zlmo
    DESCRIPTION "Saturation and clipping"
    FORMATS ${zelmo_formats}
    AU_MAIN_TYPE kAudioUnitType_Effect
    AU_EXPORT_PREFIX ZELMOAU
    LV2URI "${ZELMO_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx Distortion)

# Debian's JUCE drops the LV2URI argument; without this the bundle gets a
# relative URI that hosts cannot instantiate.
target_compile_definitions (ZELMO PUBLIC JucePlugin_LV2URI="${ZELMO_LV2_URI}")

# JUCE's LV2 helper writes the bundle's description after every link of the
# LV2 target; this step, added after it, mends what JUCE 7.0.5 writes wrongly
# there (the labelled points of choices, the plug-in's class), so the bundle
# in the build tree and every copy of it are right.
if (TARGET ZELMO_LV2)
    add_executable (zelmo_mend_lv2_description "${CMAKE_SOURCE_DIR}/tools/lv2/MendLv2Description.cpp")
    add_dependencies (ZELMO_LV2 zelmo_mend_lv2_description)
    add_custom_command (TARGET ZELMO_LV2 POST_BUILD
        COMMAND zelmo_mend_lv2_description "$<TARGET_FILE_DIR:ZELMO_LV2>" "${ZELMO_LV2_URI}" "lv2:DistortionPlugin"
        VERBATIM)
endif()

file (GLOB_RECURSE zelmo_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/state/*.cpp"
    "${CMAKE_SOURCE_DIR}/ui/*.cpp"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp")
file (GLOB_RECURSE zelmo_headers CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.h"
    "${CMAKE_SOURCE_DIR}/state/*.h"
    "${CMAKE_SOURCE_DIR}/ui/*.h"
    "${CMAKE_SOURCE_DIR}/editor/*.h")
target_sources (ZELMO PRIVATE ${zelmo_sources} ${zelmo_headers})
target_include_directories (ZELMO PUBLIC "${CMAKE_SOURCE_DIR}")

# The files whose hot loops have a wider build (engine/InstructionSet.h) let
# that build fuse multiplies into adds. The baseline build has no fused
# instruction to use, so its arithmetic stays as written.
set_source_files_properties (
    "${CMAKE_SOURCE_DIR}/engine/SignalChain.cpp"
    "${CMAKE_SOURCE_DIR}/engine/StereoEndStages.cpp"
    "${CMAKE_SOURCE_DIR}/engine/character/SlamStage.cpp"
    "${CMAKE_SOURCE_DIR}/engine/character/AttitudeStage.cpp"
    "${CMAKE_SOURCE_DIR}/engine/character/SculptStage.cpp"
    PROPERTIES COMPILE_OPTIONS -ffp-contract=fast)

# Embedded data: typefaces (fetched by scripts/fetch-fonts.sh), artwork and
# factory presets. Resource names follow the file names (MontserratBold_ttf).
set (zelmo_font_files
    "${CMAKE_SOURCE_DIR}/resources/fonts/MontserratBold.ttf"
    "${CMAKE_SOURCE_DIR}/resources/fonts/MontserratMedium.ttf"
    "${CMAKE_SOURCE_DIR}/resources/fonts/MontserratLight.ttf"
    "${CMAKE_SOURCE_DIR}/resources/fonts/JostBlack.ttf")
foreach (font IN LISTS zelmo_font_files)
    if (NOT EXISTS "${font}")
        message (FATAL_ERROR "${font} is missing: run scripts/setup.sh (or scripts/fetch-fonts.sh) first")
    endif()
endforeach()
file (GLOB_RECURSE zelmo_resource_files CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/resources/images/*.png"
    "${CMAKE_SOURCE_DIR}/resources/presets/*.wex")
juce_add_binary_data (ZelmoBinaryData
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${zelmo_font_files} ${zelmo_resource_files})
# JUCE's binary-data step depends only on its list of file names, which each
# configure rewrites: a configure after any change of an embedded file is what
# embeds the new content.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zelmo_font_files} ${zelmo_resource_files})

# Modules are linked privately: their sources then compile once, into this
# library, and not again into every executable that links it.
target_link_libraries (ZELMO
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        ZelmoBinaryData
        zelmo_flags
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
zelmo_unity_build (ZELMO)

# What a test, benchmark or tool needs to use the library: its include
# directories and compile definitions (those of the modules included), the
# way JUCE's own format targets see the shared code.
add_library (zelmo_core INTERFACE)
target_link_libraries (zelmo_core INTERFACE ZELMO)
target_include_directories (zelmo_core INTERFACE $<TARGET_PROPERTY:ZELMO,INCLUDE_DIRECTORIES>)
target_compile_definitions (zelmo_core INTERFACE $<TARGET_GENEX_EVAL:ZELMO,$<TARGET_PROPERTY:ZELMO,COMPILE_DEFINITIONS>>)

# The test build needs only the LV2 bundle (the real-host checks load it).
option (ZELMO_ONLY_LV2_FORMAT "Leave the VST3 and Standalone formats out of the default build" OFF)
if (ZELMO_ONLY_LV2_FORMAT)
    foreach (format_target ZELMO_VST3 ZELMO_Standalone)
        if (TARGET ${format_target})
            set_target_properties (${format_target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        endif()
    endforeach()
endif()
