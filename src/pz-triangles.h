#ifndef DRAVONIK_PZ_TRIANGLES_H
#define DRAVONIK_PZ_TRIANGLES_H

#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <functional>

class Sprite;

// The lid's 36 triangles as thirds of a turn (0, 1 or 2), in the grid's
// order: triangle k stands in column k / ROWS and row k % ROWS. Neighbours
// point opposite ways, so that the lattice closes without gaps.
class TriangleLid {
public:
    enum { COLUMNS = 9, ROWS = 4, COUNT = 36, TURNS = 3 };
    static constexpr float STEP_DEGREES = 120.0f;
    // Grid step: half a side across, one height down.
    enum { STEP_X = 43, STEP_Y = 74, FIRST_X = 135, FIRST_Y = 137 };

    TriangleLid();

    static int32_t column(int32_t k) { return k / ROWS; }
    static int32_t row(int32_t k) { return k % ROWS; }
    // Base at the top (pointing down) in even columns' first row, then
    // alternating.
    static bool baseAtTop(int32_t k) { return (column(k) + row(k)) % 2 == 0; }
    // The triangle's centre relative to the box's corner.
    static Point gridPoint(int32_t k);

    // Each triangle a random third: draw() % 3.
    void deal(const std::function<int()>& draw);
    void turn(int32_t k) { m_steps[k] = (m_steps[k] + 1) % TURNS; }
    int32_t steps(int32_t k) const { return m_steps[k]; }
    void setSteps(int32_t k, int32_t steps) { m_steps[k] = steps % TURNS; }
    // The clicks that stand triangle k upright: 0, 1 or 2.
    int32_t clicksToUpright(int32_t k) const { return (TURNS - m_steps[k]) % TURNS; }
    bool isUpright() const;

private:
    int32_t m_steps[COUNT];
};

// "c08_box": the lid of a box tiled with triangles, each turned by a third;
// a click turns one a third further. Solved when all stand upright; the lid
// then wipes away from the open box.
class PuzzleRotateTriangle : public PuzzleMode {
public:
    enum { LID_DEPTH = 1, TRIANGLE_DEPTH = 2, FRAME_DEPTH = 100 };
    static constexpr float TURN_SECONDS = 0.3f;
    static constexpr float WIPE_SECONDS = 1.0f;

    PuzzleRotateTriangle(bool* doneFlag, const char* id);
    ~PuzzleRotateTriangle() override;

    void onBeginMode() override;
    // Keeps nothing and leaves the cursor alone.
    void onEndMode() override;
    void update(float dt) override;
    // Left button: turns the triangle under the pointer, one at a time.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    // 5 (complete, also after a skip) opens the box; the rest to the base.
    void onCustomMessage(int id) override;
    // The lid wipes away from the open box; once.
    void onSolved() override;

    const TriangleLid& getLid() const { return m_lid; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTriangles() const { return m_lTriangles; }
    Point getOrigin() const { return m_origin; }
    // The centre of triangle k on the screen.
    Point triangleCentre(int32_t k) const;
    bool isTurning() const { return m_bTurning; }

private:
    TVK::List<TVK::SmartPtr<Sprite>> m_lTriangles;
    TriangleLid m_lid;
    TVK::SmartPtr<Sprite> m_pTurning;
    int32_t m_nTurning;
    bool m_bTurning;
    float m_fStartRotation;
    Timer m_turnTimer;
    Point m_origin;
};

#endif
