// The shooting scene's windows and figures: where a figure shows itself,
// in which pose, and how it comes, stays and goes.
#include "shootingmode.h"

#include "clockmanager.h"
#include "magglass.h"
#include "uimanager.h"

#include "animation.h"
#include "animsprite.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

// Scene offset in screen pixels, added after placeFigure has halved a picture-pixel y.
const int32_t SCENE_TOP = 20;
const int32_t FIGURE_DEPTH = 5;
const int LENS_ANIMATION = 1;
// Standing on the window's line, centred.
const int32_t FIGURE_ALIGN = Font::ALIGN_HCENTER | Font::ALIGN_BOTTOM | Font::ALIGN_VCENTER;
// A leaning figure waits this far outside its jamb, in picture pixels.
const int32_t LEAN_OFFSET = 16;
// The hit rectangle around the figure's point on the screen.
const int32_t HIT_LEFT = 10;
const int32_t HIT_RIGHT = 20;
const int32_t HIT_UP = 30;
const int32_t HIT_DOWN = 10;

// Time for a front figure to rise or sink and a leaning one to lean in or out; a quick figure uses
// QUICK_COME_SECONDS instead.
const float COME_SECONDS = 0.5f;
const float QUICK_COME_SECONDS = 0.3f;
// A figure is quick when rand() % 10 is below this, so when the draw is 0, 1 or 2: three draws in
// ten.
const int QUICK_IN_TEN = 3;

// Name prefixes of the figure pictures; createFigures appends "front" or "side" to build a picture
// name.
const char* const HENCHMAN_FIGURES[] = {"c16_henchman1_", "c16_henchman2_"};
const char* const PASSER_BY_FIGURES[] = {"c16_man1_",   "c16_man2_",   "c16_man3_",   "c16_woman1_", "c16_woman2_",
                                         "c16_woman3_", "c16_woman4_", "c16_woman5_", "c16_woman6_"};

// Draws one entry with rand() % N, where N comes from the array's type, so adding a name needs no
// count to change.
template <size_t N>
const char* pickFigure(const char* const (&names)[N])
{
    return names[rand() % N];
}

}  // namespace

// x, y, path width, path shift, left jamb, right jamb: picture pixels.
const ShootingMode::Window ShootingMode::WINDOW_TABLE[WINDOW_COUNT] = {
    {false, 90, 200, 150, 0, 63, 115},      {false, 417, 200, 150, 0, 387, 442},
    {false, 765, 200, 150, 0, 730, 784},    {false, 1068, 200, 150, 0, 1029, 1083},
    {false, 126, 485, 120, 0, 97, 146},     {false, 414, 485, 120, 0, 402, 451},
    {false, 759, 485, 120, 0, 722, 771},    {false, 1019, 485, 120, 0, 1002, 1050},
    {false, 33, 670, 80, 0, 10, 55},        {false, 104, 670, 80, 10, 99, 144},
    {false, 228, 670, 80, 0, 202, 247},     {false, 350, 670, 115, 10, 336, 396},
    {false, 515, 670, 120, 0, 474, 532},    {false, 653, 670, 110, 0, 631, 690},
    {false, 786, 670, 100, 10, 766, 826},   {false, 950, 670, 100, 0, 918, 962},
    {false, 1050, 670, 90, 0, 1019, 1064},  {false, 1120, 670, 90, 15, 1107, 1150},
    {false, 62, 810, 90, -10, 37, 77},      {false, 167, 810, 80, -10, 137, 178},
    {false, 245, 810, 90, -10, 217, 259},   {false, 400, 810, 90, -10, 366, 419},
    {false, 507, 810, 90, -10, 472, 524},   {false, 656, 810, 90, 10, 641, 693},
    {false, 783, 810, 90, -10, 747, 797},   {false, 940, 810, 90, -20, 908, 947},
    {false, 1000, 810, 80, 10, 988, 1026},  {false, 1117, 810, 70, -4, 1087, 1126},
    {false, 1180, 810, 70, 8, 1170, 1200},  {false, 385, 940, 90, 10, 375, 421},
    {false, 495, 940, 90, 10, 486, 532},    {false, 645, 940, 90, 10, 634, 680},
    {false, 779, 940, 90, -10, 747, 793},   {false, 910, 940, 80, 0, 883, 921},
    {false, 997, 940, 80, 0, 971, 1006},    {false, 1079, 940, 80, 0, 1054, 1087},
    {false, 1145, 940, 80, 16, 1138, 1174},
};

