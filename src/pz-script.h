#ifndef DRAVONIK_PZ_SCRIPT_H
#define DRAVONIK_PZ_SCRIPT_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// Where the scraps of the page go. Every scrap picture carries its place in
// the page, so all of them lie in place at one position, the scrap origin;
// a scrap released less than the snap distance from it locks there.
class ScrapPage {
public:
    enum { SCRAP_COUNT = 24, SNAP_DISTANCE = 20, SCATTER_TRIES = 2000 };

    explicit ScrapPage(const Point& origin = Point());

    const Point& getOrigin() const { return m_origin; }
    // Strictly closer than the snap distance, straight-line.
    bool snaps(const Point& position) const;
    // The scrap released at position: true and locked when it snaps.
    bool release(int scrap, const Point& position);
    bool isPlaced(int scrap) const { return m_placed[scrap]; }
    int placedCount() const;
    bool isComplete() const { return placedCount() == SCRAP_COUNT; }

    // A position for a scrap whose picture rectangle is bounds when its
    // sprite stands at (175, 0): the picture's centre drawn at (250 + u,
    // 50 + v), u in 0..475 then v in 0..500, until the rectangle lies
    // wholly inside area and shares no area with any of taken; after every
    // try has failed, the last try's position.
    static Point scatter(const Rect& bounds, TVK::Random& random, const Rect& area, const TVK::List<Rect>& taken);

private:
    Point m_origin;
    bool m_placed[SCRAP_COUNT];
};

// The script ("c03_script"): a written page torn into 24 scraps, scattered
// grey over the play area beside the page's outline. Each scrap dragged
// close enough to its place snaps in, turns to full colour and stays; the
// last one solves it.
class PuzzleScript : public PuzzleMode {
public:
    enum { SCRAP_COUNT = ScrapPage::SCRAP_COUNT, LOOSE_DEPTH = 1, DRAG_DEPTH = 2, ORIGIN_X = 73, ORIGIN_Y = 17 };

    PuzzleScript(bool* doneFlag, const char* id);
    ~PuzzleScript() override;

    void onBeginMode() override;
    // Nothing: no progress is kept and the cursor stays.
    void onEndMode() override;
    void update(float dt) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;

    // No loose scrap left.
    bool isSolved() const { return m_lLoosePieces.isEmpty(); }

    // Seeds the scattering generator before onBeginMode (tests, repeatable
    // layouts).
    void seedPlacement(uint32_t seed) { m_placementRandom.seed(seed); }

    const ScrapPage& getPage() const { return m_page; }
    // Every scrap, by number less one.
    const TVK::List<TVK::SmartPtr<Sprite>>& getScraps() const { return m_lScraps; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getLoosePieces() const { return m_lLoosePieces; }
    bool isDragging() const { return m_drag.isHolding(); }
    TVK::SmartPtr<Sprite> getDragged() const { return m_drag.getPiece(); }
    Rect getPlayArea() const { return m_rcPlayArea; }
    Point getScrapOrigin() const { return m_page.getOrigin(); }

private:
    TVK::Random m_placementRandom;
    ScrapPage m_page;
    TVK::List<TVK::SmartPtr<Sprite>> m_lScraps;
    TVK::List<TVK::SmartPtr<Sprite>> m_lLoosePieces;
    PieceDrag m_drag;
    Rect m_rcPlayArea;
};

#endif
