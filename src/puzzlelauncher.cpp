/*
 * A fixed table maps each lower-case launcher id to the class it opens, its kind and a maker
 * function that builds the mode. Makers are template functions instantiated once per class, and
 * they differ in whether they pass the done flag, the id, the row's letters or its scene name.
 * Lookups scan the table linearly with strcmp, so the first row with an id wins.
 * replacePuzzleMaker writes into the table itself, which is why the table is not const.
 */
#include "puzzlelauncher.h"

#include "clockmanager.h"
#include "comparepicture.h"
#include "evidencemode.h"
#include "pz-arrows.h"
#include "pz-basket.h"
#include "pz-ashtray.h"
#include "pz-collar.h"
#include "pz-tornletter.h"
#include "pz-script.h"
#include "pz-tableitems.h"
#include "pz-mahjong.h"
#include "pz-scramble.h"
#include "pz-bottles.h"
#include "pz-goblets.h"
#include "pz-billiards.h"
#include "pz-eightpuzzle.h"
#include "pz-blowgun.h"
#include "pz-bookbox.h"
#include "pz-bomb.h"
#include "pz-morse.h"
#include "pz-piano.h"
#include "pz-quills.h"
#include "pz-slider.h"
#include "pz-tarot.h"
#include "pz-tree.h"
#include "pz-winelabels.h"
#include "pz-cabinet.h"
#include "pz-gear.h"
#include "pz-hanky.h"
#include "pz-journalglyph.h"
#include "pz-belmarin.h"
#include "pz-kazmerelbomb.h"
#include "pz-key.h"
#include "pz-ringbox.h"
#include "pz-letterswap.h"
#include "pz-thorn.h"
#include "pz-triangles.h"
#include "suspendablemode.h"
#include "uimanager.h"

#include "custombutton.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstring>

