#ifndef DRAVONIK_DVHELPERS_H
#define DRAVONIK_DVHELPERS_H

#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class CustomButton;
class DravonikPlayer;
class Font;
class GameMode;
class Sprite;
template <class T>
class PlayerManagerImpl;

// The game's process-wide state besides the application object: the current
// profile (borrowed from the player manager; null while none is chosen) and
// the state of the case in progress that every play screen shares. Main
// thread only.
extern DravonikPlayer* g_pCurrentPlayer;
// The current profile where one must be chosen (asserts otherwise), and its
// first-time tips: whether tip n was shown, and marking it shown.
DravonikPlayer* currentPlayer();
bool tipShown(int tip);
void markTip(int tip);
// The profiles' store, owned by the main menu; null while there is none.
extern PlayerManagerImpl<DravonikPlayer>* g_pPlayerManager;
// Seconds left on the case clock; ClockManager is the one place that counts
// it down.
extern float g_fCaseClock;
extern int32_t g_nScore;
extern int32_t g_nHints;
// Set when the player leaves a case from a scene or puzzle: every play mode
// that becomes top while it is set leaves in turn.
extern bool g_bQuitCase;
// 1 to 16.
extern int32_t g_nCurrentCase;
// Hat-bearing scene launches still ahead in the case.
extern int32_t g_nCountedScenes;
extern bool g_bHatPlaced;
extern bool g_bHatFound;

// The tip number of a puzzle's first-time tip (string key "TIP_%d") by its
// place in puzzleIds, or -1 when the id has none. Case-sensitive.
int puzzleTipNumber(const char* id);

// A blank sprite that covers the play area from (179, 5) to (793, 594) at
// depth -1000, added to mode with the given opacity: the backdrop that
// puzzles and speech pop-ups put behind themselves.
TVK::SmartPtr<Sprite> createPlayAreaOverlay(GameMode* mode, float opacity);

// True when the current profile has found the hat of every case.
bool allHatsFound();

// The puzzle-skip button: four composed state pictures with the current
// profile's skip gauge and skips left. With no skip left every state shows
// the disabled look. Built at (0, 0); the caller places and adds it.
TVK::SmartPtr<CustomButton> createSkipButton(int commandId);

// The font sizes are tried downward from startSize and never below this, so
// a text that fits at no size gets a font of this size rather than a
// request for a size the font library refuses.
enum { MIN_FIT_FONT_SIZE = 6 };

// The largest TrueType font of fontFile (at most startSize points) in which
// the text is no wider than maxWidth. Shadow off. A missing font file throws
// the resource exception.
TVK::SmartPtr<Font> fitFontToWidth(const char* text, int maxWidth, int startSize, const char* fontFile);
// The same, by the height of the text wrapped to the box's width.
TVK::SmartPtr<Font> fitFontToRect(const char* text, const Rect& box, int startSize, const char* fontFile);
// As fitFontToRect, and no wrapped line may be wider than the box either (a
// single long word shrinks the font). When wrapped is not null it receives
// the wrapped lines joined with "\n".
TVK::SmartPtr<Font> makeTextSprite(const char* text, const Rect& box, int startSize, const char* fontFile,
                                   TVK::String* wrapped);

// The strings in order with separator between each two; "" for none.
TVK::String joinStrings(const TVK::List<TVK::String>& strings, const char* separator);

// The cached picture, its hot spot centred, as a sprite centred on (x, y) at
// depth 0: the backdrop of a dialog drawn from its own pictures.
void addCentredPicture(GameMode* mode, const char* imageName, int32_t x = 400, int32_t y = 300);

// A picture button of prefix + "normal", "pressed" and highSuffix, drawn as
// prefix + disabledSuffix when switched off, at (x, y) and the given depth in
// the mode's mouse list. It is placed before it joins the mode, so a pointer
// near the origin never leaves it highlighted.
TVK::SmartPtr<CustomButton> addPictureButton(GameMode* mode, int32_t id, const TVK::String& prefix, int32_t x,
                                             int32_t y, int32_t depth, const char* highSuffix = "high",
                                             const char* disabledSuffix = "normal");

// A string-table text used as a printf format, checked first: its
// conversions, in order, must be exactly the kinds given ('d' an int, 's' a
// const char*), each with at most flags, a width and a precision; "%%" is a
// percent sign. A text that breaks this (a translation with another
// conversion, a missing or extra one) comes back unformatted rather than
// reading arguments that are not there.
TVK::String formatTableText(const char* format, const char* kinds, ...);

#endif