// Deletes the old windows and copies every table entry, so occupancy changed during play never
// touches the constant table and each window starts with the table's flag.
void ShootingMode::buildWindows()
{
    m_lWindows.deleteAll();
    for (int32_t i = 0; i < WINDOW_COUNT; ++i)
        m_lWindows.append(new Window(WINDOW_TABLE[i]));
}

// Keeps drawing random indexes until one is unoccupied, so a caller relies on at least one window
// being free.
int32_t ShootingMode::pickFreeWindow()
{
    for (;;) {
        const int32_t i = rand() % WINDOW_COUNT;
        if (!m_lWindows.at(i)->bOccupied)
            return i;
    }
}

// Among henchmen neither found nor already shown, draws one at random, reserves a free window for
// it at once, gives it pose 0, 1 or 2 and starts its way in. It does nothing when none are
// waiting.
void ShootingMode::showNextHenchman()
{
    TVK_TRACE();
    TVK::List<Character*> waiting;
    for (const TVK::ListNode<Character*>* n = m_lCharacters.getHead(); n; n = n->next) {
        Character* c = n->value;
        if (isHenchman(c) && !c->pEvidence->bFound && !c->bActive)
            waiting.append(c);
    }
    if (waiting.isEmpty())
        return;
    Character* next = waiting.at(rand() % waiting.size());
    next->nWindow = pickFreeWindow();
    m_lWindows.at(next->nWindow)->bOccupied = true;
    next->bActive = true;
    createFigures(next, rand() % 3);
    startPhase(next, PHASE_IN);
}

// Builds the sprite for the character's window and pose and registers it with the scene and any
// lens. Facing, animation and picture are reset first, so nothing of a previous appearance carries
// over. nWindow must already be set and any old sprite dropped.
void ShootingMode::createFigures(Character* pCharacter, int32_t pose)
{
    TVK_TRACE();
    TVK_ASSERT(pCharacter->nWindow > -1);
    GameApp* app = getApp();
    Evidence* pEv = pCharacter->pEvidence;
    const Window* window = m_lWindows.at(pCharacter->nWindow);
    const TVK::String figure = isHenchman(pCharacter) ? pickFigure(HENCHMAN_FIGURES) : pickFigure(PASSER_BY_FIGURES);
    pCharacter->nPose = pose;
    pCharacter->nFacing = 0;
    pCharacter->pAnim = nullptr;
    pCharacter->pPicture = nullptr;

    // A lean figure is animated from the lean template, with the front picture's name as its
    // parameter. It waits outside a jamb: for window 0, facing 0 gives 63 - 16 = 47 and facing 1
    // gives 115 + 16 = 131.
    if (pose == POSE_LEAN) {
        pCharacter->sFigure = figure + "front";
        TVK::List<TVK::String> params;
        params.append(pCharacter->sFigure);
        const TVK::String key = figure + "_lean";
        TVK::SmartPtr<Animation> animation = app->getAnimationWithParams("c16_lean.template", key.c_str(), params);
        pCharacter->pAnim = new AnimSprite(animation, 0, 0, FIGURE_DEPTH);
        // The same AnimSprite is drawn through pEv->pSprite and driven by updateFigure through
        // pAnim.
        pEv->pSprite = TVK::SmartPtr<Sprite>(pCharacter->pAnim.get());
        pCharacter->nFacing = rand() % 2;
        placeFigure(pEv, pCharacter->nFacing == 0 ? window->nLeft - LEAN_OFFSET : window->nRight + LEAN_OFFSET,
                    window->nY);
    } else {
        pEv->pSprite = new Sprite(loadImage("emptypixel"), 0, 0, FIGURE_DEPTH);
        pCharacter->sFigure = figure + (pose == POSE_FRONT ? "front" : "side");
        // A copy: the cached picture is shared by every figure showing it,
        // and a mirror or a cut must not reach the others.
        TVK::SmartPtr<Image> picture = loadImage(pCharacter->sFigure)->clone();
        picture->alignHotspot(FIGURE_ALIGN);
        int32_t x = window->nX;
        if (pose == POSE_SIDE) {
            pCharacter->nFacing = rand() % 2 == 0 ? 0 : 1;
            if (pCharacter->nFacing == 1)
                picture->flipHorizontal();
            // A side figure starts at one end of its path. For window 0 (x 90, width 150, shift 0)
            // that is x 15 facing 0, or 165 facing 1 with the picture mirrored.
            const int32_t half = window->nWidth / 2;
            x = window->nX + window->nSideOffset + (pCharacter->nFacing == 0 ? -half : half);
        }
        pCharacter->pPicture = picture;
        pEv->pSprite->setImage(picture);
        placeFigure(pEv, x, window->nY);
    }
    addSprite(pEv->pSprite);
    if (m_pLens)
        m_pLens->addSprite(pEv->pSprite, LENS_ANIMATION);
}

