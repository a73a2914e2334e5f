#pragma once

// Another client's window that takes the X input focus from the test
// window, as a host's own window does while a plug-in's editor is on screen.
// Kept free of JUCE headers: Xlib's macros clash with JUCE's names.
#ifdef __cplusplus
extern "C"
{
#endif

    // Maps a small window of a connection of its own and gives it the input
    // focus; 0 when there is no display.
    int zelmoXTakeFocusAway (void);

    // Unmaps and destroys that window and closes its connection.
    void zelmoXReleaseFocusThief (void);

#ifdef __cplusplus
}
#endif
