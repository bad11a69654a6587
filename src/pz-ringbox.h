#ifndef DRAVONIK_PZ_RINGBOX_H
#define DRAVONIK_PZ_RINGBOX_H

#include "pzmode.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

class Sprite;

// The rule of the ring box, apart from its pictures: three rings at angles in
// steps of 45 degrees; turning one ring turns a fixed set of rings by 45
// (ring 1: rings 1 and 2; ring 2: ring 2; ring 3: all three). Open when all
// three stand at 0. Rings are counted from 0 here.
class RingBox {
public:
    enum { RINGS = 3, STEP = 45 };

    RingBox() : m_angles{0, 0, 0} {}

    // The start: every ring at a random 45 to 315, never at 0.
    void deal(TVK::Random& random);
    void setAngle(int32_t ring, int32_t angle);
    int32_t getAngle(int32_t ring) const { return m_angles[ring]; }
    // Adds the clicked ring's row of the pattern, each angle wrapping to 0
    // at 360.
    void turn(int32_t clicked);
    // The degrees the click of a ring adds to a ring.
    static int32_t pattern(int32_t clicked, int32_t ring);
    bool isSolved() const;
    // Clicks that open the box from here: ring 3 until it stands at 0, then
    // ring 1, then ring 2 (the later ones leave the earlier alone).
    std::vector<int32_t> solution() const;

private:
    int32_t m_angles[RINGS];
};

// The ring box ("c01box"): a lid with three concentric brass rings over a
// velvet ground; a left click on a ring turns the rings of its pattern. When
// all three stand at 0 the rings vanish and the lid is wiped away over the
// opened box. A skip opens it the same way.
class PuzzleBox : public PuzzleMode {
public:
    PuzzleBox(bool* doneFlag, const char* id);
    ~PuzzleBox() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Escape follows the base's rule: put aside where allowed, else the
    // in-game menu.
    bool onKeyUp(int key, int modifiers) override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    // A skip's completion opens the box first.
    void onCustomMessage(int id) override;
    // The opening, then the base's sting and completion; once only.
    void onSolved() override;

    // Turns the rings of the clicked one's pattern and shows their angles.
    void turnRings(int32_t clicked);
    // Opens the box when every ring stands at 0.
    void checkSolved();
    // Shows the rings at these angles, as if they had been dealt so.
    void setAngles(int32_t ring1, int32_t ring2, int32_t ring3);

    static TVK::String ringPicture(int32_t ring, int32_t angle);
    const RingBox& getRings() const { return m_rings; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getRingSprites() const { return m_lRings; }
    TVK::SmartPtr<Sprite> getBox() const { return m_pBox; }
    TVK::SmartPtr<Sprite> getOpenedBox() const { return m_pOpened; }

private:
    void showRing(int32_t ring);

    TVK::Random m_boxRandom;
    TVK::List<TVK::SmartPtr<Sprite>> m_lRings;
    TVK::SmartPtr<Sprite> m_pBox;
    TVK::SmartPtr<Sprite> m_pBackground;
    TVK::SmartPtr<Sprite> m_pOpened;
    RingBox m_rings;
};

#endif
