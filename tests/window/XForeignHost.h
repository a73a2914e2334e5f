#pragma once

// A plug-in host's top-level window, made by another X client, that a plug-in
// editor can be embedded in as LV2 and VST3 hosts embed it. It behaves as a
// toolkit's window does: a click on its own area takes the input focus, and
// the keys that reach it are counted. Under a window manager the manager
// frames it and gives it the focus on clicks anywhere inside, an embedded
// child included. Kept free of JUCE headers: Xlib's macros clash with JUCE's
// names.
#ifdef __cplusplus
extern "C"
{
#endif

    // Maps the window at a screen position and starts the thread that answers
    // its events; returns its X window id, 0 when there is no display.
    unsigned long zelmoXHostOpen (int x, int y, int width, int height);
    void zelmoXHostClose (void);

    // The window's top-left corner on the screen, once it is mapped.
    int zelmoXHostScreenPosition (int* x, int* y);

    // True while the X input focus is on the host's window itself, not on a
    // window embedded in it.
    int zelmoXHostHasFocus (void);

    // Key presses delivered to the host's own window so far.
    int zelmoXHostKeyCount (void);

    // True when a window manager that follows the EWMH runs on the display.
    int zelmoXWindowManagerRuns (void);

#ifdef __cplusplus
}
#endif
