#pragma once

// A VST3 module opened the way a Linux host opens it: the bundle's shared
// library is loaded, entered, asked for its factory, and left and closed in
// the reverse order. No JUCE here: the scan must see only what any host sees.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <filesystem>
#include <string>

class Vst3Module
{
public:
    /** Where a Linux host looks for the library inside a bundle:
        Contents/<machine>-linux/<bundle name without .vst3>.so */
    static std::filesystem::path libraryInBundle (const std::filesystem::path& bundle);

    explicit Vst3Module (const std::filesystem::path& library);
    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    /** Null when the module could not be opened; error() then says why. */
    Steinberg::IPluginFactory* factory() const { return pluginFactory.get(); }
    const std::string& error() const { return failure; }

private:
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
    std::string failure;
};
