#ifndef ROVODIZ_SDL_MESSAGEBOX_H
#define ROVODIZ_SDL_MESSAGEBOX_H

#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstdint>
#include <functional>

// Where the parts of a notice window go: the text's lines, the window's size
// and the OK button. Made by layoutMessageBox, which knows nothing of fonts
// or displays, so that the wrapping can be checked without either.
struct MessageBoxLayout {
    TVK::List<TVK::String> lines;
    int32_t width = 0;
    int32_t height = 0;
    int32_t buttonX = 0;
    int32_t buttonY = 0;
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
};

// Pixels around the text and the button, and the button's size.
const int32_t MESSAGEBOX_MARGIN = 16;
const int32_t MESSAGEBOX_BUTTON_WIDTH = 88;
const int32_t MESSAGEBOX_BUTTON_HEIGHT = 28;

// The width of a piece of text in pixels.
using MeasureText = std::function<int32_t(const TVK::String&)>;

// Wraps text at spaces into lines no wider than textWidth, starting a new
// line at each '\n'; a word wider than textWidth alone is broken between
// characters. The window holds the widest line (and the button) with
// MESSAGEBOX_MARGIN all round, one lineHeight per line, then the button
// centred below.
MessageBoxLayout layoutMessageBox(const TVK::String& text, const MeasureText& measure, int32_t textWidth,
                                  int32_t lineHeight);

// Shows the text in a window of its own captioned caption, with an OK button,
// and waits until the player dismisses it. Needs SDL video not yet started
// and an X display, or a driver other than dummy named in SDL_VIDEODRIVER:
// returns false at once, having shown nothing, under the dummy driver,
// without a display, or without the font. Leaves SDL video and SDL_ttf as it
// found them.
bool runSDLMessageBox(const TVK::String& caption, const TVK::String& text);

#endif
