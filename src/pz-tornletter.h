#ifndef DRAVONIK_PZ_TORNLETTER_H
#define DRAVONIK_PZ_TORNLETTER_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// Which scraps of the torn letter fit, and which have been joined. Groups
// are sets: a scrap joined twice to the same partner is still one member,
// and merging two groups gives every member of both the same group, so the
// letter is whole exactly when one group holds every scrap.
class ScrapGroups {
public:
    enum { SCRAP_COUNT = 12 };

    ScrapGroups();

    // The scraps whose torn edges fit scrap's, in the table's order.
    const TVK::List<int32_t>& neighbours(int32_t scrap) const { return m_neighbours[scrap]; }
    // The scraps in scrap's group, itself included, in index order.
    TVK::List<int32_t> members(int32_t scrap) const;
    // The neighbours of every member of scrap's group (repeats kept).
    TVK::List<int32_t> groupNeighbours(int32_t scrap) const;
    // Dropped scrap d may join scrap k when k or a member of k's group is d
    // or fits a member of d's group.
    bool fits(int32_t d, int32_t k) const;
    // Merges the two groups and marks both scraps joined.
    void join(int32_t d, int32_t k);
    bool sameGroup(int32_t a, int32_t b) const { return root(a) == root(b); }
    bool isJoined(int32_t scrap) const { return m_joined[scrap]; }
    // Scraps that have taken part in a join.
    int32_t countJoined() const;
    // One group holds every scrap.
    bool isWhole() const;

private:
    int32_t root(int32_t scrap) const;

    TVK::List<int32_t> m_neighbours[SCRAP_COUNT];
    int32_t m_parent[SCRAP_COUNT];
    bool m_joined[SCRAP_COUNT];
};

// The letter torn into twelve scraps on a desk ("c15_letter"). Each scrap
// picture carries its place in the whole letter, so scraps fit when their
// sprites stand at one position: a drop within 40 pixels of a fitting scrap
// moves the dropped scrap's whole group onto it, and from then on the group
// moves together. Scraps are picked in index order, not by depth.
class PuzzleLetter_15 : public PuzzleMode {
public:
    enum { SCRAP_COUNT = ScrapGroups::SCRAP_COUNT, LOOSE_DEPTH = 1, DRAG_DEPTH = 2, SCATTER_TRIES = 200 };

    PuzzleLetter_15(bool* doneFlag, const char* id);
    ~PuzzleLetter_15() override;

    void onBeginMode() override;
    // Empty on purpose: no state to store, the cursor stays as the last
    // drop left it.
    void onEndMode() override;
    void update(float dt) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // The fitting-edges table (made with the model; kept for the name).
    void setNeighbours() { m_groups = ScrapGroups(); }
    int32_t countJoined() const { return m_groups.countJoined(); }
    bool isSolved() const { return m_groups.isWhole(); }
    TVK::List<int32_t> groupNeighbours(int32_t scrap) const { return m_groups.groupNeighbours(scrap); }
    // The other members of scrap's group, in index order.
    TVK::List<int32_t> groupIndices(int32_t scrap) const;

    const ScrapGroups& getGroups() const { return m_groups; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getScraps() const { return m_lScraps; }
    int32_t getDragged() const { return m_nDragged; }
    Rect getDesk() const { return m_desk; }
    Point getCorner() const { return m_corner; }

private:
    void scatter(const TVK::SmartPtr<Sprite>& scrap);

    TVK::Random m_scatterRandom;
    ScrapGroups m_groups;
    TVK::List<TVK::SmartPtr<Sprite>> m_lScraps;
    PieceDrag m_drag;
    int32_t m_nDragged;
    bool m_bDragging;
    Rect m_desk;
    Point m_corner;
};

#endif
