// The shooting scene played as a player would: each henchman is clicked
// while he shows at his window, and the passers-by are left alone.
#include "playscenes.h"

#include "shootingmode.h"

// Complete types for the mode's inline getters.
#include "clockmanager.h"
#include "uimanager.h"

#include "label.h"
#include "sprite.h"

namespace {

// Longer than the scene's 0.1 s input guard.
const float GUARD_SECONDS = 0.2f;
// The street has filled with people by then.
const float PICTURE_AFTER_SECONDS = 2.0f;

bool shows(const ShootingMode::Character* c)
{
    return c->pEvidence->pSprite && c->pEvidence->pSprite->isVisible();
}

}  // namespace

bool playShootingMove(Autoplayer& player, ShootingMode* scene, bool arrived, Screens* screens)
{
    if (arrived) {
        player.waitSeconds(GUARD_SECONDS);
        return true;
    }
    if (player.top() != scene || scene->getNormalLeft() == 0)
        return false;
    for (const TVK::ListNode<ShootingMode::Character*>* n = scene->getCharacters().getHead(); n; n = n->next) {
        const ShootingMode::Character* c = n->value;
        if (!ShootingMode::isHenchman(c) || !c->bActive || c->pEvidence->bFound || !shows(c))
            continue;
        // The picture first: a henchman standing at his window among the
        // street's people. He is spared until then.
        if (screens && !screens->has(Autoplayer::screenName(scene))) {
            if (c->nPhase != ShootingMode::PHASE_STAY || c->nPose == ShootingMode::POSE_SIDE ||
                scene->getSceneTime() < PICTURE_AFTER_SECONDS)
                return false;
            screens->shoot(player);
        }
        // The middle of his hit area: a passer-by there too would be taken
        // only after him, as the henchmen come first in the scene's list.
        const Point centre = c->pEvidence->rcArea.getCenter();
        player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
        return true;
    }
    return false;
}
