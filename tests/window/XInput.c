/*
 * Injects pointer and key events through one static XTest connection, which must be opened before
 * anything is sent. Each send ends in XSync, so the server has processed it on return, but the
 * receiving client still has to read the event from its own connection.
 */
#include "XInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

static Display* inputDisplay = NULL;

/* Xlib ignores the value returned here; returning at all is what lets the process go on. */
static int ignoreXError (Display* display, XErrorEvent* event)
{
    (void) display;
    (void) event;
    return 0;
}

void zelmoInstallXErrorHandler (void)
{
    XSetErrorHandler (ignoreXError);
}

int zelmoXInputOpen (void)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (inputDisplay != NULL)
        return 1;

    inputDisplay = XOpenDisplay (NULL);
    if (inputDisplay == NULL)
        return 0;

    if (!XTestQueryExtension (inputDisplay, &eventBase, &errorBase, &major, &minor))
    {
        /* Closed and reset so that a non-null inputDisplay always means XTest is available. */
        XCloseDisplay (inputDisplay);
        inputDisplay = NULL;
        return 0;
    }
    return 1;
}

void zelmoXInputClose (void)
{
    if (inputDisplay != NULL)
        XCloseDisplay (inputDisplay);
    inputDisplay = NULL;
}

void zelmoXMoveTo (int screenX, int screenY)
{
    XTestFakeMotionEvent (inputDisplay, -1, screenX, screenY, CurrentTime);
    XSync (inputDisplay, False);
}

void zelmoXButton (int button, int pressed)
{
    XTestFakeButtonEvent (inputDisplay, (unsigned int) button, pressed ? True : False, CurrentTime);
    XSync (inputDisplay, False);
}

static KeyCode keycodeFor (const char* keysymName, int* needsShift)
{
    KeySym symbol = XStringToKeysym (keysymName);
    KeyCode code = 0;

    if (symbol == NoSymbol)
        return 0;

    code = XKeysymToKeycode (inputDisplay, symbol);
    /* Compares with the key's unshifted symbol: where percent shares the key of 5, "percent" needs
       Shift and "5" does not. A failed lookup leaves needsShift untouched, so callers set it
       first. */
    if (code != 0 && needsShift != NULL)
        *needsShift = XkbKeycodeToKeysym (inputDisplay, code, 0, 0) != symbol;
    return code;
}

int zelmoXKey (const char* keysymName, int pressed)
{
    KeyCode code = keycodeFor (keysymName, NULL);
    if (code == 0)
        return 0;

    XTestFakeKeyEvent (inputDisplay, code, pressed ? True : False, CurrentTime);
    XSync (inputDisplay, False);
    return 1;
}

int zelmoXTypeKey (const char* keysymName)
{
    int needsShift = 0;
    KeyCode code = keycodeFor (keysymName, &needsShift);
    KeyCode shift = XKeysymToKeycode (inputDisplay, XStringToKeysym ("Shift_L"));

    if (code == 0)
        return 0;

    /* Shift has to go down before the key and come up after it for the shifted symbol to be typed. */
    if (needsShift)
        XTestFakeKeyEvent (inputDisplay, shift, True, CurrentTime);
    XTestFakeKeyEvent (inputDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent (inputDisplay, code, False, CurrentTime);
    if (needsShift)
        XTestFakeKeyEvent (inputDisplay, shift, False, CurrentTime);
    XSync (inputDisplay, False);
    return 1;
}