namespace {

// The makers the rows take once their class exists, e.g. makePuzzle<T> for
// a puzzle's row.
template <class T>
SuspendableMode* makePuzzle(const PuzzleLaunch& row, bool* doneFlag)
{
    // Puzzles take the owner's done flag and the row's id.
    return new T(doneFlag, row.id);
}

template <class T>
SuspendableMode* makeLetterPuzzle(const PuzzleLaunch& row, bool* doneFlag)
{
    // The letters are copied until the nullptr that ends the row's list; for c11_letters that
    // gives ten letters.
    TVK::List<TVK::String> letters;
    for (const char* const* letter = row.letters; *letter; ++letter)
        letters.append(*letter);
    return new T(doneFlag, row.id, letters);
}

// Sub-scenes give up through their owner's finished flag, not a done flag.
template <class T>
SuspendableMode* makeEvidenceScene(const PuzzleLaunch& row, bool*)
{
    // The done flag is ignored; row.sceneName picks the sub-scene, e.g. "06a" for c06_poster.
    return new T(row.sceneName, "", "", true, false, 0);
}

template <class T>
SuspendableMode* makePictureScene(const PuzzleLaunch& row, bool*)
{
    // Like makeEvidenceScene, but with the four arguments the picture scene takes.
    return new T(row.sceneName, "", "", true);
}

// The trailing nullptr is the terminator that makeLetterPuzzle stops at.
const char* const LETTER_SWAP_LETTERS[] = {"d", "d", "a", "d", "a", "e", "e", "d", "a", "c", nullptr};

// Not const: replacePuzzleMaker changes makers.
PuzzleLaunch LAUNCHES[] = {
    {"c01collar", "PuzzleCollar", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleCollar>},
    {"c01box", "PuzzleBox", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBox>},
    {"c02_box", "EightPuzzle", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<EightPuzzle>},
    {"c02_basket", "PuzzleBasket", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBasket>},
    {"c03_script", "PuzzleScript", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleScript>},
    {"c04_hanky", "PuzzleHandky", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleHandky>},
    {"c05_blowgun", "PuzzleBlowgun", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBlowgun>},
    {"c05_thorn", "PuzzleThorn", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleThorn>},
    {"c06_tarot", "PuzzleTarot", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleTarot>},
    {"c07_quills", "PuzzleQuills", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleQuills>},
    {"c07_key", "PuzzleKey", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleKey>},
    {"c08_journalglyph", "PuzzleJournalGlyph", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleJournalGlyph>},
    {"c08_box", "PuzzleRotateTriangle", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleRotateTriangle>},
    {"c09_billiardscypher", "PuzzleBilliardCypher", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBilliardCypher>},
    {"c09_bomb", "PuzzleBomb", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBomb>},
    {"c10_ashtray", "PuzzleAshtray", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleAshtray>},
    {"c10_goblets", "PuzzleGoblets", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleGoblets>},
    {"c11_piano", "PuzzlePiano", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzlePiano>},
    {"c11_letters", "PuzzleLetterSwap", LAUNCH_PUZZLE, nullptr, LETTER_SWAP_LETTERS, makeLetterPuzzle<PuzzleLetterSwap>},
    {"c12_scramble", "PuzzleScramble", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleScramble>},
    {"c12_mahjong", "PuzzleMahjong", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleMahjong>},
    {"c13_winelabels", "PuzzleWineLabels", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleWineLabels>},
    {"c13_belmarin", "PuzzleBelmarin", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBelmarin>},
    {"c13_bottles", "PuzzleBottles", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBottles>},
    {"c14_cabinet", "PuzzleCabinet", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleCabinet>},
    {"c14_bookbox", "PuzzleBookBox", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleBookBox>},
    {"c15_tree", "PuzzleTree", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleTree>},
    {"c15_letter", "PuzzleLetter_15", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleLetter_15>},
    {"c15_arrows", "PuzzleArrows", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleArrows>},
    {"c16_morse", "PuzzleMorse", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleMorse>},
    {"c16_gear", "PuzzleGear", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleGear>},
    {"c16_slider", "PuzzleSlider", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleSlider>},
    {"c16_kazmerelbomb", "PuzzleKazmerelBomb", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleKazmerelBomb>},
    {"c16_tableitems", "PuzzleTableItems", LAUNCH_PUZZLE, nullptr, nullptr, makePuzzle<PuzzleTableItems>},
    {"c06_poster", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "06a", nullptr, makeEvidenceScene<EvidenceMode>},
    {"c12_parchment", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "12b", nullptr, makeEvidenceScene<EvidenceMode>},
    {"c07quoba", "EvidenceMode", LAUNCH_EVIDENCE_SCENE, "07a", nullptr, makeEvidenceScene<EvidenceMode>},
    {"c03revolver", "ComparePicture", LAUNCH_PICTURE_SCENE, "c03revolver", nullptr, makePictureScene<ComparePicture>},
    {"c04_painting", "ComparePicture", LAUNCH_PICTURE_SCENE, "c04painting", nullptr, makePictureScene<ComparePicture>},
};

// The count follows from the array's size, so adding a row needs no other change.
const int LAUNCH_COUNT = static_cast<int>(sizeof(LAUNCHES) / sizeof(LAUNCHES[0]));

// A null id answers -1 before strcmp is reached; otherwise the scan returns the first matching
// index, e.g. "c02_box" gives 2.
int findIndex(const char* id)
{
    if (!id)
        return -1;
    for (int i = 0; i < LAUNCH_COUNT; ++i)
        if (strcmp(LAUNCHES[i].id, id) == 0)
            return i;
    return -1;
}

}  // namespace

int puzzleLaunchCount()
{
    return LAUNCH_COUNT;
}

const PuzzleLaunch& puzzleLaunchAt(int index)
{
    TVK_TRACE();
    // The table holds 39 rows, so indexes 0 to 38 are valid and anything else throws with the
    // index and the count in the message.
    if (index < 0 || index >= LAUNCH_COUNT)
        TVK_THROWF(TVK::BadParmException, "puzzleLaunchAt : index %d out of range (have %d)", index, LAUNCH_COUNT);
    return LAUNCHES[index];
}

// The pointer points into the static table and stays valid for the program's life; unknown and
// null ids give null.
const PuzzleLaunch* findPuzzleLaunch(const char* id)
{
    const int index = findIndex(id);
    return index < 0 ? nullptr : &LAUNCHES[index];
}

PuzzleMaker replacePuzzleMaker(const char* id, PuzzleMaker maker)
{
    TVK_TRACE();
    const int index = findIndex(id);
    // Unlike findPuzzleLaunch, an unknown id here is an error rather than a null answer.
    if (index < 0)
        TVK_THROWF(TVK::BadParmException, "replacePuzzleMaker : no launcher row for '%s'", id ? id : "(null)");
    // Returning the previous maker lets a caller put it back later; a null maker makes the
    // launcher answer for that id as if it were not implemented.
    const PuzzleMaker old = LAUNCHES[index].make;
    LAUNCHES[index].make = maker;
    return old;
}
