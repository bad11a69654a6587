// The suspects scene played through clicks: the grid sorted by the scene's
// own categories and each suspect's attributes, then, turn by turn, the
// suspect whose item picture has changed picked until the culprit is
// revealed.
#include "playscenes.h"

#include "lineupmode.h"

// Complete types for the mode's inline getters.
#include "clockmanager.h"
#include "custombutton.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "uimanager.h"

namespace {

// Longer than a scene's input guard.
const float GUARD_SECONDS = 0.2f;
// A swap plays for a third of a second.
const int32_t SWAP_FRAMES = 120;
// A pick is taken on the click's release; a click the scene did not take is
// made again, this many times in all.
const float PICK_SECONDS = 4.0f;
const int32_t PICK_CLICKS = 3;

void clickSuspect(Autoplayer& player, const SMSuspect* suspect)
{
    const Point p = suspect->pPortrait->getPosition();
    player.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

// The cell whose column and row categories are both among the suspect's
// attributes; false when none is.
bool cellOf(const SuspectsMode* scene, const SMSuspect* suspect, int32_t& column, int32_t& row)
{
    const TVK::List<TVK::String>& columns = scene->getCategories(SuspectsMode::AXIS_COLUMNS);
    const TVK::List<TVK::String>& rows = scene->getCategories(SuspectsMode::AXIS_ROWS);
    for (int32_t c = 0; c < columns.size(); ++c)
        for (int32_t r = 0; r < rows.size(); ++r)
            if (suspect->hasAttribute(columns.at(c)) && suspect->hasAttribute(rows.at(r))) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

// One swap towards the solved grid: a misplaced suspect (the selected one
// first) and the suspect standing in its cell.
bool arrangeMove(Autoplayer& player, SuspectsMode* scene)
{
    if (scene->getPartner())
        return false;
    const TVK::List<SMSuspect*>& grid = scene->getGridSuspects();
    SMSuspect* selected = scene->getSelected();
    SMSuspect* moving = selected && !scene->isPlaced(selected) ? selected : nullptr;
    for (const TVK::ListNode<SMSuspect*>* n = grid.getHead(); n && !moving; n = n->next)
        if (!scene->isPlaced(n->value))
            moving = n->value;
    if (!moving)
        return false;
    int32_t column = 0, row = 0;
    if (!cellOf(scene, moving, column, row))
        throw AutoplayFailure("suspect " + std::string(moving->id.c_str()) + " fits no cell of the grid");
    SMSuspect* there = grid.at(column + row * scene->getColumnCount());
    if (selected && selected != moving)
        clickSuspect(player, selected);  // let go of a placed suspect
    if (scene->getSelected() != moving)
        clickSuspect(player, moving);
    clickSuspect(player, there);
    player.waitUntil([&] { return player.top() != scene || !scene->getPartner(); }, "the swap to end", SWAP_FRAMES);
    return true;
}

// The suspect still in play whose item sprite no longer shows its base
// picture.
SMSuspect* changedSuspect(SuspectsMode* scene)
{
    for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next) {
        SMSuspect* suspect = n->value;
        if (suspect->bRuledOut || !suspect->pItem || !suspect->pItem->getImage())
            continue;
        const TVK::String shown = suspect->pItem->getImage()->getName().toLower();
        if (shown != suspect->sItemPictures[SMSuspect::ITEM_BASE].toLower())
            return suspect;
    }
    return nullptr;
}

}  // namespace

bool playSuspectsMove(Autoplayer& player, SuspectsMode* scene, bool arrived, Screens* screens)
{
    if (arrived) {
        player.waitSeconds(GUARD_SECONDS);
        return true;
    }
    const std::string name = scene->getSuspectsSceneName().c_str();
    switch (scene->getState()) {
    case SuspectsMode::STATE_ARRANGING:
        settleAndShoot(player, screens, name);
        return player.top() == scene && arrangeMove(player, scene);
    case SuspectsMode::STATE_MEMORISE: {
        const TVK::SmartPtr<CustomButton> button = scene->getContinueButton();
        const SMSuspect* first = scene->getGridSuspects().isEmpty() ? nullptr : scene->getGridSuspects().first();
        // The items have faded in (the first time, a tip over Continue).
        if (!button || !first || !first->pMagnifier || first->pMagnifier->getOpacity() < 1.0f)
            return false;
        player.waitSeconds(GUARD_SECONDS);
        if (player.top() != scene || !scene->getContinueButton())
            return false;
        player.click(button.get());
        return true;
    }
    case SuspectsMode::STATE_PICK: {
        // The items of a turn, one of them changed.
        settleAndShoot(player, screens, name + "-items");
        if (player.top() != scene || scene->getState() != SuspectsMode::STATE_PICK)
            return false;
        SMSuspect* changed = changedSuspect(scene);
        if (!changed)
            throw AutoplayFailure("no suspect's item has changed in this turn");
        // Waited for in the game's time: a wait of frames with a wall-clock
        // allowance ends after as little game time as slow frames (the
        // sanitizers, a loaded machine) leave it.
        const auto taken = [&] { return player.top() != scene || scene->getState() != SuspectsMode::STATE_PICK; };
        for (int32_t click = 1; click <= PICK_CLICKS; ++click) {
            clickSuspect(player, changed);
            if (player.waitGameSeconds(taken, PICK_SECONDS))
                return true;
        }
        const Point p = changed->pPortrait->getPosition();
        const SMSuspect* under = scene->suspectAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        const SMSuspect* partner = scene->getPartner();
        throw AutoplayFailure("the pick of " + std::string(changed->id.c_str()) + " was not taken after " +
                              std::to_string(PICK_CLICKS) + " clicks; the turn changed " +
                              (partner ? partner->id.c_str() : "no one") + ", the pointer is on " +
                              (under ? under->id.c_str() : "no one"));
    }
    case SuspectsMode::STATE_END:
        settleAndShoot(player, screens, name + "-culprit");
        return false;
    default:
        // Headers appearing, points counting, the turn's change playing.
        return false;
    }
}
