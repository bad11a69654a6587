/*
 * Holds the game's shared state and its helpers for building screens and text. The globals hold
 * the values that the play screens share; the tip and hat helpers read the current profile. Every
 * font-fitting function goes through fitFont, which builds TrueType fonts of falling sizes and
 * measures the text with each. The skip button is composed from cached pictures, the profile's
 * gauge and a cloned theme font. formatTableText checks a string-table format against the argument
 * kinds before any argument is read.
 */
#include "dvhelpers.h"

#include "dvplayer.h"
#include "gametypes.h"

#include "color.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"
#include "theme.h"

#include "tvk2/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

DravonikPlayer* g_pCurrentPlayer = nullptr;
PlayerManagerImpl<DravonikPlayer>* g_pPlayerManager = nullptr;
// 1500 seconds, which is 25 minutes on the case clock.
float g_fCaseClock = 1500.0f;
int32_t g_nScore = 0;
int32_t g_nHints = 0;
bool g_bQuitCase = false;
int32_t g_nCurrentCase = 1;
int32_t g_nCountedScenes = 0;
bool g_bHatPlaced = false;
bool g_bHatFound = false;

DravonikPlayer* currentPlayer()
{
    // tipShown and markTip go through here, so they share this assertion.
    TVK_ASSERT(g_pCurrentPlayer);
    return g_pCurrentPlayer;
}

bool tipShown(int tip)
{
    return currentPlayer()->m_lTipShown.at(tip);
}

void markTip(int tip)
{
    currentPlayer()->m_lTipShown.set(tip, true);
}

namespace {

// Skip-button states in the order they are composed; each background's count
// is drawn in its own colour.
struct SkipState {
    const char* background;
    Color textColor;
};
// The entry order matches the SKIP_ enum below, which picks the composed pictures by these
// indexes.
const SkipState SKIP_STATES[4] = {{"PzSkip_Bg_Normal", Color(92, 0, 2, 255)},
                                  {"PzSkip_Bg_Disabled", Color(70, 39, 39, 255)},
                                  {"PzSkip_Bg_Over", Color(168, 113, 28, 255)},
                                  {"PzSkip_Bg_Pressed", Color(52, 36, 14, 255)}};
enum { SKIP_NORMAL = 0, SKIP_DISABLED = 1, SKIP_OVER = 2, SKIP_PRESSED = 3 };
// The gauge has seven fill layers, skip_fill_1 to skip_fill_7; any larger progress shows all of
// them.
const int SKIP_GAUGE_STEPS = 7;

TVK::SmartPtr<Font> createTrueType(const char* fontFile, int size)
{
    TVK::List<TVK::String> arguments;
    arguments.append(TVK::String(fontFile));
    // The size is passed as text: the font file and "12" ask for a 12-point font.
    arguments.append(TVK::String::format("%d", size));
    return createFont("TrueType", arguments);
}

// Pixels the text takes when wrapped to width; widest receives the widest
// wrapped line.
int wrappedHeight(Font* font, const char* text, int width, int* widest)
{
    TVK::List<TVK::String> lines;
    font->wrapText(text, width, lines);
    const int count = lines.getLength();
    if (widest) {
        *widest = 0;
        for (int i = 0; i < count; ++i) {
            const int w = font->getTextWidth(lines.at(i).c_str());
            if (w > *widest)
                *widest = w;
        }
    }
    // No lines take no height, rather than minus one line spacing.
    if (count == 0)
        return 0;
    // Three lines of height 20 with 4 pixels of extra spacing take 3 * 20 + 2 * 4 = 68 pixels.
    return count * font->getLineHeight() + (count - 1) * font->getExtraLineSpacing();
}

enum FitTest { FIT_WIDTH, FIT_HEIGHT, FIT_BOX };

// Tries sizes downward from startSize until the text fits; at the floor the
// font is taken whether it fits or not.
TVK::SmartPtr<Font> fitFont(FitTest test, const char* text, int width, int height, int startSize,
                            const char* fontFile)
{
    TVK_TRACE();
    if (!text)
        text = "";
    // The font library refuses sizes below 1; a caller's start below the
    // floor is kept as asked.
    int size = startSize < 1 ? 1 : startSize;
    // A start of 20 tests sizes 20 down to 7 and takes 6 untested; a start of 4 takes 4 at once; a
    // start of 0 is raised to 1.
    const int floor = size < MIN_FIT_FONT_SIZE ? size : MIN_FIT_FONT_SIZE;
    TVK::SmartPtr<Font> font;
    for (;; --size) {
        // The font is created before the floor check, so the floor size comes back already built.
        font = createTrueType(fontFile, size);
        if (size <= floor)
            break;
        bool fits;
        if (test == FIT_WIDTH) {
            fits = font->getTextWidth(text) <= width;
        } else {
            // FIT_HEIGHT leaves widest at 0, so only the height decides; FIT_BOX also checks the
            // widest line.
            int widest = 0;
            const int h = wrappedHeight(font.get(), text, width, test == FIT_BOX ? &widest : nullptr);
            fits = h <= height && widest <= width;
        }
        if (fits)
            break;
    }
    font->setDrawShadow(false);
    return font;
}

}  // namespace

