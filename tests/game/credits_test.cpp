// The credits: how "CreditsText" becomes lines, where the lines stand, how
// they rise through the window and leave it, and that the set starts again.
#include "credits.h"

#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "keycodes.h"
#include "label.h"
#include "theme.h"

#include <string>
#include <vector>

namespace {

// The test's view of one credits line: its text, and whether it is drawn in the title font rather
// than the text font.
struct Line {
    std::string text;
    bool heading;
    bool operator==(const Line& other) const { return text == other.text && heading == other.heading; }
};

// Lets gtest print a Line in failure messages, with headings marked.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << (line.heading ? "heading \"" : "\"") << line.text << "\"";
}

class CreditsTest : public GameTest {
protected:
    // Pictures are cached at fixed sizes so the window's layout can be checked in pixels; for
    // example, the 600 x 500 background centred on (400, 300) spans (100, 50) to (700, 550).
    CreditsTest() : GameTest(GamePlatform::Sdl)
    {
        app.cachePicture("greyoverlaypatch", 400, 300);
        app.cachePicture("credits_red_bg", 600, 500);
        app.cachePicture("credits_overlay", 600, 500);
        for (const char* name : {"cred_btn_ok_normal", "cred_btn_ok_pressed", "cred_btn_ok_high"})
            app.cachePicture(name, 100, 40);
        // Two looks that the lines can be told apart by.
        TVK::SmartPtr<Theme> theme = app.getTheme();
        // Both fonts are clones, so lines() can tell them apart by comparing font pointers even
        // though the text font looks like the default.
        textFont = theme->getFont("System::DefaultFont")->clone();
        titleFont = theme->getFont("System::DefaultFont")->clone();
        titleFont->setTextColor(Color(255, 220, 0, 255));
        theme->addFont("Credits::Text", textFont);
        theme->addFont("Credits::Title", titleFont);
        // The probe is pushed before any credits mode, so it lies below the credits and shows
        // whether it is updated and whether it is on top again after OK.
        owner = pushProbe("owner");
    }

    // Pushes a fresh credits mode above the probe and leaves it to the mode stack.
    DVCreditsMode* open()
    {
        DVCreditsMode* credits = new DVCreditsMode();
        app.pushMode(credits);
        return credits;
    }

    // Turns the mode's labels, in list order, into Lines; any label in a third font fails the
    // check, and a heading is a label in the title font.
    std::vector<Line> lines(DVCreditsMode* credits) const
    {
        std::vector<Line> result;
        for (auto* n = credits->getLines().getHead(); n; n = n->next) {
            EXPECT_TRUE(n->value->getFont() == titleFont || n->value->getFont() == textFont);
            result.push_back(Line{n->value->getText().c_str(), n->value->getFont() == titleFont});
        }
        return result;
    }
    // The labels' vertical positions, in list order.
    static std::vector<int> ys(DVCreditsMode* credits)
    {
        std::vector<int> result;
        for (auto* n = credits->getLines().getHead(); n; n = n->next)
            result.push_back(n->value->getY());
        return result;
    }
    // Counts the Label sprites the mode holds, so the tests can check that each listed line is
    // also a sprite.
    static int labelsShown(GameMode* mode) { return static_cast<int>(spritesOf<Label>(mode).size()); }

    TVK::SmartPtr<Font> textFont;
    TVK::SmartPtr<Font> titleFont;
    ProbeMode* owner = nullptr;  // owned by the stack
};

TEST_F(CreditsTest, TheTextIsSplitAtBarsIntoTrimmedLinesAndHeadings)
{
    struct Case {
        const char* entry;
        std::vector<Line> lines;
    } cases[] = {
        {"*Cast|Ann Hollis|Bob", {{"Cast", true}, {"Ann Hollis", false}, {"Bob", false}}},
        // Runs of bars make no empty line; blanks and tabs go at both ends.
        {"  Ann ||| Bob\\t|*  Music ", {{"Ann", false}, {"Bob", false}, {"  Music", true}}},
        {"| |", {{"", false}}},
    };
    // Each case sets CreditsText alone and opens its own mode; the lines are built on the first
    // update, not on the push.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        app.setStrings(std::string("CreditsText ") + c.entry + "\n");
        DVCreditsMode* credits = open();
        EXPECT_TRUE(credits->getLines().isEmpty());
        credits->update(0.0f);
        EXPECT_EQ(lines(credits), c.lines);
        EXPECT_EQ(labelsShown(credits), static_cast<int>(c.lines.size()));
        // Message 1 goes to this case's mode before the next case pushes another.
        credits->onCustomMessage(1);
    }
}

// With no CreditsText entry, the lookup gives back the key itself, which becomes one plain line.
TEST_F(CreditsTest, AMissingEntryRisesAsItsKey)
{
    DVCreditsMode* credits = open();
    credits->update(0.0f);
    EXPECT_EQ(lines(credits), std::vector<Line>({{"CreditsText", false}}));
}

TEST_F(CreditsTest, LinesStackFromTheWindowBottomCentredAndOverlapping)
{
    app.setStrings("CreditsText *Cast|A much longer line of names|Bob\n");
    DVCreditsMode* credits = open();
    credits->update(0.0f);
    // Each following line starts ten pixels above the bottom of the one before (y += height - 10),
    // and each is centred on x = 400 with x = 400 - width / 2.
    int expectedY = 475;
    for (auto* n = credits->getLines().getHead(); n; n = n->next) {
        Label* line = n->value.get();
        SCOPED_TRACE(line->getText().c_str());
        EXPECT_EQ(line->getY(), expectedY);
        EXPECT_EQ(line->getX(), 400 - line->getImage()->getWidth() / 2);
        // Depth 1 puts the lines above the red background (0) and under the overlay (2).
        EXPECT_EQ(line->getDepth(), 1);
        expectedY += line->getImage()->getHeight() - 10;
    }
}

