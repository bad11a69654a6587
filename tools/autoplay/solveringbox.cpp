// The ring box: turns ring 3 to 0, then ring 1, then ring 2 (each later
// ring leaves the earlier ones alone), clicking each ring where no other
// ring is. Where screens are taken, the skip question is asked first and
// declined.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "playsteps.h"
#include "pz-ringbox.h"
#include "uimanager.h"

#include "custombutton.h"
#include "keycodes.h"
#include "sprite.h"

namespace {

// A point on the ring that the pixel pick gives to it and to no other ring.
bool findRing(PuzzleBox* box, int32_t ring, Point& press)
{
    const TVK::SmartPtr<Sprite> wanted = box->getRingSprites().at(ring);
    const Rect bounds = wanted->getBounds();
    const Point centre = bounds.getCenter();
    // Up from the centre first, then a sweep over the ring's rectangle.
    for (int32_t y = static_cast<int32_t>(centre.y); y >= bounds.top; y -= 2) {
        const Point p(centre.x, static_cast<float>(y));
        if (box->pickSprite(p, box->getRingSprites(), true, 0) == wanted) {
            press = p;
            return true;
        }
    }
    for (int32_t y = bounds.top + 1; y < bounds.bottom; y += 3)
        for (int32_t x = bounds.left + 1; x < bounds.right; x += 3) {
            const Point p(static_cast<float>(x), static_cast<float>(y));
            if (box->pickSprite(p, box->getRingSprites(), true, 0) == wanted) {
                press = p;
                return true;
            }
        }
    return false;
}

}  // namespace

void solveRingBox(Autoplayer& player, PuzzleBox* box, Screens* screens)
{
    player.waitUntil([&] { return player.top() != box || box->getState() == GameMode::STATE_RUNNING; },
                     "the ring box to start");
    settleAndShoot(player, screens, "");
    // On the tour the skip question is shown too, and declined.
    if (screens && !screens->has("dvskippuzzle") && g_pCurrentPlayer->m_nSkips > 0) {
        player.clickButton(PuzzleMode::MSG_SKIP);
        player.waitForTop<DVSkipPuzzle>();
        settleAndShoot(player, screens, "");
        player.pressKey(Key::ESCAPE, 0);
        player.waitUntil([&] { return player.top() == box; }, "the ring box after the skip question");
    }
    const std::vector<int32_t> clicks = box->getRings().solution();
    for (int32_t ring : clicks) {
        if (player.top() != box || box->PuzzleMode::isSolved())
            break;
        Point press;
        if (!findRing(box, ring, press))
            throw AutoplayFailure("ring " + std::to_string(ring + 1) + " of the box cannot be clicked");
        const RingBox before = box->getRings();
        player.clickAt(static_cast<int32_t>(press.x), static_cast<int32_t>(press.y));
        if (player.top() == box && !box->PuzzleMode::isSolved() &&
            box->getRings().getAngle(ring) == before.getAngle(ring))
            throw AutoplayFailure("ring " + std::to_string(ring + 1) + " of the box did not turn");
    }
    if (player.top() == box && !box->PuzzleMode::isSolved())
        throw AutoplayFailure("the ring box stands at 0 but did not open");
    if (player.top() == box) {
        settleAndShoot(player, screens, "opened");
        player.waitUntil([&] { return player.top() != box; }, "the sting to complete the ring box");
    }
}
