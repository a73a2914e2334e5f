#pragma once

// Real X input for window tests, through the XTest extension on a display
// connection of its own. Kept free of JUCE headers: Xlib's macros clash
// with JUCE's names.
#ifdef __cplusplus
extern "C"
{
#endif

    // Replaces Xlib's default error handler, which ends the process. On a bare
    // Xvfb (no window manager) JUCE sets window properties with atom 0 on its
    // first window; the server's BadAtom reply must not be fatal. Call before
    // JUCE opens the display.
    void zelmoInstallXErrorHandler (void);

    // Opens the input connection; 0 when there is no display or no XTest.
    int zelmoXInputOpen (void);
    void zelmoXInputClose (void);

    void zelmoXMoveTo (int screenX, int screenY);
    void zelmoXButton (int button, int pressed);

    // Presses and releases the key of a keysym name ("Return", "5", "percent"),
    // holding Shift when the symbol needs it.
    int zelmoXTypeKey (const char* keysymName);

    // Holds or releases a key by keysym name ("Alt_L", "Shift_L").
    int zelmoXKey (const char* keysymName, int pressed);

#ifdef __cplusplus
}
#endif
