/*
 * Asks the X server for each lock's named indicator; without an X11 display it returns false and
 * leaves the caller's states as they were.
 */
#include "LockIndicators.h"

#include <QGuiApplication>

#ifdef MENDORA_HAVE_X11
#include <X11/XKBlib.h>
#endif

bool QueryLockStates(SLockStates& states)
{
#ifdef MENDORA_HAVE_X11
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const auto named = [display](const char* name) {
        Bool on = False;
        // True means look up only: a name the server does not know gives None and counts as off.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    states.caps = named("Caps Lock");
    states.num = named("Num Lock");
    states.scroll = named("Scroll Lock");
    return true;
#else
    (void)states;
    return false;
#endif
}
