// Single puzzles, opened from the main menu as their case's step would open
// them, and the dispatch to each puzzle class's solver.
#include "playpuzzles.h"

#include "casemap.h"
#include "comparepicture.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "justpuzzlemode.h"
#include "mainmenu.h"
#include "puzzlelauncher.h"
#include "pz-arrows.h"
#include "pz-basket.h"
#include "pz-billiards.h"
#include "pz-eightpuzzle.h"
#include "pz-bookbox.h"
#include "pz-hanky.h"
#include "pz-journalglyph.h"
#include "pz-collar.h"
#include "pz-tornletter.h"
#include "pz-script.h"
#include "pz-tableitems.h"
#include "pz-thorn.h"
#include "pz-triangles.h"
#include "pz-mahjong.h"
#include "pz-scramble.h"
#include "pz-blowgun.h"
#include "pz-bomb.h"
#include "pz-c11sheet.h"
#include "pz-gear.h"
#include "pz-kazmerelbomb.h"
#include "pz-morse.h"
#include "pz-piano.h"
#include "pz-quills.h"
#include "pz-belmarin.h"
#include "pz-key.h"
#include "pz-letterswap.h"
#include "pz-memory.h"
#include "pz-ringbox.h"
#include "pz-slider.h"
#include "pz-tarot.h"
#include "pz-tree.h"
#include "pz-winelabels.h"
#include "pzmode.h"
#include "summarymode.h"

// Complete types for the screens' inline getters.
#include "button.h"
#include "editbox.h"
#include "flashsprite.h"
#include "slider.h"
#include "videosprite.h"

#include "selectplayer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The set-up's case: time enough for any puzzle, and a few hints.
const float CASE_SECONDS = 1500.0f;
const int32_t CASE_HINTS = 3;

// The case of a launcher id: the number after its "c".
int32_t caseOf(const std::string& puzzleId)
{
    // An id that does not start with "c" and a digit, or whose number is outside 1..CASE_COUNT,
    // falls back to case 1. For example, "c3piano" gives atoi("3piano") = 3, while "x1" gives 1.
    if (puzzleId.size() < 3 || puzzleId[0] != 'c' || !isdigit(static_cast<unsigned char>(puzzleId[1])))
        return 1;
    const int32_t id = atoi(puzzleId.c_str() + 1);
    return id >= 1 && id <= DravonikPlayer::CASE_COUNT ? id : 1;
}

// What the city map sets up before it pushes a step: the case in progress,
// its clock, score and hints, and the place being played. Done directly, as
// the set-up of this command; the step itself is then pushed just as the
// map pushes it.
void enterCase(int32_t caseId)
{
    DravonikPlayer* profile = g_pCurrentPlayer;
    if (!profile)
        throw AutoplayFailure("no current profile to play the puzzle with");
    profile->m_nCurrentCase = caseId;
    g_nCurrentCase = caseId;
    g_bQuitCase = false;
    g_nScore = 0;
    g_nHints = CASE_HINTS;
    g_fCaseClock = CASE_SECONDS;
    // Cleared so that the check after the step sees only a completion the step itself made.
    profile->m_bStepCompleted = false;
}

void enterCaseStep(Autoplayer& player, const std::string& puzzleId)
{
    enterCase(caseOf(puzzleId));
    g_pCurrentPlayer->m_sLocPuzzle = puzzleId.c_str();
    g_pCurrentPlayer->m_nLocGameType = LOCATION_PUZZLE;
    // The location is recorded before the step is pushed, in the order the map follows as
    // enterCase's comment describes.
    player.getApp().pushMode(new JustPuzzleMode(puzzleId.c_str()));
}