int puzzleTipNumber(const char* id)
{
    TVK_TRACE();
    if (!id)
        return -1;
    for (int i = 0; i < PUZZLE_ID_COUNT; ++i) {
        // Index i maps to tip i + FIRST_PUZZLE_TIP, and the first match in puzzleIds wins.
        if (strcmp(puzzleIds[i], id) == 0)
            return i + FIRST_PUZZLE_TIP;
    }
    return -1;
}

TVK::SmartPtr<Sprite> createPlayAreaOverlay(GameMode* mode, float opacity)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    // A 100 x 100 picture scaled by 6.14 and 5.89 becomes 614 x 589 pixels, so from (179, 5) it
    // reaches x 793 and y 594.
    TVK::SmartPtr<Image> blank = mode->createImage(100, 100, false);
    TVK::SmartPtr<Sprite> overlay = new Sprite(blank, 179, 5, -1000);
    mode->addSprite(overlay);
    overlay->setOpacity(opacity);
    // 614 x 589 pixels: the play area right of the HUD.
    overlay->setScale(6.14f, 5.89f);
    return overlay;
}

bool allHatsFound()
{
    TVK_TRACE();
    TVK_ASSERT(g_pCurrentPlayer);
    const TVK::List<bool>& hats = g_pCurrentPlayer->m_lHatFound;
    // An empty list counts as all found.
    for (int i = 0; i < hats.getLength(); ++i) {
        if (!hats.at(i))
            return false;
    }
    return true;
}

TVK::SmartPtr<CustomButton> createSkipButton(int commandId)
{
    TVK_TRACE();
    TVK_ASSERT(g_pCurrentPlayer);
    GameApp* app = GameApp::getApp();
    TVK_ASSERT(app);

    TVK::SmartPtr<Image> pictures[4];
    for (int i = 0; i < 4; ++i)
        pictures[i] = app->getImage(SKIP_STATES[i].background);
    // A copy: the count's colour changes per state and must not reach the
    // theme's shared font.
    TVK::SmartPtr<Font> font = app->getTheme()->getFont("Dravonik::SkipFont")->clone();

    // A progress of 9 draws seven layers; a progress of 0 or less draws none.
    int fill = g_pCurrentPlayer->m_nSkipProgress;
    if (fill > SKIP_GAUGE_STEPS)
        fill = SKIP_GAUGE_STEPS;
    const TVK::String count = TVK::String::format("%d", g_pCurrentPlayer->m_nSkips);

    for (int i = 0; i < 4; ++i) {
        TVK::SmartPtr<Image> background = pictures[i];
        // With alpha: the backgrounds have see-through edges, which an
        // opaque canvas would turn into a black box over the puzzle.
        TVK::SmartPtr<Image> picture = app->createImage(background->getWidth(), background->getHeight(), true);
        // The fill layers go down first and the background over them, so the gauge shows only
        // where the background is see-through.
        for (int k = 1; k <= fill; ++k)
            picture->drawImage(app->getImage(TVK::String::format("skip_fill_%d", k)).get(), 0, 0);
        picture->drawImage(background.get(), 0, 0);
        font->setTextColor(SKIP_STATES[i].textColor);
        // The skips-left count goes at (48, 14), in each state's own colour.
        font->drawString(picture, 48, 14, count.c_str());
        pictures[i] = picture;
    }

    // The pictures go in the order normal, pressed, over, disabled, the same order
    // addPictureButton passes them.
    if (g_pCurrentPlayer->m_nSkips >= 1)
        return new CustomButton(commandId, pictures[SKIP_NORMAL], pictures[SKIP_PRESSED], pictures[SKIP_OVER],
                                pictures[SKIP_DISABLED]);
    return new CustomButton(commandId, pictures[SKIP_DISABLED], pictures[SKIP_DISABLED],
                            pictures[SKIP_DISABLED], pictures[SKIP_DISABLED]);
}

TVK::SmartPtr<Font> fitFontToWidth(const char* text, int maxWidth, int startSize, const char* fontFile)
{
    TVK_TRACE();
    return fitFont(FIT_WIDTH, text, maxWidth, 0, startSize, fontFile);
}

TVK::SmartPtr<Font> fitFontToRect(const char* text, const Rect& box, int startSize, const char* fontFile)
{
    TVK_TRACE();
    return fitFont(FIT_HEIGHT, text, box.getWidth(), box.bottom - box.top, startSize, fontFile);
}

