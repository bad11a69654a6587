// A notice window of its own, for what must be said before the game's window exists.
#include "sdl_messagebox.h"

#include "gameapp.h"

#include "tvk2/error.h"

#include "SDL.h"
#include "SDL_ttf.h"

#include <cstdlib>
#include <cstring>

namespace {

// Path to the TrueType font the notice is drawn in; when it cannot be opened, runSDLMessageBox
// logs the reason and shows nothing.
const char* const MESSAGEBOX_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int MESSAGEBOX_FONT_SIZE = 13;
// Wrapping width in pixels for the notice's text; the window grows past it only by the margins, or
// for the button when every line is narrower.
const int32_t MESSAGEBOX_TEXT_WIDTH = 420;

// Greedy wrap of one paragraph: words are added while the joined line still measures within
// textWidth. When the next word does not fit, the line so far is flushed and the word starts a new
// line. Example at 10 px a character and textWidth 50: "hello world" gives "hello" (50 fits), then
// "hello world" (110) flushes "hello", and "world" is left to be appended at the end.
void wrapParagraph(const TVK::String& paragraph, const MeasureText& measure, int32_t textWidth,
                   TVK::List<TVK::String>& out)
{
    TVK::String line;
    const TVK::List<TVK::String> words = paragraph.split(" ");
    for (int32_t i = 0; i < words.size(); ++i) {
        const TVK::String& word = words.at(i);
        TVK::String candidate = line;
        if (!candidate.isEmpty())
            candidate += " ";
        candidate += word;
        if (measure(candidate) <= textWidth) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out.append(line);
        // A path or a name may be wider than the window: it is broken between
        // characters (never inside one), at least one per line.
        TVK::String rest = word;
        // Each pass cuts off the longest prefix that fits. Example at 10 px a character and width
        // 50: "abcdefghijkl" (120) gives "abcde", then "fghij", and "kl" (20) stays as the start
        // of the next line.
        while (measure(rest) > textWidth) {
            const int32_t count = rest.utf8Length();
            int32_t fit = 1;
            // fit + 1 < count keeps at least one character in rest, so the loop always makes
            // progress even when a single character is wider than textWidth.
            while (fit + 1 < count && measure(rest.utf8Left(fit + 1)) <= textWidth)
                ++fit;
            out.append(rest.utf8Left(fit));
            rest = rest.utf8Mid(fit);
        }
        line = rest;
    }
    // Always appended, even when empty, so an empty paragraph between two '\n' still takes one
    // blank line.
    out.append(line);
}

// SDL 1.2 rectangles hold 16-bit coordinates and sizes, hence the narrowing casts.
SDL_Rect boxRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

void drawBoxText(SDL_Surface* screen, TTF_Font* font, const TVK::String& text, int32_t x, int32_t y)
{
    // Empty lines are skipped before rendering, so a blank paragraph only takes up vertical space.
    if (text.isEmpty())
        return;
    const SDL_Color ink = { 0, 0, 0, 0 };
    // Blended rendering gives a surface with per-pixel alpha, so the black text is blended onto
    // the grey background. A render failure just leaves the line undrawn.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!rendered)
        return;
    SDL_Rect at = boxRect(x, y, 0, 0);
    // Only at.x and at.y count for the destination; SDL takes the size from the rendered surface.
    SDL_BlitSurface(rendered, nullptr, screen, &at);
    SDL_FreeSurface(rendered);
}

// Redraws the whole window every time: background, text lines one line skip apart, then the button
// as a darker 1 px border around a face that is darker while pressed.
void drawBox(SDL_Surface* screen, TTF_Font* font, const MessageBoxLayout& layout, bool pressed)
{
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 240, 240, 240));
    const int32_t lineHeight = TTF_FontLineSkip(font);
    for (int32_t i = 0; i < layout.lines.size(); ++i)
        drawBoxText(screen, font, layout.lines.at(i), MESSAGEBOX_MARGIN, MESSAGEBOX_MARGIN + i * lineHeight);

    SDL_Rect border = boxRect(layout.buttonX, layout.buttonY, layout.buttonWidth, layout.buttonHeight);
    SDL_FillRect(screen, &border, SDL_MapRGB(screen->format, 112, 112, 112));
    SDL_Rect face = boxRect(layout.buttonX + 1, layout.buttonY + 1, layout.buttonWidth - 2, layout.buttonHeight - 2);
    const Uint8 shade = pressed ? 200 : 225;
    SDL_FillRect(screen, &face, SDL_MapRGB(screen->format, shade, shade, shade));
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, "OK", &w, &h);
    // Centres "OK" on the button. Example: a button 88 wide and text 20 wide put the text 34 px in
    // from the button's left.
    drawBoxText(screen, font, "OK", layout.buttonX + (layout.buttonWidth - w) / 2,
             layout.buttonY + (layout.buttonHeight - h) / 2);
    // All-zero arguments update the whole screen, which a software surface needs before anything
    // shows.
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

