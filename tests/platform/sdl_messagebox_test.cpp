// The notice window shown before the game's own window exists: its text layout,
// and that it stays shut where there is no display to show it on.
#include "sdl_messagebox.h"

#include "SDL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ten pixels a character, however many bytes it takes.
int32_t tenPerCharacter(const TVK::String& text)
{
    return 10 * text.utf8Length();
}

const int32_t BOX_TEXT_WIDTH = 100;
const int32_t BOX_LINE_HEIGHT = 20;

struct MessageWrapCase {
    const char* text;
    std::vector<const char*> lines;
};

TEST(SDLMessageBoxLayout, TextWrapsIntoLinesThatFitTheBox)
{
    const MessageWrapCase cases[] = {
        // At spaces; a line of exactly the width still fits.
        { "the quick brown fox jumps over the lazy dog",
          { "the quick", "brown fox", "jumps over", "the lazy", "dog" } },
        // A word wider than the box is broken rather than overflowing it.
        { "see /home/averyveryverylongname now", { "see", "/home/aver", "yveryveryl", "ongname", "now" } },
        // ... between characters, never inside one.
        { "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
          { "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9" } },
        // A new line at each line break, an empty one kept.
        { "one\n\ntwo words", { "one", "", "two words" } },
    };
    for (const MessageWrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        const MessageBoxLayout layout = layoutMessageBox(c.text, tenPerCharacter, BOX_TEXT_WIDTH, BOX_LINE_HEIGHT);
        ASSERT_EQ(layout.lines.size(), static_cast<int32_t>(c.lines.size()));
        for (int32_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_STREQ(layout.lines.at(i).c_str(), c.lines[i]);
            EXPECT_LE(tenPerCharacter(layout.lines.at(i)) + 2 * MESSAGEBOX_MARGIN, layout.width);
        }
    }
}

TEST(SDLMessageBoxLayout, BoxHoldsTheTextAndTheButtonBelowIt)
{
    // Five lines, the widest 100 px: 16 + 100 + 16 across; below the text
    // 16 + 5 * 20 + 16 down comes the 88 x 28 button, centred, then 16 more.
    const MessageBoxLayout layout =
        layoutMessageBox("the quick brown fox jumps over the lazy dog", tenPerCharacter, BOX_TEXT_WIDTH, BOX_LINE_HEIGHT);
    EXPECT_EQ(layout.width, 132);
    EXPECT_EQ(layout.height, 176);
    EXPECT_EQ(layout.buttonX, 22);
    EXPECT_EQ(layout.buttonY, 132);
    EXPECT_EQ(layout.buttonWidth, 88);
    EXPECT_EQ(layout.buttonHeight, 28);

    // A short text still leaves room for the button: 16 + 88 + 16.
    EXPECT_EQ(layoutMessageBox("OK?", tenPerCharacter, BOX_TEXT_WIDTH, BOX_LINE_HEIGHT).width, 120);
}

TEST(SDLMessageBox, UnderTheDummyDriverNothingOpensAndVideoStaysOff)
{
    // Tests and CI run here: a window waiting for a click would hang them.
    const char* before = getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    if (SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "SDL video was left on by an earlier test";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(runSDLMessageBox("Caption", "Some text"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

} // namespace