TVK::SmartPtr<Font> makeTextSprite(const char* text, const Rect& box, int startSize, const char* fontFile,
                                   TVK::String* wrapped)
{
    TVK_TRACE();
    TVK::SmartPtr<Font> font = fitFont(FIT_BOX, text, box.getWidth(), box.bottom - box.top, startSize, fontFile);
    if (wrapped) {
        TVK::List<TVK::String> lines;
        // Wrapped at the same width used for fitting, so the lines match the chosen font.
        font->wrapText(text ? text : "", box.getWidth(), lines);
        // A line that a line feed of the text ended keeps it; joining adds
        // the break once.
        for (TVK::List<TVK::String>::Node* n = lines.getHead(); n; n = n->next) {
            const int length = n->value.length();
            if (length > 0 && n->value.c_str()[length - 1] == '\n')
                n->value = n->value.left(length - 1);
        }
        *wrapped = joinStrings(lines, "\n");
    }
    return font;
}

void addCentredPicture(GameMode* mode, const char* imageName, int32_t x, int32_t y)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    TVK::SmartPtr<Image> image = mode->loadImage(imageName);
    image->alignHotspot(Font::ALIGN_CENTER);
    mode->addSprite(TVK::SmartPtr<Sprite>(new Sprite(image, x, y, 0)));
}

TVK::SmartPtr<CustomButton> addPictureButton(GameMode* mode, int32_t id, const TVK::String& prefix, int32_t x,
                                             int32_t y, int32_t depth, const char* highSuffix,
                                             const char* disabledSuffix)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    const TVK::String normal = prefix + "normal";
    const TVK::String pushed = prefix + "pressed";
    const TVK::String highlight = prefix + highSuffix;
    const TVK::String disabled = prefix + disabledSuffix;
    TVK::SmartPtr<CustomButton> button(
        new CustomButton(id, normal.c_str(), pushed.c_str(), highlight.c_str(), disabled.c_str()));
    button->setDepth(depth);
    button->setPosition(x, y);
    mode->addMouseSprite(TVK::SmartPtr<Sprite>(button.get()));
    return button;
}

TVK::String joinStrings(const TVK::List<TVK::String>& strings, const char* separator)
{
    TVK_TRACE();
    TVK::String result;
    for (int i = 0; i < strings.getLength(); ++i) {
        // {"a", "b", "c"} joined with ", " gives "a, b, c".
        if (i > 0)
            result += separator;
        result += strings.at(i);
    }
    return result;
}

namespace {

// The length of the conversion at start (just past its "%"), or 0 when it is
// not one that formatTableText accepts; *conversion receives its letter.
int tableConversionLength(const char* start, char* conversion)
{
    // For "%-05.2d", start points at "-05.2d": flags "-0", width 5, precision .2 and the letter d
    // give a length of 6.
    const char* p = start;
    while (*p && strchr("-+ #0", *p))
        ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    // %x, %f and every other letter give 0, so formatTableText returns the text unformatted.
    if (*p != 'd' && *p != 'i' && *p != 's' && *p != '%')
        return 0;
    // "%%" only bare: "%5%" is no conversion the formatter knows.
    if (*p == '%' && p != start)
        return 0;
    *conversion = *p;
    return static_cast<int>(p - start) + 1;
}

}  // namespace

TVK::String formatTableText(const char* format, const char* kinds, ...)
{
    TVK_TRACE();
    if (!format)
        return TVK::String();
    if (!kinds)
        kinds = "";

    // First pass: the conversions must be the kinds, in order.
    size_t used = 0;
    for (const char* p = strchr(format, '%'); p; p = strchr(p, '%')) {
        char conversion = 0;
        const int length = tableConversionLength(p + 1, &conversion);
        if (length == 0)
            return TVK::String(format);
        p += 1 + length;
        if (conversion == '%')
            continue;
        // 'i' counts as an int, the same as 'd'.
        const char kind = conversion == 's' ? 's' : 'd';
        // kinds ends at its '\0', so a conversion past the last given kind mismatches here.
        if (kinds[used] != kind)
            return TVK::String(format);
        ++used;
    }
    // Kinds left over mean the text has fewer conversions: "Case %d" with the kinds "ds" comes
    // back unformatted.
    if (kinds[used] != 0)
        return TVK::String(format);

    va_list args;
    va_start(args, kinds);
    TVK::String result;
    const char* p = format;
    for (size_t k = 0;;) {
        const char* next = strchr(p, '%');
        if (!next) {
            result += p;
            break;
        }
        result += TVK::String(p).left(static_cast<int32_t>(next - p));
        char conversion = 0;
        const int length = tableConversionLength(next + 1, &conversion);
        // The first pass proved that every '%' starts a valid conversion, so length is never 0
        // here.
        p = next + 1 + length;
        if (conversion == '%') {
            result += "%";
            continue;
        }
        // The checked conversion alone is the format: only its one argument is read.
        const TVK::String single = TVK::String(next).left(length + 1);
        // snprintf cuts a single conversion's output at 4095 characters.
        char piece[4096];
        if (kinds[k++] == 's') {
            const char* text = va_arg(args, const char*);
            // A null string argument prints as empty.
            snprintf(piece, sizeof(piece), single.c_str(), text ? text : "");
        } else {
            snprintf(piece, sizeof(piece), single.c_str(), va_arg(args, int));
        }
        result += piece;
    }
    va_end(args);
    return result;
}