// Half-open test: the pixel at buttonX + buttonWidth is already outside.
bool onButton(const MessageBoxLayout& layout, int x, int y)
{
    return x >= layout.buttonX && x < layout.buttonX + layout.buttonWidth && y >= layout.buttonY &&
           y < layout.buttonY + layout.buttonHeight;
}

// Until OK is clicked, Return, Escape or Space pressed, or the window closed.
void waitForDismissal(SDL_Surface* screen, TTF_Font* font, const MessageBoxLayout& layout)
{
    // Tracks a left press that began on the button. Dismissal by mouse needs both the press and
    // the release on the button, like a usual push button.
    bool pressed = false;
    drawBox(screen, font, layout, pressed);
    SDL_Event event;
    // SDL_WaitEvent returns 0 on error, which also ends the wait as if dismissed.
    while (SDL_WaitEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return;
        case SDL_KEYDOWN: {
            const SDLKey key = event.key.keysym.sym;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE)
                return;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && onButton(layout, event.button.x, event.button.y)) {
                pressed = true;
                drawBox(screen, font, layout, pressed);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressed) {
                if (onButton(layout, event.button.x, event.button.y))
                    return;
                // Released off the button: the press is cancelled and the raised face is drawn
                // again.
                pressed = false;
                drawBox(screen, font, layout, pressed);
            }
            break;
        case SDL_VIDEOEXPOSE:
        // Exposure and focus changes can wipe the window's contents, so it is repainted.
        case SDL_ACTIVEEVENT:
            drawBox(screen, font, layout, pressed);
            break;
        default:
            break;
        }
    }
}

bool isDummyDriver(const char* name)
{
    // A null name (no driver reported) is not the dummy driver.
    return name && strcmp(name, "dummy") == 0;
}

} // namespace

MessageBoxLayout layoutMessageBox(const TVK::String& text, const MeasureText& measure, int32_t textWidth,
                                  int32_t lineHeight)
{
    MessageBoxLayout layout;
    int32_t start = 0;
    while (true) {
        // Splits at each '\n'. The text after the last one (or the whole text when there is none)
        // is the final paragraph, so a trailing '\n' adds a final blank line.
        const int32_t end = text.findChar('\n', start);
        if (end < 0) {
            wrapParagraph(text.mid(start), measure, textWidth, layout.lines);
            break;
        }
        wrapParagraph(end > start ? text.mid(start, end - 1) : TVK::String(), measure, textWidth, layout.lines);
        start = end + 1;
    }

    // Starting from the button's width keeps the window wide enough for the button even when every
    // line is shorter.
    int32_t widest = MESSAGEBOX_BUTTON_WIDTH;
    for (int32_t i = 0; i < layout.lines.size(); ++i) {
        const int32_t w = measure(layout.lines.at(i));
        if (w > widest)
            widest = w;
    }
    layout.width = widest + 2 * MESSAGEBOX_MARGIN;
    layout.buttonWidth = MESSAGEBOX_BUTTON_WIDTH;
    layout.buttonHeight = MESSAGEBOX_BUTTON_HEIGHT;
    layout.buttonX = (layout.width - layout.buttonWidth) / 2;
    layout.buttonY = MESSAGEBOX_MARGIN + layout.lines.size() * lineHeight + MESSAGEBOX_MARGIN;
    layout.height = layout.buttonY + layout.buttonHeight + MESSAGEBOX_MARGIN;
    return layout;
}

