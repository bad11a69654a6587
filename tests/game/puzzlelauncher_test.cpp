// The puzzle launcher's table: the mode class, the arguments and the tip of
// every id, in the table's own order.
#include "puzzlelauncher.h"

#include "dvhelpers.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const NO_SCENE = nullptr;

// Hunts a row that names the wrong class, scene or tip, or stands out of
// order.
TEST(PuzzleLauncher, EveryIdResolvesToItsRow)
{
    // One expected row per launcher entry, in the launcher's own index order, so a swapped or
    // missing row fails the id check at its index. Tips are not sorted: c07_quills expects 24
    // before c07_key's 23. Rows expecting -1 from puzzleTipNumber are c16_kazmerelbomb and all
    // five scene rows.
    const struct {
        const char* id;
        const char* className;
        PuzzleLaunchKind kind;
        const char* scene;
        int tip;
    } rows[] = {
        {"c01collar", "PuzzleCollar", LAUNCH_PUZZLE, NO_SCENE, 14},
        {"c01box", "PuzzleBox", LAUNCH_PUZZLE, NO_SCENE, 15},
        {"c02_box", "EightPuzzle", LAUNCH_PUZZLE, NO_SCENE, 16},
        {"c02_basket", "PuzzleBasket", LAUNCH_PUZZLE, NO_SCENE, 17},
        {"c03_script", "PuzzleScript", LAUNCH_PUZZLE, NO_SCENE, 18},
        {"c04_hanky", "PuzzleHandky", LAUNCH_PUZZLE, NO_SCENE, 19},
        {"c05_blowgun", "PuzzleBlowgun", LAUNCH_PUZZLE, NO_SCENE, 20},
        {"c05_thorn", "PuzzleThorn", LAUNCH_PUZZLE, NO_SCENE, 21},
        {"c06_tarot", "PuzzleTarot", LAUNCH_PUZZLE, NO_SCENE, 22},
        {"c07_quills", "PuzzleQuills", LAUNCH_PUZZLE, NO_SCENE, 24},
        {"c07_key", "PuzzleKey", LAUNCH_PUZZLE, NO_SCENE, 23},
        {"c08_journalglyph", "PuzzleJournalGlyph", LAUNCH_PUZZLE, NO_SCENE, 26},
        {"c08_box", "PuzzleRotateTriangle", LAUNCH_PUZZLE, NO_SCENE, 25},
        {"c09_billiardscypher", "PuzzleBilliardCypher", LAUNCH_PUZZLE, NO_SCENE, 28},
        {"c09_bomb", "PuzzleBomb", LAUNCH_PUZZLE, NO_SCENE, 27},
        {"c10_ashtray", "PuzzleAshtray", LAUNCH_PUZZLE, NO_SCENE, 29},
        {"c10_goblets", "PuzzleGoblets", LAUNCH_PUZZLE, NO_SCENE, 30},
        {"c11_piano", "PuzzlePiano", LAUNCH_PUZZLE, NO_SCENE, 31},
        {"c11_letters", "PuzzleLetterSwap", LAUNCH_PUZZLE, NO_SCENE, 32},
        {"c12_scramble", "PuzzleScramble", LAUNCH_PUZZLE, NO_SCENE, 34},
        {"c12_mahjong", "PuzzleMahjong", LAUNCH_PUZZLE, NO_SCENE, 33},
        {"c13_winelabels", "PuzzleWineLabels", LAUNCH_PUZZLE, NO_SCENE, 35},
        {"c13_belmarin", "PuzzleBelmarin", LAUNCH_PUZZLE, NO_SCENE, 37},
        {"c13_bottles", "PuzzleBottles", LAUNCH_PUZZLE, NO_SCENE, 36},
        {"c14_cabinet", "PuzzleCabinet", LAUNCH_PUZZLE, NO_SCENE, 39},
        {"c14_bookbox", "PuzzleBookBox", LAUNCH_PUZZLE, NO_SCENE, 38},
        {"c15_tree", "PuzzleTree", LAUNCH_PUZZLE, NO_SCENE, 40},
        {"c15_letter", "PuzzleLetter_15", LAUNCH_PUZZLE, NO_SCENE, 41},
        {"c15_arrows", "PuzzleArrows", LAUNCH_PUZZLE, NO_SCENE, 42},
        {"c16_morse", "PuzzleMorse", LAUNCH_PUZZLE, NO_SCENE, 44},
        {"c16_gear", "PuzzleGear", LAUNCH_PUZZLE, NO_SCENE, 45},
        {"c16_slider", "PuzzleSlider", LAUNCH_PUZZLE, NO_SCENE, 46},
        {"c16_kazmerelbomb", "PuzzleKazmerelBomb", LAUNCH_PUZZLE, NO_SCENE, -1},
        {"c16_tableitems", "PuzzleTableItems", LAUNCH_PUZZLE, NO_SCENE, 43},
        {"c06_poster", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "06a", -1},
        {"c12_parchment", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "12b", -1},
        {"c07quoba", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "07a", -1},
        {"c03revolver", "ComparePicture", LAUNCH_PICTURE_SCENE, "c03revolver", -1},
        {"c04_painting", "ComparePicture", LAUNCH_PICTURE_SCENE, "c04painting", -1},
    };
    // The array holds 39 rows: 34 puzzles, 3 evidence scenes and 2 picture scenes. The ASSERT
    // stops the test before indexing when the launcher's count differs.
    const int count = static_cast<int>(sizeof(rows) / sizeof(rows[0]));
    ASSERT_EQ(puzzleLaunchCount(), count);
    for (int i = 0; i < count; ++i) {
        const auto& want = rows[i];
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        EXPECT_STREQ(row.id, want.id) << i;
        // Lookup must return the very row stored at index i, not an equal copy. An earlier
        // duplicate id would make this fail for the later row.
        EXPECT_EQ(findPuzzleLaunch(want.id), &row) << want.id;
        EXPECT_STREQ(row.className, want.className) << want.id;
        EXPECT_EQ(row.kind, want.kind) << want.id;
        // Puzzle rows expect a null sceneName, so they are compared as pointers rather than as
        // strings.
        if (want.scene)
            EXPECT_STREQ(row.sceneName, want.scene) << want.id;
        else
            EXPECT_EQ(row.sceneName, nullptr) << want.id;
        // The tip is looked up by the launcher row's own id, not by the expected id.
        EXPECT_EQ(puzzleTipNumber(row.id), want.tip) << want.id;
        // Only the letter swap carries a letters list; every other row must leave it null.
        if (std::string(want.id) != "c11_letters") {
            EXPECT_EQ(row.letters, nullptr) << want.id;
        }
    }

    // The letter swap's third argument, in this order.
    const PuzzleLaunch* letters = findPuzzleLaunch("c11_letters");
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(letters->letters, nullptr);
    std::string joined;
    // letters is a null-terminated array of C strings, and the walk stops at the null entry. Each
    // of the ten letters is followed by a comma, so the expected string ends in one.
    for (const char* const* letter = letters->letters; *letter; ++letter)
        joined += std::string(*letter) + ",";
    EXPECT_EQ(joined, "d,d,a,d,a,e,e,d,a,c,");
}

// Lookup is an exact, case-sensitive match: an upper-case id, a misspelling, the empty string and
// a trailing space all miss. A null id returns null.
TEST(PuzzleLauncher, LooksUpExactlyAndNamesAMissingRow)
{
    for (const char* id : {"C01COLLAR", "c14_tesk", "", "c01collar "})
        EXPECT_EQ(findPuzzleLaunch(id), nullptr) << id;
    EXPECT_EQ(findPuzzleLaunch(nullptr), nullptr);
    try {
        // An id with no row makes replacePuzzleMaker throw TVK::BadParmException, whose message
        // quotes the id in single quotes. FAIL is reached only if nothing is thrown.
        replacePuzzleMaker("c99_none", nullptr);
        FAIL() << "an id without a row must throw";
    } catch (const TVK::BadParmException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("'c99_none'"), std::string::npos) << e.getMessage();
    }
}

}  // namespace
