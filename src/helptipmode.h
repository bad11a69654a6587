#ifndef DRAVONIK_HELPTIPMODE_H
#define DRAVONIK_HELPTIPMODE_H

#include "tipmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

class Sprite;
class Timer;

// A scene's first-time help: a bubble without a button and blinking arrows
// pointing at the places to click. A release inside target i goes on to the
// scene below and takes arrow i away; other releases and every press stay
// here, and keys are swallowed as by any tip. The help ends once no arrow is
// left. The caller gives one target per arrow, in the same order; without
// fixed placement the bubble stands beside the first arrow, so at least one
// arrow is needed.
class HelpTipMode : public TipMode {
public:
    // Active, see-through, and input the help does not take passes below.
    enum { MODE_FLAGS = 21 };
    // How far a mirrored target's twin lies above or below it, and the line
    // that decides which.
    enum { MIRROR_OFFSET = 263, MIRROR_LINE = 300 };
    enum { BUBBLE_TEXT_WIDTH = 236, BUBBLE_TEXT_HEIGHT = 117 };
    static const float BLINK_SECONDS;

    // x, y: the bubble's centre, used only with fixed placement. A different
    // number of targets and arrows throws TVK::AssertFailException.
    HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints, const TVK::List<Rect>& targets);
    // mirroredTargets: each target's twin on the other half of the play area
    // counts as well.
    HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints, const TVK::List<Rect>& targets,
                bool mirroredTargets);
    HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints, bool fixedPlacement,
                const TVK::List<Rect>& targets);
    ~HelpTipMode() override;

    void onBeginMode() override;
    // Blinks the arrows; ends the help once the last target was clicked.
    void update(float dt) override;
    // False (the click goes on to the scene) only for a target's click.
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;

    const TVK::List<Point>& getArrowPoints() const { return m_lArrowPoints; }
    const TVK::List<int>& getArrowFrames() const { return m_lArrowFrames; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getArrows() const { return m_lArrows; }
    const TVK::List<Rect>& getTargets() const { return m_lTargets; }
    TVK::SmartPtr<Sprite> getBubble() const { return m_pBubble; }

private:
    // The bubble beside the first arrow: above, left, right or below it,
    // whichever fits the play area first, else the last.
    Point placeBubble();
    bool hitsTarget(const Rect& target, int x, int y) const;

    TVK::List<Point> m_lArrowPoints;
    TVK::List<int> m_lArrowFrames;
    TVK::List<TVK::SmartPtr<Sprite>> m_lArrows;
    TVK::List<Rect> m_lTargets;
    TVK::SmartPtr<Timer> m_pBlinkTimer;
    bool m_bMirroredTargets;
    bool m_bFixedPlacement;
    TVK::SmartPtr<Sprite> m_pBubble;
};

#endif
