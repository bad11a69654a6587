#ifndef DRAVONIK_PZ_CABINET_H
#define DRAVONIK_PZ_CABINET_H

#include "pzmode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class CabinetSubScene;
class Sprite;
class Timer;

// The order in which the cabinet's nine pieces must be pressed: 0 first, 8
// last. A piece out of order releases every piece pressed so far.
class CabinetOrder {
public:
    enum { PIECE_COUNT = 9 };
    enum Result { RIGHT, WRONG, OPENED };

    CabinetOrder() : m_nLast(-1) {}

    // A finished press of piece (0..8). OPENED is the right ninth press.
    Result press(int32_t piece);
    // The last piece pressed in order, -1 for none.
    int32_t getLast() const { return m_nLast; }
    bool isOpen() const { return m_nLast + 1 >= PIECE_COUNT; }

private:
    int32_t m_nLast;
};

// "c14_cabinet", in two stages. First the nine pieces of a cabinet are
// pressed in their order (CabinetOrder); the cabinet then opens with a wipe
// and, two seconds later, the puzzle opens the hidden-object scene "14c" as
// the step "c14_tesk" for its own owner and cookie. The puzzle stays under
// that sub-scene, parks itself with it when it is put aside, and ends once it
// has ended. The stage is kept in the profile under "pz-cabinet", so an
// opened cabinet goes straight to its sub-scene. The puzzle learns how the
// sub-scene ended from the sub-scene itself, never through the cookie, so it
// works with any launch cookie. It owns the sub-scene while that is off the
// stack and not ended; the stack owns it otherwise.
class PuzzleCabinet : public PuzzleMode {
public:
    enum { STAGE_PIECES = 0, STAGE_SUB_SCENE = 1 };
    static const char* const STATE_KEY;
    static const char* const SUB_SCENE;
    static const char* const SUB_SCENE_STEP;
    static const float OPEN_DELAY;

    PuzzleCabinet(bool* doneFlag, const char* id);
    ~PuzzleCabinet() override;

    void onBeginMode() override;
    void update(float dt) override;
    void onBecomeTop() override;
    // The pressing rule; both always answer "handled".
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    // MSG_COMPLETE (what a skip ends in) opens the cabinet.
    void onCustomMessage(int id) override;
    void saveState() override;
    // A saved stage that is not one value of 0 or 1 is logged and refused:
    // the cabinet starts closed.
    void restoreState() override;
    // The sub-scene's statistics first while it can still give them.
    void reportStats() override;

    void openCabinet();
    void openSubScene();
    // Pieces 0..last back to unpressed; nothing when last < 0.
    void resetPresses(int32_t last);
    void removeAllPieces();

    int32_t getStage() const { return m_nStage; }
    const CabinetOrder& getOrder() const { return m_order; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPressedPieces() const { return m_lPressedPieces; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getScenery() const { return m_lScenery; }
    bool isOpening() const { return static_cast<bool>(m_pOpenTimer); }
    bool isSubSceneOpen() const { return m_bSubSceneOpen; }

private:
    friend class CabinetSubScene;

    void makeSubScene();
    // Called by the sub-scene.
    void onSubSceneSolved() { m_bSubSceneSolved = true; }
    void onSubSceneEnded() { m_bSubSceneEnded = true; }
    void onSubSceneDeleted() { m_pSubScene = nullptr; }

    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPressedPieces;
    TVK::List<TVK::SmartPtr<Sprite>> m_lScenery;
    CabinetOrder m_order;
    int32_t m_nPieceUnderPress;
    bool m_bPressInProgress;
    int32_t m_nStage;
    // Null until made, and again once deleted.
    CabinetSubScene* m_pSubScene;
    bool m_bSubSceneOpen;
    bool m_bSubSceneSolved;
    bool m_bSubSceneEnded;
    TVK::SmartPtr<Timer> m_pOpenTimer;
};

#endif