// Maps picture pixels to the screen at half size: window 0's (90, 200) lands at (SCENE_X + 45,
// 120). Its hit rectangle then runs from (SCENE_X + 35, 90) to (SCENE_X + 65, 130). Every call
// refreshes rcArea, so the hit area follows a walking figure.
void ShootingMode::placeFigure(Evidence* pEv, int32_t x, int32_t y)
{
    const int32_t sx = SCENE_X + x / 2;
    const int32_t sy = SCENE_TOP + y / 2;
    pEv->pSprite->setPosition(sx, sy);
    pEv->pSprite->setScale(0.5f);
    pEv->rcArea = Rect(sx - HIT_LEFT, sy - HIT_UP, sx + HIT_RIGHT, sy + HIT_DOWN);
}

// Each call draws anew whether the figure is quick and how long it stays: 1 to 3 seconds if quick,
// otherwise 1 to 5. A side figure ignores the phase, stays in PHASE_IN and walks once for 1 to 4
// or 1 to 6 seconds. A lean figure's way in and out ends when its animation stops, not when the
// timer does.
void ShootingMode::startPhase(Character* pCharacter, int32_t phase)
{
    TVK_TRACE();
    const bool quick = rand() % 10 < QUICK_IN_TEN;
    const float come = quick ? QUICK_COME_SECONDS : COME_SECONDS;
    // Whole seconds of standing at the window.
    const float stay = static_cast<float>(quick ? rand() % 3 + 1 : rand() % 5 + 1);
    switch (pCharacter->nPose) {
    case POSE_FRONT:
        TVK_ASSERT(phase >= PHASE_IN && phase <= PHASE_OUT);
        pCharacter->nPhase = phase;
        pCharacter->pTimer->setPeriod(phase == PHASE_STAY ? stay : come, true);
        showRows(pCharacter, phase == PHASE_IN ? 0.0f : 1.0f);
        break;
    case POSE_SIDE:
        pCharacter->nPhase = PHASE_IN;
        pCharacter->pTimer->setPeriod(static_cast<float>(quick ? rand() % 4 + 1 : rand() % 6 + 1), true);
        break;
    case POSE_LEAN: {
        TVK_ASSERT(phase >= PHASE_IN && phase <= PHASE_OUT);
        pCharacter->nPhase = phase;
        AnimSprite* anim = pCharacter->pAnim.get();
        TVK_ASSERT(anim);
        const char* side = pCharacter->nFacing == 0 ? "left" : "right";
        const TVK::String in = TVK::String::format("in_%s", side);
        if (phase == PHASE_STAY) {
            pCharacter->pTimer->setPeriod(stay, true);
            // Leaned in already: the last picture of the way in.
            anim->play(in, 1.0f, 0);
            anim->setFrame(anim->getFrameCount(in.c_str()) - 1, 0.0f);
            anim->stop();
            break;
        }
        const TVK::String name = phase == PHASE_IN ? in : TVK::String::format("out_%s", side);
        pCharacter->pTimer->setPeriod(come, true);
        // The speed is the frame count over the come time, for example 6 frames over 0.5 s gives
        // 12, so the lean lasts as long as a front figure's rise.
        anim->play(name, static_cast<float>(anim->getFrameCount(name.c_str())) / come, 0);
        break;
    }
    default:
        TVK_ASSERT(!"a figure has no pose beyond lean");
    }
}

// Shows the top share of the uncut picture: a 120-row picture at share 0.25 shows 30 rows. The cut
// is aligned like the whole picture, so its lowest row stands on the window line. It does nothing
// for a lean figure, whose pPicture is null.
void ShootingMode::showRows(Character* pCharacter, float share)
{
    const TVK::SmartPtr<Sprite> sprite = pCharacter->pEvidence->pSprite;
    const TVK::SmartPtr<Image> picture = pCharacter->pPicture;
    if (!sprite || !picture)
        return;
    const int32_t height = picture->getHeight();
    const int32_t rows = static_cast<int32_t>(static_cast<float>(height) * share);
    // No row: between two appearances, and not to be hit.
    sprite->setVisible(rows > 0);
    if (rows <= 0)
        return;
    if (rows >= height) {
        sprite->setImage(picture);
        return;
    }
    TVK::SmartPtr<Image> cut = picture->subImage(0, 0, picture->getWidth(), rows);
    cut->alignHotspot(FIGURE_ALIGN);
    sprite->setImage(cut);
}

