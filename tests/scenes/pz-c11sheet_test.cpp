// The case-11 sheet: each find gives the last letter of its description,
// the last find opens the letter swap with the letters in find order after
// the end speech and the end delay, a restore rebuilds the letters, every
// button but the right one is a click, and a script that could not give the
// letter swap its row is refused.
#include "pz-c11sheet.h"

#include "comparefixture.h"

#include "pz-letterswap.h"
#include "tipmode.h"
#include "talkmodes.h"

#include "tvk2/error.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Ten differences over picture A, two rows of five, 120 screen pixels apart;
// their letters are d a e d a c d a d e in script order.
const char* const DESCRIPTIONS[] = {"Lid D", "Sofa a", "Hinge E", "Seed d", "Tiara a",
                                    "Disc c", "Bread d", "Pizza a", "Card d", "Globe e"};

std::string diffLine(int i)
{
    const int x = 40 + 240 * (i % 5), y = 60 + 260 * (i / 5);
    return "diff -1 0 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 60) + " " +
           std::to_string(y + 60) + "\n";
}

std::string sheetScript(int count = 10, const char* lastDesc = nullptr)
{
    std::string s = "pictures pic_a pic_b\nfinalpuzzle c11_letters\n";
    for (int i = 0; i < count; ++i) {
        s += diffLine(i);
        s += std::string("desc ") + (lastDesc && i == count - 1 ? lastDesc : DESCRIPTIONS[i % 10]) + "\n";
    }
    return s;
}

class SheetTest : public CompareTest {
protected:
    SheetTest()
    {
        app.cachePicture("c11_letters_base", 600, 260);
        for (const char* letter : {"a", "c", "d", "e"})
            for (const char* state : {"", "_o"})
                app.cachePicture(std::string("c11_letters_") + letter + state, 40, 60, Color(180, 140, 90, 255));
        app.cachePicture("c11_letters_hint", 300, 200);
        // The letter swap's first-time tip and the wrong-click tip.
        for (int tip : {32, 4})
            player.m_lTipShown.set(tip, true);
    }

    PuzzleDifferenceCase11* openSheet(const std::string& script)
    {
        app.addFile("c11.txt", script);
        PuzzleDifferenceCase11* sheet = push(new PuzzleDifferenceCase11("c11", "Title", "Text", false));
        frames(4);
        return sheet;
    }
    static DifferenceItem* itemDescribed(ComparePicture* scene, const char* desc)
    {
        for (const TVK::ListNode<DifferenceItem*>* n = scene->getItems().getHead(); n; n = n->next)
            if (n->value->sDesc == desc)
                return n->value;
        return nullptr;
    }
    void clickItem(ComparePicture* scene, const char* desc, int button = SdlInput::LEFT)
    {
        DifferenceItem* item = itemDescribed(scene, desc);
        ASSERT_NE(item, nullptr) << desc;
        const Point centre = item->rcArea.getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y), button);
    }
    // A point of picture A that lies in no difference's search.
    void clickNothing(int button = SdlInput::LEFT) { input.click(240, 230, button); }
    static std::string joined(const TVK::List<TVK::String>& letters)
    {
        std::string out;
        for (const TVK::ListNode<TVK::String>* n = letters.getHead(); n; n = n->next)
            out += n->value.c_str();
        return out;
    }
};

TEST_F(SheetTest, EachFindAddsTheLastLetterOfItsDescriptionLowerCased)
{
    PuzzleDifferenceCase11* sheet = openSheet(sheetScript());
    for (const char* desc : {"Lid D", "Sofa a", "Hinge E"})
        clickItem(sheet, desc);
    EXPECT_EQ(joined(sheet->getLetters()), "dae");
    EXPECT_EQ(sheet->getItems().size(), 7);
    // Found on the twin point in picture B too.
    const Point twin = itemDescribed(sheet, "Disc c")->rcArea.getCenter();
    input.click(static_cast<int>(twin.x), static_cast<int>(twin.y) + OFFSET);
    EXPECT_EQ(joined(sheet->getLetters()), "daec");
}

