/*
 * Runs a top-level X window whose events are answered by a thread of its own. Opening sets the
 * window up on the caller's thread and then hands the connection to the event thread; closing
 * joins that thread before touching the connection again. In between, callers read only atomics
 * that the thread refreshes. The window manager check uses a separate, short-lived connection.
 */
#include "XForeignHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <pthread.h>
#include <stdatomic.h>

/* One connection, used only by the event thread once it runs: Xlib needs no
   locking for a connection that a single thread uses. */
static Display* hostDisplay = NULL;
static Window hostWindow = 0;
static pthread_t eventThread;
/* Keeps the event thread looping, and tells zelmoXHostClose() whether there is a thread to join. */
static atomic_int running = 0;
static atomic_int keyCount = 0;
static atomic_int focusOnHost = 0;
static atomic_int screenX = 0, screenY = 0, mapped = 0;

static void updateFocusAndPosition (void)
{
    Window focused = 0, child = 0;
    int revert = 0, x = 0, y = 0;
    XGetInputFocus (hostDisplay, &focused, &revert);
    /* An exact match, so focus on an embedded child counts as not on the host. */
    atomic_store (&focusOnHost, focused == hostWindow);
    /* Translating the window's own 0, 0 to the root gives its true screen position even when a
       window manager has put it inside a frame. */
    if (XTranslateCoordinates (hostDisplay, hostWindow, DefaultRootWindow (hostDisplay), 0, 0, &x, &y, &child))
    {
        atomic_store (&screenX, x);
        atomic_store (&screenY, y);
    }
}

static void* answerEvents (void* unused)
{
    (void) unused;
    struct pollfd fd = { ConnectionNumber (hostDisplay), POLLIN, 0 };

    while (atomic_load (&running))
    {
        /* Empties Xlib's queue before polling, because events already read from the socket would
           not wake poll(). */
        while (XPending (hostDisplay) > 0)
        {
            XEvent event;
            XNextEvent (hostDisplay, &event);
            /* With the click's own time the server ignores this request if the focus has changed
               since. */
            if (event.type == ButtonPress && event.xbutton.window == hostWindow)
                XSetInputFocus (hostDisplay, hostWindow, RevertToParent, event.xbutton.time);
            else if (event.type == KeyPress && event.xkey.window == hostWindow)
                atomic_fetch_add (&keyCount, 1);
        }
        updateFocusAndPosition();
        XFlush (hostDisplay);
        /* Waits 10 ms at most, so a cleared running flag is noticed and the focus and position
           stay fresh without events. */
        poll (&fd, 1, 10);
    }
    return NULL;
}

unsigned long zelmoXHostOpen (int x, int y, int width, int height)
{
    XSizeHints size = { 0 };
    XWMHints hints = { 0 };
    int attempts;

    /* A host that is already open is returned as it is; the new position and size are ignored. */
    if (hostDisplay != NULL)
        return hostWindow;
    hostDisplay = XOpenDisplay (NULL);
    if (hostDisplay == NULL)
        return 0;

    hostWindow = XCreateSimpleWindow (hostDisplay, DefaultRootWindow (hostDisplay), x, y, (unsigned) width, (unsigned) height, 0, 0,
        0x303030);
    XStoreName (hostDisplay, hostWindow, "zelmo test host");
    size.flags = PPosition | USPosition | PSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints (hostDisplay, hostWindow, &size);
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints (hostDisplay, hostWindow, &hints);
    XSelectInput (hostDisplay, hostWindow, ButtonPressMask | KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised (hostDisplay, hostWindow);
    XSync (hostDisplay, False);

    /* A window manager maps the window only after framing it, and one that
       has just started can take a while over its first. */
    for (attempts = 0; attempts < 2000; ++attempts)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (hostDisplay, hostWindow, &attributes) && attributes.map_state == IsViewable)
        {
            atomic_store (&mapped, 1);
            break;
        }
        /* A manager still starting up can miss the request; ask again. */
        if (attempts % 100 == 99)
        {
            XMapRaised (hostDisplay, hostWindow);
            XSync (hostDisplay, False);
        }
        /* Used as a sleep: 2000 passes of 10 ms allow about 20 seconds, with the map request
           repeated about once a second. */
        poll (NULL, 0, 10);
    }
    /* Done before the thread starts, while this thread still owns the connection, so the first
       readers find real values. */
    updateFocusAndPosition();

    /* Set before the thread is created, since the thread ends at once if it finds 0. */
    atomic_store (&running, 1);
    if (pthread_create (&eventThread, NULL, answerEvents, NULL) != 0)
    {
        /* Cleared first so that zelmoXHostClose() does not join a thread that was never created. */
        atomic_store (&running, 0);
        zelmoXHostClose();
        return 0;
    }
    /* A window that never became viewable also gives 0, but its connection and thread stay until
       zelmoXHostClose(). */
    return atomic_load (&mapped) ? hostWindow : 0;
}

void zelmoXHostClose (void)
{
    if (hostDisplay == NULL)
        return;
    if (atomic_exchange (&running, 0))
        pthread_join (eventThread, NULL);
    XDestroyWindow (hostDisplay, hostWindow);
    XCloseDisplay (hostDisplay);
    hostDisplay = NULL;
    hostWindow = 0;
    atomic_store (&mapped, 0);
    atomic_store (&keyCount, 0);
    atomic_store (&focusOnHost, 0);
}

int zelmoXHostScreenPosition (int* x, int* y)
{
    *x = atomic_load (&screenX);
    *y = atomic_load (&screenY);
    return atomic_load (&mapped);
}

int zelmoXHostHasFocus (void)
{
    return atomic_load (&focusOnHost);
}

int zelmoXHostKeyCount (void)
{
    return atomic_load (&keyCount);
}

int zelmoXWindowManagerRuns (void)
{
    Display* display = XOpenDisplay (NULL);
    Atom check, type = 0;
    int format = 0, found = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;

    if (display == NULL)
        return 0;
    /* With True the atom is only looked up, not created; None means no client has ever named it on
       this server, so no such manager has run. */
    check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None
        && XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
               == Success)
        found = count == 1;
    if (data != NULL)
        XFree (data);
    XCloseDisplay (display);
    return found;
}