TEST_F(CreditsTest, LinesRiseTwentyPixelsASecondAndShowOnlyInsideTheWindow)
{
    app.setStrings("CreditsText One|Two|Three\n");
    DVCreditsMode* credits = open();
    // A zero update lays the lines out; at this point they are still at the window's bottom edge.
    app.updateModes(0.0f);
    const std::vector<int> start = ys(credits);
    ASSERT_EQ(start.size(), 3u);
    // Still at the bottom edge: nothing shows yet.
    for (auto* n = credits->getLines().getHead(); n; n = n->next)
        EXPECT_FALSE(n->value->isVisible());

    // Half a second at twenty pixels a second moves each line up ten pixels.
    app.updateModes(0.5f);
    const std::vector<int> moved = ys(credits);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(moved[i], start[i] - 10) << i;
    for (auto* n = credits->getLines().getHead(); n; n = n->next)
        EXPECT_EQ(n->value->isVisible(), n->value->getY() < 475) << n->value->getY();
    EXPECT_TRUE(credits->getLines().getHead()->value->isVisible());
    // The options screen below stands still meanwhile.
    EXPECT_EQ(owner->updates(), 0);
}

TEST_F(CreditsTest, LinesLeaveAboveTheWindowAndTheSetStartsAgain)
{
    app.setStrings("CreditsText One|Two\n");
    DVCreditsMode* credits = open();
    credits->update(0.0f);
    const std::vector<int> start = ys(credits);
    ASSERT_EQ(start.size(), 2u);

    // One second a frame: a line that stood at or below 70 when the frame
    // began moves on; one that stood above it is gone.
    int frames = 0;
    std::vector<int> before = start;
    // Each one-second update moves every line up 20 pixels; a line that stood at y >= 70 is kept
    // (70 becomes 50), and one that stood at 60 is removed. The frame cap stops a loop that never
    // empties.
    while (!credits->getLines().isEmpty()) {
        ASSERT_LT(++frames, 100);
        credits->update(1.0f);
        const std::vector<int> after = ys(credits);
        size_t kept = 0;
        for (int y : before)
            kept += y >= 70 ? 1 : 0;
        ASSERT_EQ(after.size(), kept);
        // The lines still there are the last ones, each 20 pixels higher.
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], before[before.size() - after.size() + i] - 20);
        EXPECT_EQ(labelsShown(credits), static_cast<int>(after.size()));
        before = after;
    }
    // Once the list is empty, the next update rebuilds the same lines at their starting places.
    credits->update(0.0f);
    EXPECT_EQ(ys(credits), start);
    EXPECT_EQ(lines(credits), std::vector<Line>({{"One", false}, {"Two", false}}));
}

TEST_F(CreditsTest, TheWindowFramesTheLinesAndOnlyOkEndsIt)
{
    journal.clear();
    DVCreditsMode* credits = open();
    // See-through lets the screen below be drawn, while input does not pass down to it.
    EXPECT_TRUE(credits->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(credits->hasFlags(GameApp::MODE_INPUT_BELOW));

    int patches = 0;
    CustomButton* ok = nullptr;
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = credits->getSprites();
    for (auto* n = sprites.getHead(); n; n = n->next) {
        Sprite* sprite = n->value.get();
        // Patches are counted by comparing image pointers with the cached picture.
        if (sprite->getImage() == app.getImage("greyoverlaypatch"))
            ++patches;
        if (CustomButton* button = dynamic_cast<CustomButton*>(sprite))
            ok = button;
    }
    // Two overlays of four patches each: the screen below darkened twice.
    EXPECT_EQ(patches, 8);
    struct Picture {
        const char* name;
        int depth;
    } pictures[] = {{"credits_red_bg", 0}, {"credits_overlay", 2}};
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        bool found = false;
        for (auto* n = sprites.getHead(); n; n = n->next) {
            if (n->value->getImage() != app.getImage(p.name))
                continue;
            found = true;
            EXPECT_EQ(n->value->getDepth(), p.depth);
            // Centred on (400, 300).
            EXPECT_EQ(n->value->getBounds(), Rect(100, 50, 700, 550));
        }
        EXPECT_TRUE(found);
    }
    ASSERT_NE(ok, nullptr);
    // The OK button's expected place is (346, 490), at depth 3, above everything else.
    EXPECT_EQ(ok->getX(), 346);
    EXPECT_EQ(ok->getY(), 490);
    EXPECT_EQ(ok->getDepth(), 3);

    // Neither Escape nor message 2 closes the credits.
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    credits->onCustomMessage(2);
    EXPECT_EQ(app.getTopMode(), credits);

    // The point (396, 510) lies inside the 100 x 40 button at (346, 490): 50 pixels across and 20
    // pixels down. The move comes first, then the press and the release.
    app.dispatchMouseMove(396, 510, true);
    app.dispatchMouseDown(1, 396, 510);
    app.dispatchMouseUp(1, 396, 510);
    EXPECT_EQ(app.getTopMode(), owner);
}

} // namespace