// A differences step from its start back to the main menu: its pictures
// played difference by difference, then its final puzzle and its summary.
void playCompareStep(Autoplayer& player, MainMenu* menu, Screens* screens)
{
    // The pushed step has to take the top first; otherwise the loop below would end at once on the
    // menu still standing there.
    player.waitUntil([&] { return player.top() != menu; }, "the differences step");
    SceneChoices choices;
    choices.puzzlePutAside = true;
    bool sawScene = false;
    // Every pass counts as still unless a new screen arrived or a move was made; the watch's
    // destructor restores the clock mode it found.
    StuckWatch idle(player);
    GameMode* last = nullptr;
    while (player.top() != menu) {
        GameMode* top = player.top();
        const bool arrived = top != last;
        if (arrived)
            idle.moved();
        last = top;
        // Counted before any move is tried, so a screen that never yields a move fails once the
        // watch's frames and wall-clock seconds are both spent.
        if (idle.stillOneMore())
            throw AutoplayFailure("the differences step stopped on " + Autoplayer::className(top));
        if (CompareMode* scene = dynamic_cast<CompareMode*>(top)) {
            sawScene = true;
            // No move made: one frame lets the scene go on before it is asked again.
            if (playCompareMove(player, scene, arrived, screens))
                idle.moved();
            else
                player.frame();
        } else if (SummaryMode* summary = dynamic_cast<SummaryMode*>(top)) {
            closeSummary(player, summary, screens);
        } else if (!dismissPopup(player, screens) && !solvePuzzleOnTop(player, screens, choices)) {
            player.frame();
        }
    }
    if (!sawScene)
        throw AutoplayFailure("the step ended without showing its pictures");
    // The loop ends on any return to the menu, so a step left unsolved is caught only here.
    if (!g_pCurrentPlayer->m_bStepCompleted)
        throw AutoplayFailure("the differences step ended unsolved");
}

}  // namespace

