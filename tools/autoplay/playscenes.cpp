#include "playscenes.h"

#include "comparemode.h"
#include "comparepicture.h"
#include "evidencemode.h"
#include "pz-basket.h"
#include "pz-bookbox.h"
#include "pz-c11sheet.h"
#include "summarymode.h"

// Complete types for the modes' inline getters.
#include "clockmanager.h"
#include "uimanager.h"

#include "button.h"
#include "custombutton.h"
#include "label.h"
#include "sprite.h"

namespace {

// Longer than the scene's 0.1 s input guard.
const float GUARD_SECONDS = 0.2f;
// Every piece of a solved basket lies at this offset from the screen corner.
const Point BASKET_SOLUTION(260.0f, 140.0f);
// The books as drawn are two pixels higher than the box: the third stack sits
// two pixels higher than the rest.
const Point BOOK_BOX_SOLUTION(260.0f, 52.0f);
const Point BOOK_BOX_THIRD(260.0f, 50.0f);
// A hint is spent by the click that asks for it.
const int32_t HINT_FRAMES = 10;
// The grid a piece's shape is searched on for a pixel of its own.
const int32_t GRAB_STEP = 3;

// The button is shown, enabled and on the mode on top.
bool isOffered(Autoplayer& player, Button* button)
{
    return button && player.findButton(player.top(), button->getCommandId()) == button;
}

Point solutionOf(PackingPuzzle* puzzle, int32_t piece)
{
    if (dynamic_cast<PuzzleBookBox*>(puzzle))
        return piece == 2 ? BOOK_BOX_THIRD : BOOK_BOX_SOLUTION;
    return BASKET_SOLUTION;
}

// A point of the piece's shape where the press picks that piece, and from
// which the drag's end stays inside the puzzle's limit for the pointer
// (the basket's; the book box limits the picture, which ends inside).
bool findGrab(PackingPuzzle* puzzle, int32_t piece, const Point& shift, Point& grab)
{
    const TVK::SmartPtr<Sprite> wanted = puzzle->getPieces().at(piece);
    const Rect limit = puzzle->getDragLimit();
    const bool pointerLimited = dynamic_cast<PuzzleBasket*>(puzzle) != nullptr;
    for (const TVK::ListNode<Rect>* n = puzzle->getShape(piece).getHead(); n; n = n->next) {
        for (int32_t y = n->value.top + 1; y < n->value.bottom; y += GRAB_STEP) {
            for (int32_t x = n->value.left + 1; x < n->value.right; x += GRAB_STEP) {
                const int32_t toX = x + static_cast<int32_t>(shift.x);
                const int32_t toY = y + static_cast<int32_t>(shift.y);
                if (pointerLimited && (toX < limit.left || toX >= limit.right || toY < limit.top || toY >= limit.bottom))
                    continue;
                const Point p(static_cast<float>(x), static_cast<float>(y));
                if (puzzle->pickSprite(p, puzzle->getPieces(), true, 0) == wanted) {
                    grab = p;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool playEvidenceMove(Autoplayer& player, EvidenceMode* scene, bool arrived, Screens* screens, SceneChoices& choices)
{
    settleAndShoot(player, screens, scene->getSceneName().c_str());
    if (arrived) {
        player.waitSeconds(GUARD_SECONDS);
        return true;
    }
    if (player.top() != scene || scene->getNormalLeft() == 0)
        return false;
    if (!choices.hintUsed) {
        if (Button* hint = player.findButton(scene, PlayMode::CMD_HINT)) {
            choices.hintUsed = true;
            const int used = scene->getHintsUsed();
            player.click(hint);
            player.waitUntil([&] { return scene->getHintsUsed() > used; }, "the hint to be spent", HINT_FRAMES);
            return true;
        }
    }
    // The list holds only what may be found now: a sequential group's
    // objects join it once their parent group is complete. The hat goes
    // first: the scene ends with its last listed find, and a hat still
    // lying there then is lost for the case.
    const Evidence* next = nullptr;
    for (const TVK::ListNode<Evidence*>* n = scene->getItems().getHead(); n; n = n->next) {
        const Evidence* item = n->value;
        if (!item->bFound && (!next || (item->nKind == EvidenceTag::KIND_HAT && next->nKind != EvidenceTag::KIND_HAT)))
            next = item;
    }
    if (!next)
        return false;
    const Point centre = next->rcArea.getCenter();
    player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    return true;
}

bool playCompareMove(Autoplayer& player, CompareMode* scene, bool arrived, Screens* screens)
{
    // The one case-11 sheet is shot under its class's name alone.
    const bool sheet = dynamic_cast<PuzzleDifferenceCase11*>(scene) != nullptr;
    settleAndShoot(player, screens, sheet ? "" : scene->getSceneName().c_str());
    if (arrived) {
        player.waitSeconds(GUARD_SECONDS);
        return true;
    }
    if (player.top() != scene)
        return false;
    Rect area;
    if (ComparePicture* pair = dynamic_cast<ComparePicture*>(scene)) {
        if (pair->getItems().isEmpty())
            return false;
        area = pair->getItems().first()->rcArea;
    } else {
        // A difference waiting for its puzzle reopens it; the hat goes
        // first, before the last difference ends the scene.
        const Clue* next = nullptr;
        for (const TVK::ListNode<Clue*>* n = scene->getClues().getHead(); n; n = n->next)
            if (!n->value->bFound && (!next || (n->value->nKind == Clue::KIND_HAT && next->nKind != Clue::KIND_HAT)))
                next = n->value;
        if (!next)
            return false;
        area = next->rcArea;
    }
    const Point centre = area.getCenter();
    player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    return true;
}

void solvePackingPuzzle(Autoplayer& player, PackingPuzzle* puzzle, Screens* screens, SceneChoices& choices)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the puzzle to start");
    settleAndShoot(player, screens, "");
    if (player.top() != puzzle)
        return;
    if (!choices.puzzlePutAside && isOffered(player, puzzle->getSolveLaterButton().get())) {
        choices.puzzlePutAside = true;
        player.click(puzzle->getSolveLaterButton().get());
        player.waitUntil([&] { return player.top() != puzzle; }, "the puzzle to be put aside");
        return;
    }
    for (int32_t piece = 0; piece < puzzle->getPieces().size(); ++piece) {
        if (player.top() != puzzle || puzzle->isSolved())
            break;
        const Point to = solutionOf(puzzle, piece);
        const Point at = puzzle->getPieces().at(piece)->getPosition();
        if (at == to)
            continue;
        const Point shift(to.x - at.x, to.y - at.y);
        Point grab;
        if (!findGrab(puzzle, piece, shift, grab))
            throw AutoplayFailure("piece " + std::to_string(piece) + " of " + Autoplayer::className(puzzle) +
                                  " cannot be taken");
        const int32_t x = static_cast<int32_t>(grab.x);
        const int32_t y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + static_cast<int32_t>(shift.x), y + static_cast<int32_t>(shift.y));
        if (puzzle->getPieces().at(piece)->getPosition() != to)
            throw AutoplayFailure("piece " + std::to_string(piece) + " of " + Autoplayer::className(puzzle) +
                                  " did not reach its place");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the puzzle");
}

void closeSummary(Autoplayer& player, SummaryMode* summary, Screens* screens)
{
    // The picture shows the figures counted to their end, where they add up.
    if (screens)
        player.waitUntil([&] { return player.top() != summary || !summary->isCounting(); }, "the summary's figures");
    settleAndShoot(player, screens, "");
    if (player.top() != summary)
        return;
    player.clickButton(SummaryMode::ID_CONTINUE);
    player.waitUntil([&] { return player.top() != summary; }, "the end of the summary");
}
