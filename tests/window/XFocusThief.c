/*
 * Takes the input focus with a 40 by 40 window on a separate X connection. Both are kept in
 * statics, so repeated calls reuse them until the release function destroys them and resets the
 * statics, after which the next call starts afresh.
 */
#include "XFocusThief.h"

#include <X11/Xlib.h>

static Display* thiefDisplay = NULL;
static Window thiefWindow = 0;

int zelmoXTakeFocusAway (void)
{
    XWindowAttributes attributes;
    int attempts = 0;

    if (thiefDisplay == NULL)
        thiefDisplay = XOpenDisplay (NULL);
    if (thiefDisplay == NULL)
        return 0;

    if (thiefWindow == 0)
    {
        thiefWindow = XCreateSimpleWindow (thiefDisplay, DefaultRootWindow (thiefDisplay), 900, 600, 40, 40, 0, 0, 0);
        XMapRaised (thiefDisplay, thiefWindow);
        XSync (thiefDisplay, False);
    }

    /* Focus can only go to a viewable window; the map is asynchronous. */
    do
    {
        XGetWindowAttributes (thiefDisplay, thiefWindow, &attributes);
        XSync (thiefDisplay, False);
    } while (attributes.map_state != IsViewable && ++attempts < 1000);

    XSetInputFocus (thiefDisplay, thiefWindow, RevertToParent, CurrentTime);
    XSync (thiefDisplay, False);
    /* Reports that the window became viewable within 1000 tries, not that the focus was seen to
       arrive. */
    return attributes.map_state == IsViewable;
}

void zelmoXReleaseFocusThief (void)
{
    if (thiefDisplay == NULL)
        return;

    if (thiefWindow != 0)
        XDestroyWindow (thiefDisplay, thiefWindow);
    XCloseDisplay (thiefDisplay);
    thiefDisplay = NULL;
    thiefWindow = 0;
}
