#pragma once
// The keyboard's lock states for the status bar. Only X11 tells them; on other
// platforms Query reports that it cannot.

struct SLockStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// False when the platform gives no lock states.
bool QueryLockStates(SLockStates& states);