bool runSDLMessageBox(const TVK::String& caption, const TVK::String& text)
{
    TVK_TRACE();
    // A window already open is the game's: a mode set here would replace it.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // Left to itself SDL falls back from X to drivers that take over the
    // terminal (text art, the console's frame buffer), where a notice would
    // wait unseen: only a driver named by the player, or X, is used.
    const char* named = getenv("SDL_VIDEODRIVER");
    const char* display = getenv("DISPLAY");
    // With SDL_VIDEODRIVER set, only the dummy driver is refused. Without it, a non-empty DISPLAY
    // is needed, because X is then asked for by name.
    if (named ? isDummyDriver(named) : !display || !*display)
        return false;
    // Initialising video alone, with the driver named, keeps SDL from trying its other drivers.
    if (SDL_VideoInit(named ? named : "x11", 0) < 0)
        return false;
    char driver[64] = "";
    // The driver actually started is checked again, since the dummy driver shows nothing to
    // dismiss.
    if (!SDL_VideoDriverName(driver, sizeof(driver)) || isDummyDriver(driver)) {
        SDL_VideoQuit();
        return false;
    }

    // True only when SDL_ttf was not running before. Only then is it initialised here, and only
    // then is it stopped at the end, leaving a caller's SDL_ttf untouched.
    const bool ttfStarted = !TTF_WasInit();
    TTF_Font* font = nullptr;
    if (ttfStarted && TTF_Init() < 0)
        GameApp::log("D: No message window: TTF_Init failed: %s\n", TTF_GetError());
    else if (!(font = TTF_OpenFont(MESSAGEBOX_FONT, MESSAGEBOX_FONT_SIZE)))
        GameApp::log("D: No message window: can't open the font %s: %s\n", MESSAGEBOX_FONT, TTF_GetError());

    bool shown = false;
    if (font) {
        // Measures with the notice's own font; a piece TTF_SizeUTF8 cannot measure counts as 0 px
        // wide.
        const MeasureText measure = [font](const TVK::String& piece) {
            int w = 0;
            int h = 0;
            return TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0 ? w : 0;
        };
        const MessageBoxLayout layout = layoutMessageBox(text, measure, MESSAGEBOX_TEXT_WIDTH, TTF_FontLineSkip(font));
        // Centred on the screen; the variable is left as it was for the game's own window.
        const bool centre = !getenv("SDL_VIDEO_CENTERED");
        if (centre)
            setenv("SDL_VIDEO_CENTERED", "center", 1);
        // Set before SDL_SetVideoMode, so the window opens with the caption.
        SDL_WM_SetCaption(caption.c_str(), caption.c_str());
        // Depth 0 takes the display's current depth; a software surface is enough for the few
        // fills and blits drawn here.
        SDL_Surface* screen = SDL_SetVideoMode(layout.width, layout.height, 0, SDL_SWSURFACE);
        // The variable is read when the window is created, so it can be removed as soon as the
        // mode is set.
        if (centre)
            unsetenv("SDL_VIDEO_CENTERED");
        if (screen) {
            waitForDismissal(screen, font, layout);
            shown = true;
        } else {
            GameApp::log("D: No message window: %s\n", SDL_GetError());
        }
        // The font is closed before SDL_ttf may be stopped below.
        TTF_CloseFont(font);
    }
    if (ttfStarted && TTF_WasInit())
        TTF_Quit();
    // Returns video to the uninitialised state that was required on entry.
    SDL_VideoQuit();
    return shown;
}
