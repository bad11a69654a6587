#ifndef DRAVONIK_PZ_TREE_H
#define DRAVONIK_PZ_TREE_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// One name tag.
struct FamilyMember {
    TVK::SmartPtr<Sprite> pSprite;
    TVK::String sFirstName;
    // Dropped onto a plate at least once.
    bool bPlaced = false;
};

// The tree's name plates and the names on them. A dropped tag is judged by
// the first plate it overlaps and by that one only: a free plate takes it,
// a taken one refuses it.
class FamilyPlates {
public:
    // plates and solution: one per plate, in order.
    FamilyPlates(const TVK::List<Rect>& plates, const TVK::List<TVK::String>& solution);

    // The first plate sharing an area with the tag's rectangle, -1 for none.
    int32_t decider(const Rect& tag) const;
    // The deciding plate takes the name when free: that plate, else -1.
    int32_t drop(const TVK::String& name, const Rect& tag);
    // Frees the first plate holding the name.
    void free(const TVK::String& name);
    // Every plate holds its own name.
    bool isSolved() const;

    int32_t size() const { return m_lPlates.size(); }
    const Rect& plate(int32_t index) const { return m_lPlates.nodeAt(index)->value; }
    // Empty when the plate is free.
    const TVK::String& nameOn(int32_t index) const { return m_lNames.nodeAt(index)->value; }
    const TVK::String& solution(int32_t index) const { return m_lSolution.nodeAt(index)->value; }

private:
    TVK::List<Rect> m_lPlates;
    TVK::List<TVK::String> m_lSolution;
    TVK::List<TVK::String> m_lNames;
};

// "c15_tree": 13 name tags are dragged onto the 13 plates of a family tree;
// with every name on its plate the finished tree fades in.
class PuzzleTree : public PuzzleMode {
public:
    enum { MEMBER_COUNT = 13, PLATE_DEPTH = 1, TAG_DEPTH = 2, DRAG_DEPTH = 3, SOLVED_DEPTH = 4 };
    static constexpr float SOLVED_FADE = 0.5f;

    PuzzleTree(bool* doneFlag, const char* id);
    ~PuzzleTree() override;

    void onBeginMode() override;
    // No cursor change, nothing kept.
    void onEndMode() override;
    void update(float dt) override;
    // Each answers true.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;

    bool isTreeSolved() const { return m_plates.isSolved(); }

    // The tag table, the plate that takes each name, and the places from
    // the board corner.
    static const char* tagName(int32_t tag);
    static int32_t tagOfPlate(int32_t plate);
    static Rect plateRect(int32_t plate);
    static Point tagHome(int32_t tag);

    const TVK::List<FamilyMember*>& getMembers() const { return m_lMembers; }
    const FamilyPlates& getPlates() const { return m_plates; }
    bool isDragging() const { return m_bDragging; }
    bool isFinished() const { return m_bFinished; }
    Sprite* getDragged() const { return m_drag.getPiece().get(); }
    Sprite* getSolvedPicture() const { return m_pSolved.get(); }
    const Rect& getBoard() const { return m_rcBoard; }
    Point getOrigin() const { return m_origin; }

private:
    void buildSlotRects();
    void clearMembers();

    TVK::List<FamilyMember*> m_lMembers;
    FamilyPlates m_plates;
    PieceDrag m_drag;
    bool m_bDragging;
    int32_t m_nDraggedIndex;
    Rect m_rcBoard;
    bool m_bFinished;
    TVK::SmartPtr<Sprite> m_pSolved;
    Point m_origin;
};

#endif
