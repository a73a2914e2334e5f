// Renders every control of the interface in each of its states into PNG
// sheets, headless:  zelmo_gallery <output folder>

#include "Gallery.h"

// Runs the pages in table order and carries on after a failure, so one run reports on all of them.
// The exit code is 2 for a missing argument, 1 when the folder cannot be made or a page failed,
// and 0 otherwise.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    // Has to exist before any component is created and outlive the pages, since it sets up JUCE's
    // message manager and shuts it down at the end of main.
    juce::ScopedJuceInitialiser_GUI juce;
    gallery::advanceClock (0); // fades run on the gallery's own clock

    // A relative argument is resolved against the working directory, while an absolute path is
    // taken as it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A folder that already exists counts as success, so repeated runs can share it.
    if (!folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // One entry per control; add new controls here.
    const std::pair<const char*, gallery::Page> pages[] = {
        { "typefaces", gallery::typefacesPage },
        { "bar buttons", gallery::barButtonPage },
        { "flash overlay", gallery::overlayPage },
        { "card panels", gallery::cardPanelsPage },
        { "knob look-and-feel", gallery::knobLookPage },
        { "hit-box look-and-feel", gallery::hitboxPage },
        { "call-out look-and-feel", gallery::calloutPage },
        { "artwork", gallery::artworkPage },
        { "face", gallery::facePage },
        { "menu panel", gallery::menuPanelPage },
        { "interactive knob", gallery::interactiveKnobPage },
        { "delay control", gallery::delayControlPage },
        { "LED meter", gallery::ledMeterPage },
        { "editor frame", gallery::framePage },
        { "face check", gallery::faceCheckPage },
        { "state menu", gallery::stateMenuPage },
        { "preset browser", gallery::presetBrowserPage },
        { "preset commands", gallery::presetCommandsPage },
        { "dialogs", gallery::dialogsPage },
    };

    int failures = 0;
    for (const auto& [name, page] : pages)
    {
        const bool ok = page (folder);
        std::printf ("%-24s %s\n", name, ok ? "written" : "FAILED");
        failures += ok ? 0 : 1;
    }

    return failures == 0 ? 0 : 1;
}
