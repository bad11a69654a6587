#ifndef DRAVONIK_SHOOTINGMODE_H
#define DRAVONIK_SHOOTINGMODE_H

#include "evidencemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class AnimSprite;
class Image;
class Timer;

// The shooting scene of the last case: a street front with 37 windows in
// which henchmen and passers-by show themselves for a moment. Every henchman
// must be hit, one at a time on the front, while hitting a passer-by costs a
// minute of the case. Built on the hidden-object scene, whose lens, click,
// hit test, list entry, end and summary it keeps; the set-up is fixed rather
// than read from a script, and only the number of henchmen left is saved.
// Owns its windows and figures; the objects behind the figures belong to the
// base.
class ShootingMode : public EvidenceMode {
public:
    enum {
        WINDOW_COUNT = 37,
        HENCHMEN = 12,
        PASSERS_BY = 8,
        FIGURE_POINTS = 100,
        // The passers-by's group: no list entry, not counted toward the end.
        KIND_PASSER_BY = 3
    };
    enum Pose { POSE_FRONT = 0, POSE_SIDE = 1, POSE_LEAN = 2 };
    enum Phase { PHASE_IN = 0, PHASE_STAY = 1, PHASE_OUT = 2 };
    // The case time a passer-by hit costs.
    static constexpr float PASSER_BY_PENALTY = 60.0f;

    // One opening of the street front, in the picture's pixels (twice the
    // screen's): nY is the line the figures stand on.
    struct Window {
        bool bOccupied;
        int32_t nX;
        int32_t nY;
        // The path of a figure walking past, and its shift in x.
        int32_t nWidth;
        int32_t nSideOffset;
        // The jambs a leaning figure comes from.
        int32_t nLeft;
        int32_t nRight;
    };

    // One figure on the front: a henchman or a passer-by.
    struct Character {
        Character();

        Evidence* pEvidence;
        // Times the current phase or walk; clamped, so progress stays in
        // [0, 1].
        TVK::SmartPtr<Timer> pTimer;
        // The picture last shown, e.g. "c16_man2_front".
        TVK::String sFigure;
        int32_t nWindow;
        int32_t nPhase;
        // 1: mirrored, walks right to left and leans in from the right.
        int32_t nFacing;
        int32_t nPose;
        bool bActive;
        // The whole picture a rising or sinking figure is cut from.
        TVK::SmartPtr<Image> pPicture;
        // The leaning figure's sprite; null in the other poses.
        TVK::SmartPtr<AnimSprite> pAnim;
    };

    ShootingMode(const char* sceneName, const char* title, const char* text, bool subScene, bool silhouette,
                 int endOfMapCount);
    ~ShootingMode() override;

    // The help pages become the shooting scene's; its tip shows once.
    void onBeginMode() override;
    // Moves every figure on through its phases.
    void update(float dt) override;
    // Only the number of henchmen still to hit.
    void saveState() override;
    // That number back. With none left the end starts at once, as a scene
    // left during its last seconds would otherwise wait for a hit that can
    // never come.
    void restoreState() override;
    // Points at the henchman on the front; false when none is.
    bool showHint() override;
    // The fixed set-up: pictures, windows, henchmen and passers-by.
    void loadScene(const char* sceneName) override;
    // A hit on a figure that shows: a henchman scores and sends the next, a
    // passer-by costs a minute.
    void onEvidenceFound(Evidence* pEv) override;

    // A new figure of the group, active, without a window; counts toward
    // the end when counts is set.
    Character* addCharacter(EvidenceTag* tag, int points, bool counts);
    // A random window nobody uses; the caller marks it occupied.
    int32_t pickFreeWindow();
    // The figure's sprite for the pose at its window.
    void createFigures(Character* pCharacter, int32_t pose);
    void startPhase(Character* pCharacter, int32_t phase);
    // The sprite at (x, y) of the picture; the hit rectangle around it.
    void placeFigure(Evidence* pEv, int32_t x, int32_t y);
    // A new window (never the one just left), pose and entrance.
    void relocateFigure(Character* pCharacter);
    // Sends a henchman not yet out onto the front; none left: nothing.
    void showNextHenchman();
    void buildWindows();

    const TVK::List<Window*>& getWindows() const { return m_lWindows; }
    const TVK::List<Character*>& getCharacters() const { return m_lCharacters; }
    // The figure of the object, or null.
    Character* findCharacter(const Evidence* pEv) const;
    static bool isHenchman(const Character* pCharacter);

    // The window table, in list order.
    static const Window WINDOW_TABLE[WINDOW_COUNT];

private:
    ShootingMode(const ShootingMode&) = delete;
    ShootingMode& operator=(const ShootingMode&) = delete;

    void updateFigure(Character* pCharacter, float dt);
    // A rising or sinking figure shows this share of its picture's rows.
    void showRows(Character* pCharacter, float share);
    // Takes the sprite off the lens and the mode.
    void dropSprite(Character* pCharacter);
    void hitPasserBy(Evidence* pEv);
    void hitHenchman(Evidence* pEv);
    EvidenceTag* makeGroup(const TVK::String& name, int32_t kind);
    void startEnd();

    TVK::List<Window*> m_lWindows;        // owned
    TVK::List<Character*> m_lCharacters;  // owned
};

#endif
