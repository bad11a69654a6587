#ifndef ROVODIZ_KEYCODES_H
#define ROVODIZ_KEYCODES_H

#include <cstdint>

// SDL 1.2 key symbols and modifier bits as the platform delivers them in
// PlatformEvent::key and PlatformEvent::modifiers, and as GameApp passes them
// on to the modes. Only the keys the engine, the game and their tools test for.
namespace Key {
enum : int32_t {
    BACKSPACE = 8,
    TAB = 9,
    RETURN = 13,
    ESCAPE = 27,
    SPACE = 32,
    A = 97,
    DELETE = 127,
    KP_ENTER = 271,
    RIGHT = 275,
    LEFT = 276,
    HOME = 278,
    END = 279,
    F1 = 282,
    F4 = 285,
    F12 = 293
};

// Modifier bits.
enum : int32_t {
    MOD_LALT = 0x100,
    MOD_RALT = 0x200,
    MOD_ALT_ANY = MOD_LALT | MOD_RALT
};
}  // namespace Key

#endif