// The end speech comes first; the letters open only once the end delay has
// run, with the letters as found and no way to put them aside.
TEST_F(SheetTest, TheTenthFindOpensTheLetterSwapWithTheLettersFound)
{
    PuzzleDifferenceCase11* sheet = openSheet(sheetScript() + "endspeech vek|The letters spell it.\n");
    const char* order[] = {"Globe e", "Lid D", "Disc c", "Sofa a", "Seed d",
                           "Tiara a", "Hinge E", "Card d", "Pizza a", "Bread d"};
    for (const char* desc : order)
        clickItem(sheet, desc);
    EXPECT_EQ(joined(sheet->getLetters()), "edcadaedad");
    // The case clock stands from the last find until the letters open.
    const float stopped = g_fCaseClock;
    frames(8);
    closeTopSpeech("The letters spell it.");
    ASSERT_EQ(app.getTopMode(), sheet);
    frames(static_cast<int>(CompareMode::END_DELAY / SUBMODE_FRAME) - 16);
    EXPECT_EQ(app.getTopMode(), sheet);
    EXPECT_EQ(g_fCaseClock, stopped);
    frames(40);
    PuzzleLetterSwap* letters = topAs<PuzzleLetterSwap>();
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(joined(letters->getLetters()), "edcadaedad");
    EXPECT_FALSE(letters->isSolveLaterEnabled());
    EXPECT_LT(g_fCaseClock, stopped);

    // The letter swap reports to the sheet: a hint spent in it counts as
    // the sheet's when it completes.
    app.cachePicture("ui_hint_bg", 300, 200);
    app.cachePicture("ui_hint_magnifyglass", 60, 60);
    g_nHints = 1;
    letters->onCustomMessage(PuzzleMode::MSG_HINT);
    ASSERT_NE(topAs<PuzzleHint>(), nullptr);
    app.getTopMode()->endMode();
    frames(1);
    ASSERT_EQ(app.getTopMode(), letters);
    const int used = sheet->getHintsUsed();
    letters->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    EXPECT_EQ(sheet->getHintsUsed(), used + 1);
}

// Leaving and coming back: the letters are not saved but rebuilt by the
// replayed finds, in the order they were made.
TEST_F(SheetTest, ARestoredSheetRebuildsItsLettersInFindOrder)
{
    PuzzleDifferenceCase11* sheet = openSheet(sheetScript());
    for (const char* desc : {"Card d", "Hinge E", "Sofa a", "Disc c"})
        clickItem(sheet, desc);
    sheet->onCustomMessage(PlayMode::CMD_LEAVE);
    frames(1);
    EXPECT_EQ(savedValues("GT_COMPARE::c11"), (std::vector<int>{8, 2, 1, 5}));

    PuzzleDifferenceCase11* again = push(new PuzzleDifferenceCase11("c11", "Title", "Text", false));
    frames(2);
    EXPECT_EQ(joined(again->getLetters()), "deac");
    EXPECT_EQ(again->getItems().size(), 6);
    clickItem(again, "Lid D");
    EXPECT_EQ(joined(again->getLetters()), "deacd");
}

// The wheel is judged like a left click: it finds, and its misses are
// penalised; the right button only toggles the lens. Once all is found,
// clicks during the end cost nothing.
TEST_F(SheetTest, EveryButtonButTheRightIsAClickUntilAllIsFound)
{
    const int WHEEL_UP = 4, WHEEL_DOWN = 5;
    PuzzleDifferenceCase11* sheet = openSheet(sheetScript());
    clickItem(sheet, "Sofa a", WHEEL_DOWN);
    clickItem(sheet, "Lid D", SdlInput::RIGHT);
    EXPECT_EQ(joined(sheet->getLetters()), "a");

    const float clock = g_fCaseClock;
    for (int i = 0; i < 3; ++i)
        clickNothing(WHEEL_UP);
    EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), 3);
    EXPECT_EQ(audio->plays(&app, "sfx_lose_time"), 0);
    clickNothing(WHEEL_UP);
    EXPECT_EQ(audio->plays(&app, "sfx_lose_time"), 1);
    EXPECT_FLOAT_EQ(g_fCaseClock, clock - 180.0f);

    for (const char* desc : DESCRIPTIONS)
        if (std::string(desc) != "Sofa a")
            clickItem(sheet, desc);
    ASSERT_TRUE(sheet->getItems().isEmpty());
    const float atEnd = g_fCaseClock;
    for (int i = 0; i < 5; ++i)
        clickNothing();
    EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), 3);
    EXPECT_EQ(audio->plays(&app, "sfx_lose_time"), 1);
    EXPECT_FLOAT_EQ(g_fCaseClock, atEnd);
}

// A sheet whose letters could not fill the letter swap's ten places, or not
// with its letters, is refused when it is read, naming the script.
TEST_F(SheetTest, AScriptThatCannotGiveTheLetterRowIsRefused)
{
    const struct {
        std::string script;
        const char* error;
    } cases[] = {
        {sheetScript(9), "scene script \"c11.txt\": the sheet needs 10 differences, one per letter of "
                         "\"addadecade\"; it has 9"},
        {sheetScript(11), "it has 11"},
        {sheetScript(10, "Globe x"), "the descriptions end in \"daedacdadx\", which are not the letters of "
                                     "\"addadecade\""},
        {sheetScript(9) + diffLine(9), "scene script \"c11.txt\" line 21: \"diff\": the difference has no "
                                       "description to take its letter from"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PuzzleDifferenceCase11> sheet(new PuzzleDifferenceCase11("c11", "", "", false));
        try {
            sheet->readScript(TVK::String(c.script.c_str()), "c11.txt");
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const TVK::FatalErrorException& e) {
            const std::string message = e.getMessage();
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
    }
}

}  // namespace