// Tries each solver's class against the top mode in turn and hands the mode over whole. The first
// cast that matches wins, so a class deriving from another listed one goes to whichever is checked
// earlier. solveCabinet does its own matching and answers whether it took the mode. False when no
// solver fits.
bool solvePuzzleOnTop(Autoplayer& player, Screens* screens, SceneChoices& choices)
{
    GameMode* top = player.top();
    if (PackingPuzzle* packing = dynamic_cast<PackingPuzzle*>(top)) {
        solvePackingPuzzle(player, packing, screens, choices);
        return true;
    }
    if (solveCabinet(player, top, screens, choices))
        return true;
    if (PuzzlePiano* piano = dynamic_cast<PuzzlePiano*>(top)) {
        solvePiano(player, piano, screens);
        return true;
    }
    if (PuzzleQuills* quills = dynamic_cast<PuzzleQuills*>(top)) {
        solveQuills(player, quills, screens);
        return true;
    }
    if (PuzzleMemory* memory = dynamic_cast<PuzzleMemory*>(top)) {
        solveMemory(player, memory, screens);
        return true;
    }
    if (PuzzleArrows* arrows = dynamic_cast<PuzzleArrows*>(top)) {
        solveArrows(player, arrows, screens);
        return true;
    }
    if (PuzzleHandky* hanky = dynamic_cast<PuzzleHandky*>(top)) {
        solveHandky(player, hanky, screens);
        return true;
    }
    if (PuzzleJournalGlyph* journal = dynamic_cast<PuzzleJournalGlyph*>(top)) {
        solveJournalGlyph(player, journal, screens);
        return true;
    }
    if (PuzzleGear* gear = dynamic_cast<PuzzleGear*>(top)) {
        solveGear(player, gear, screens);
        return true;
    }
    if (PuzzleMorse* morse = dynamic_cast<PuzzleMorse*>(top)) {
        solveMorse(player, morse, screens);
        return true;
    }
    if (PuzzleBilliardCypher* cards = dynamic_cast<PuzzleBilliardCypher*>(top)) {
        solveBilliards(player, cards, screens);
        return true;
    }
    if (EightPuzzle* box = dynamic_cast<EightPuzzle*>(top)) {
        solveEightPuzzle(player, box, screens);
        return true;
    }
    if (PuzzleSlider* slider = dynamic_cast<PuzzleSlider*>(top)) {
        solveSlider(player, slider, screens);
        return true;
    }
    if (PuzzleBomb* bomb = dynamic_cast<PuzzleBomb*>(top)) {
        solveBomb(player, bomb, screens);
        return true;
    }
    if (PuzzleKazmerelBomb* hub = dynamic_cast<PuzzleKazmerelBomb*>(top)) {
        solveKazmerelBomb(player, hub, screens);
        return true;
    }
    if (PuzzleKey* key = dynamic_cast<PuzzleKey*>(top)) {
        solveKey(player, key, screens);
        return true;
    }
    if (PuzzleLetterSwap* letters = dynamic_cast<PuzzleLetterSwap*>(top)) {
        solveLetterSwap(player, letters, screens);
        return true;
    }
    if (PuzzleBelmarin* name = dynamic_cast<PuzzleBelmarin*>(top)) {
        solveBelmarin(player, name, screens);
        return true;
    }
    if (PuzzleWineLabels* labels = dynamic_cast<PuzzleWineLabels*>(top)) {
        solveWineLabels(player, labels, screens);
        return true;
    }
    if (DragHomePuzzle* home = dynamic_cast<DragHomePuzzle*>(top)) {
        solveDragHome(player, home, screens);
        return true;
    }
    if (PuzzleLetter_15* letter = dynamic_cast<PuzzleLetter_15*>(top)) {
        solveTornLetter(player, letter, screens);
        return true;
    }
    if (PuzzleBlowgun* blowgun = dynamic_cast<PuzzleBlowgun*>(top)) {
        solveBlowgun(player, blowgun, screens);
        return true;
    }
    if (PuzzleBox* box = dynamic_cast<PuzzleBox*>(top)) {
        solveRingBox(player, box, screens);
        return true;
    }
    if (PuzzleMahjong* tiles = dynamic_cast<PuzzleMahjong*>(top)) {
        solveMahjong(player, tiles, screens);
        return true;
    }
    if (PuzzleScramble* note = dynamic_cast<PuzzleScramble*>(top)) {
        solveScramble(player, note, screens);
        return true;
    }
    if (PuzzleTarot* tarot = dynamic_cast<PuzzleTarot*>(top)) {
        solveTarot(player, tarot, screens);
        return true;
    }
    if (PuzzleTree* tree = dynamic_cast<PuzzleTree*>(top)) {
        solveTree(player, tree, screens);
        return true;
    }
    if (PuzzleTableItems* table = dynamic_cast<PuzzleTableItems*>(top)) {
        solveTableItems(player, table, screens);
        return true;
    }
    if (PuzzleScript* script = dynamic_cast<PuzzleScript*>(top)) {
        solveScript(player, script, screens);
        return true;
    }
    if (PuzzleRotateTriangle* triangles = dynamic_cast<PuzzleRotateTriangle*>(top)) {
        solveRotateTriangle(player, triangles, screens);
        return true;
    }
    if (PuzzleThorn* thorns = dynamic_cast<PuzzleThorn*>(top)) {
        solveThorn(player, thorns, screens);
        return true;
    }
    // One line per solver: if (PuzzleX* p = dynamic_cast<PuzzleX*>(top)) { solveX(player, p, screens); return true; }
    return false;
}