// Takes the sprite out of the lens and the scene and clears every reference to it; the window
// stays occupied.
void ShootingMode::dropSprite(Character* pCharacter)
{
    Evidence* pEv = pCharacter->pEvidence;
    if (pEv->pSprite) {
        if (m_pLens)
            m_pLens->removeSprite(pEv->pSprite);
        removeSprite(pEv->pSprite);
    }
    pEv->pSprite = nullptr;
    pCharacter->pAnim = nullptr;
    pCharacter->pPicture = nullptr;
}

// Gives a finished figure a new free window, picture and pose and starts it coming in again. A
// free window other than its current one must exist.
void ShootingMode::relocateFigure(Character* pCharacter)
{
    TVK_TRACE();
    // Taken before the old one is let go: never the window just left.
    const int32_t window = pickFreeWindow();
    m_lWindows.at(window)->bOccupied = true;
    if (pCharacter->nWindow >= 0)
        m_lWindows.at(pCharacter->nWindow)->bOccupied = false;
    pCharacter->nWindow = window;
    dropSprite(pCharacter);
    createFigures(pCharacter, rand() % 3);
    startPhase(pCharacter, PHASE_IN);
}

void ShootingMode::update(float dt)
{
    TVK_TRACE();
    EvidenceMode::update(dt);
    // Only the scene on top plays: a tip, menu or dialog holds the street.
    if (getApp()->getTopMode() != this)
        return;
    // A found figure frees its window once and is skipped from then on. The timer advances before
    // updateFigure, so progress and done already include this frame.
    for (const TVK::ListNode<Character*>* n = m_lCharacters.getHead(); n; n = n->next) {
        Character* c = n->value;
        if (c->pEvidence->bFound) {
            if (c->nWindow >= 0) {
                m_lWindows.at(c->nWindow)->bOccupied = false;
                c->nWindow = -1;
            }
            continue;
        }
        if (!c->bActive || !c->pEvidence->pSprite)
            continue;
        c->pTimer->update(dt);
        updateFigure(c, dt);
    }
    if (m_pLens && m_pLens->isActive())
        m_pLens->render();
}

// Front: IN reveals rows along the timer, STAY waits, OUT hides rows, then the figure relocates.
// Side: at progress 0.5, window 0 facing 0 puts it at 15 + 150 * 0.5 = 90. Lean: STAY waits on the
// timer, while IN and OUT wait on the animation.
void ShootingMode::updateFigure(Character* c, float dt)
{
    const float progress = c->pTimer->getProgress();
    const bool done = c->pTimer->isDone();
    const Window* window = m_lWindows.at(c->nWindow);
    switch (c->nPose) {
    case POSE_FRONT:
        if (c->nPhase == PHASE_IN) {
            showRows(c, progress);
            if (done)
                startPhase(c, PHASE_STAY);
        } else if (c->nPhase == PHASE_STAY) {
            if (done)
                startPhase(c, PHASE_OUT);
        } else {
            showRows(c, 1.0f - progress);
            if (done)
                relocateFigure(c);
        }
        break;
    case POSE_SIDE: {
        const int32_t half = window->nWidth / 2;
        const int32_t from = window->nX + window->nSideOffset - half;
        const int32_t to = window->nX + window->nSideOffset + half;
        const float share = c->nFacing == 0 ? progress : 1.0f - progress;
        const int32_t x = from + static_cast<int32_t>(static_cast<float>(to - from) * share);
        placeFigure(c->pEvidence, x, window->nY);
        if (done)
            relocateFigure(c);
        break;
    }
    case POSE_LEAN:
        if (c->nPhase == PHASE_STAY) {
            if (done)
                startPhase(c, PHASE_OUT);
        } else {
            c->pAnim->update(dt);
            if (!c->pAnim->isPlaying()) {
                if (c->nPhase == PHASE_IN)
                    startPhase(c, PHASE_STAY);
                else
                    relocateFigure(c);
            }
        }
        break;
    default:
        break;
    }
}
