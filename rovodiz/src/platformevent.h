#ifndef ROVODIZ_PLATFORMEVENT_H
#define ROVODIZ_PLATFORMEVENT_H

#include <cstdint>

class GameApp;

// A window event in the platform's neutral form. The SDL platform fills one
// from each SDL event and the test platform scripts them; both hand them to
// dispatchPlatformEvent, which turns them into GameApp's input calls.
struct PlatformEvent {
    // SDL 1.2's event type numbers.
    enum Type {
        NONE = 0,
        ACTIVE = 1,
        KEY_DOWN = 2,
        KEY_UP = 3,
        MOUSE_MOTION = 4,
        BUTTON_DOWN = 5,
        BUTTON_UP = 6,
        QUIT = 12,
        VIDEO_RESIZE = 16
    };
    // Bits of state and appState.
    enum { APP_MOUSE_FOCUS = 1, APP_INPUT_FOCUS = 2, APP_ACTIVE = 4 };

    PlatformEvent()
        : type(NONE), key(0), modifiers(0), unicode(0), button(0), x(0), y(0), gain(false), state(0),
          appState(0)
    {
    }

    int32_t type;
    int32_t key;            // key events: SDL 1.2 key symbol
    int32_t modifiers;      // key events: SDL 1.2 modifier bits
    int32_t unicode;        // key down: the character, 0 for none
    int32_t button;         // button events: SDL button number, 1 left .. 5 wheel down
    int32_t x;              // motion and button events: the pointer in logical
    int32_t y;              // pixels, as the platform refreshed it
    bool gain;              // ACTIVE: gained (true) or lost the focus named by state
    int32_t state;          // ACTIVE: which focus changed
    int32_t appState;       // ACTIVE: the application's focus bits after the event
};

// What the translation remembers between events; one per platform.
struct PlatformInputState {
    PlatformInputState() : active(true), mouseX(0), mouseY(0) {}

    bool active;            // input focus and not minimised at the last ACTIVE
    int32_t mouseX;         // the last pointer position handed on
    int32_t mouseY;
};

// The engine's button bit for an SDL button number (0 -> 0, 1 left -> 1,
// 2 middle -> 2, 3 right -> 4, 4 wheel up -> 8, 5 wheel down -> 16); -1 for
// numbers outside 0..5, whose events are ignored.
int32_t buttonBitFromNumber(int32_t number);

// Turns one event into GameApp's input calls: Alt+F4 and QUIT ask to quit; a
// key press that nobody took and that carries a character is offered as that
// character; motion and buttons store the pointer position first; a change of
// activation pauses or resumes audio before the application hears of it.
void dispatchPlatformEvent(GameApp& app, const PlatformEvent& event, PlatformInputState& state);

#endif
