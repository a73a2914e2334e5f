# A do-nothing LV2 plug-in on the same JUCE wrapper, with ZELMO's buses and
# parameters: bench/compare-calf.sh runs it through the same host, so
# ZELMO's figure can be read against the wrapper's own cost per frame.
set (ZELMO_FLOOR_LV2_URI "https://wexaudio.com/plugins/zelmo-floor")

juce_add_plugin (ZelmoFloor
    PRODUCT_NAME "ZelmoFloor"
    COMPANY_NAME "wexAudio"
    BUNDLE_ID "com.wexaudio.zelmofloor"
    PLUGIN_MANUFACTURER_CODE Wexa
    PLUGIN_CODE Zflr
    FORMATS LV2
    LV2URI "${ZELMO_FLOOR_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    LV2_SHARED_LIBRARY_NAME ZelmoFloor)

# Debian's JUCE drops the LV2URI argument (as for ZELMO itself).
target_compile_definitions (ZelmoFloor PUBLIC JucePlugin_LV2URI="${ZELMO_FLOOR_LV2_URI}")
target_sources (ZelmoFloor PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/FloorProcessor.cpp"
    "${CMAKE_SOURCE_DIR}/engine/ParameterLayout.cpp")
target_include_directories (ZelmoFloor PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries (ZelmoFloor
    PRIVATE
        juce::juce_audio_processors
    PUBLIC
        zelmo_flags
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