void playPuzzleStep(Autoplayer& player, const std::string& puzzleId, Screens* screens)
{
    const PuzzleLaunch* row = findPuzzleLaunch(puzzleId.c_str());
    // Only puzzle rows are played here, since picture pairs go through playPictureStep. A row
    // without make fails with its class name instead of pushing a step.
    if (!row || row->kind != LAUNCH_PUZZLE)
        throw AutoplayFailure("no puzzle of the id \"" + puzzleId + "\" in the launcher's table");
    if (!row->make)
        throw AutoplayFailure("the puzzle \"" + puzzleId + "\" (" + row->className + ") is not written yet");
    // The menu's pointer is kept: its coming back on top is how the end of the step is known.
    MainMenu* menu = player.waitForTop<MainMenu>();
    enterCaseStep(player, puzzleId);
    player.waitUntil([&] { return player.top() != menu; }, "the puzzle's step");

    // The single-puzzle step cannot be put aside: nothing to put aside here.
    SceneChoices choices;
    choices.puzzlePutAside = true;
    bool sawPuzzle = false;
    StuckWatch idle(player);
    GameMode* last = nullptr;
    while (player.top() != menu) {
        GameMode* top = player.top();
        if (dynamic_cast<PuzzleMode*>(top))
            sawPuzzle = true;
        // A popup or solver that acts resets the watch and loops again without running a frame
        // here.
        if (dismissPopup(player, screens) || solvePuzzleOnTop(player, screens, choices)) {
            idle.moved();
            continue;
        }
        // A puzzle no solver takes would only stand until the watch ran out, so it fails at once,
        // naming its class.
        if (dynamic_cast<PuzzleMode*>(top))
            throw AutoplayFailure("no solver for the puzzle " + Autoplayer::className(top));
        // The step between its puzzle and its end, or a fade.
        if (top != last)
            idle.moved();
        last = top;
        if (idle.stillOneMore())
            throw AutoplayFailure("the puzzle's step stopped on " + Autoplayer::className(top));
        player.frame();
    }
    DravonikPlayer* profile = g_pCurrentPlayer;
    if (!sawPuzzle)
        throw AutoplayFailure("the step ended without showing its puzzle");
    // A step completed by using the skip counts as unsolved.
    if (!profile->m_bStepCompleted || profile->m_bSkipUsed)
        throw AutoplayFailure("the puzzle " + std::string(row->className) + " ended without being solved");
    // Reported in game time, which getGameSeconds reads from the manual clock rather than the
    // wall.
    printf("puzzle %s (%s) solved in %.1f s of game time\n", puzzleId.c_str(), row->className,
           player.getGameSeconds());
    fflush(stdout);
}

int runPuzzle(Autoplayer& player, const std::string& puzzleId, Screens* screens)
{
    // Failures reach the caller as AutoplayFailure thrown from these steps; every path that
    // returns gives 0.
    startToMainMenu(player, screens, "Player");
    playPuzzleStep(player, puzzleId, screens);
    quitFromMainMenu(player, screens);
    return 0;
}

void playUnseenPuzzles(Autoplayer& player, Screens& screens)
{
    // Plays each buildable puzzle in the launcher's table whose screen has not been saved yet.
    // Rows without make are skipped silently here, where playPuzzleStep would throw.
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        if (row.kind != LAUNCH_PUZZLE || !row.make)
            continue;
        std::string name = row.className;
        // Lowered to match screen names, which are the class in lower case.
        for (char& c : name)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (!screens.has(name))
            playPuzzleStep(player, row.id, &screens);
    }
}

void playPictureStep(Autoplayer& player, const std::string& launchId, Screens* screens)
{
    // A picture pair is pushed by enterCaseStep like a puzzle, then played by the differences loop
    // rather than the puzzle loop.
    const PuzzleLaunch* row = findPuzzleLaunch(launchId.c_str());
    if (!row || row->kind != LAUNCH_PICTURE_SCENE)
        throw AutoplayFailure("no picture pair of the id \"" + launchId + "\" in the launcher's table");
    MainMenu* menu = player.waitForTop<MainMenu>();
    enterCaseStep(player, launchId);
    playCompareStep(player, menu, screens);
    printf("picture pair %s played in %.1f s of game time\n", launchId.c_str(), player.getGameSeconds());
    fflush(stdout);
}

void playSheetStep(Autoplayer& player, int32_t caseId, const std::string& scene, Screens* screens)
{
    // Sheets are not looked up in the launcher's table. The case and scene come from the caller,
    // and the sheet mode is pushed directly with the location type LOCATION_C11_SHEET.
    MainMenu* menu = player.waitForTop<MainMenu>();
    enterCase(caseId);
    g_pCurrentPlayer->m_sLocScene = scene.c_str();
    g_pCurrentPlayer->m_nLocGameType = LOCATION_C11_SHEET;
    player.getApp().pushMode(new PuzzleDifferenceCase11(scene.c_str(), "", "", false));
    playCompareStep(player, menu, screens);
    printf("sheet %s played in %.1f s of game time\n", scene.c_str(), player.getGameSeconds());
    fflush(stdout);
}
