#ifndef DRAVONIK_PZ_KAZMERELBOMB_H
#define DRAVONIK_PZ_KAZMERELBOMB_H

#include "pzmode.h"

#include "animsprite.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// The clockwork bomb of the last case ("c16_kazmerelbomb"): a hub that runs
// the telegraph, the gear train and the sliding blocks in that order, each
// opened by a click on its part of the bomb. The stages report back only by
// ending, or through the shared done flag on a time-out or quit. The count of
// stages still to do is kept in the profile, so a hub opened again goes on
// with the first stage not done.
class PuzzleKazmerelBomb : public PuzzleMode {
public:
    enum { MSG_OPEN_STAGE = 8 };
    enum { STAGE_COUNT = 3 };
    static const char* const STATE_KEY;
    // The launcher ids of the stages, in the order they are played.
    static const char* const STAGE_IDS[STAGE_COUNT];

    PuzzleKazmerelBomb(bool* doneFlag, const char* id);
    // Frees the stages never pushed and the speeches never shown; a pushed
    // stage belongs to the mode stack and is not touched.
    ~PuzzleKazmerelBomb() override;

    void onBeginMode() override;
    // Saves the count only.
    void onEndMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    // Any button inside the current zone opens the next stage.
    bool onMouseButtonUp(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    void saveState() override;
    // A damaged count is logged and read as a fresh start or clamped.
    void restoreState() override;

    // The seconds needle's picture for that many seconds left on the case
    // clock: the seconds part rounded down to five; below zero reads as zero.
    static TVK::String needleName(float secondsLeft);

    int getStagesLeft() const { return m_nStagesLeft; }
    // Front first; a pushed stage stays listed until the hub is top again.
    const TVK::List<GameMode*>& getStages() const { return m_lStages; }
    const Rect& getClickZone() const { return m_clickZone; }
    bool isSpeechDue() const { return m_bSpeechDue; }
    bool isStageRunning() const { return m_bStageRunning; }
    bool isFinishedAtStart() const { return m_bFinishedAtStart; }
    const Point& getOrigin() const { return m_origin; }
    TVK::SmartPtr<Sprite> getSecondsNeedle() const { return m_pSecondsNeedle; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getVoltmeters() const { return m_lVoltmeters; }
    const TVK::List<bool>& getFlickers() const { return m_lFlicker; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getOverlays() const { return m_lOverlays; }
    TVK::SmartPtr<AnimSprite> getSpark() const { return m_pSpark; }
    int getQueuedSpeeches() const { return m_lSpeeches.size(); }

private:
    void redraw(int stagesDone);
    void queueSpeech(const char* key);

    int m_nStagesLeft;
    TVK::List<GameMode*> m_lStages;
    bool m_bStageDone;
    bool m_bStageRunning;
    bool m_bSpeechDue;
    bool m_bFinishedAtStart;
    Rect m_clickZone;
    Point m_origin;
    TVK::SmartPtr<Sprite> m_pSecondsNeedle;
    TVK::List<TVK::SmartPtr<Sprite>> m_lVoltmeters;
    TVK::List<bool> m_lFlicker;
    TVK::List<float> m_lFlickerTimers;
    TVK::List<TVK::SmartPtr<Sprite>> m_lOverlays;
    TVK::SmartPtr<AnimSprite> m_pSpark;
    TVK::List<GameMode*> m_lSpeeches;
    int32_t m_nBuzzChannel;
    int32_t m_nTimeLowChannel;
};

#endif
