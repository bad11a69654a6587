#ifndef DRAVONIK_UIMANAGER_H
#define DRAVONIK_UIMANAGER_H

#include "gametypes.h"

#include "custombutton.h"
#include "label.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/refcount.h"

#include <cstdint>

class GameMode;

// The part of a play screen's heads-up display that is neither the case clock
// nor the menu buttons: the score, the hint counter with its button, the hat
// of the case, the magnifier button and the effect where a spent hint points.
// The owning mode creates it in onBeginMode, updates it every frame and keeps
// it for its life; every sprite lives in the owner's lists, which keep them
// until the owner ends. The hint count is the process-wide g_nHints (one
// count for the whole case); the HUD shows it, spends it and adds to it.
class UiManager : public TVK::RefCountedObject {
public:
    // The owner must run inside a case: the hat is read from the current
    // profile at the case in progress (a list index error otherwise). The
    // counters are the owner's statistics of the step and must outlive the
    // HUD; either may be null.
    UiManager(int32_t baseDepth, GameMode* owner, int32_t score, int32_t effectDepth, int32_t* hintsUsed,
              int32_t* hintsFound);
    ~UiManager() override;

    // The score with "," between groups of three digits.
    void setScore(int32_t score);
    // The count the digits take as the old one.
    void setShownHintCount(int32_t count);
    // The digits show the process-wide count at once, without the change
    // marks; the hint button is left as it is. For a screen that does not
    // run update, such as the city map.
    void showHintCount();
    // The hint button and the two digits, showing the count at once.
    void createHintCounter(int32_t digitDepth, int32_t commandId, int32_t buttonDepth);
    // Replaces the magnifier button; show false leaves none. The button
    // offers the lens size the current profile is not using.
    void createMagnifierButtons(bool show, int32_t commandId, int32_t depth);
    // A hint was found in the scene: one more to spend. Returns the old count.
    int32_t addHint();
    // The hint button's command. The owner must be an IClueUser
    // (AssertFailException "pMode"); a hint is spent only when the owner
    // revealed something.
    void useHint();
    // Disables and dims the button at once when no hint is left, or enables
    // it again when one is; otherwise nothing.
    void refreshHintButton();
    // As refreshHintButton, fading over a second.
    void fadeHintButton();
    void setHintButtonEnabled(bool enabled);
    // The pipe and its smoke at the hinted point, with the hint sound at most
    // once per half second.
    void playHintEffect(int32_t x, int32_t y);
    // The hat of the case was found: the hats cross-fade after delay seconds.
    void showHatFound(float delay);
    // The found hat at once, without a fade.
    void setHatFound();
    void update(float dt);

    TVK::SmartPtr<Label> getScoreLabel() const { return m_pScoreLabel; }
    // Null until createHintCounter.
    TVK::SmartPtr<CustomButton> getHintButton() const { return m_pHintButton; }
    // 0 the tens, 1 the units; null until createHintCounter.
    TVK::SmartPtr<Sprite> getDigit(int32_t index) const;
    TVK::SmartPtr<CustomButton> getMagnifierButton() const { return m_pMagnifierButton; }
    bool isMagnifierShown() const { return m_bMagnifierShown; }
    TVK::SmartPtr<Sprite> getUnfoundHat() const { return m_pUnfoundHat; }
    TVK::SmartPtr<Sprite> getFoundHat() const { return m_pFoundHat; }

private:
    UiManager(const UiManager&) = delete;
    UiManager& operator=(const UiManager&) = delete;

    TVK::SmartPtr<Sprite> addPicture(const char* name, int32_t x, int32_t y, int32_t depth);
    void showDigits();

    TVK::SmartPtr<Label> m_pScoreLabel;
    int32_t m_nEffectDepth;
    GameMode* m_pOwner;
    // While not below 0 the digits still compare against the shown count.
    float m_fCounterDelay;
    TVK::SmartPtr<Sprite> m_pDigits[2];
    // The picture each digit shows: the digit times 2, plus 1 for its
    // changed picture; -1 before the first.
    int32_t m_nShownDigit[2];
    int32_t m_nShownCount;
    TVK::SmartPtr<CustomButton> m_pHintButton;
    int32_t* m_pHintsUsed;
    int32_t* m_pHintsFound;
    TVK::SmartPtr<Timer> m_pSoundTimer;
    // Present only while a hat cross-fade waits.
    TVK::SmartPtr<Timer> m_pHatTimer;
    TVK::SmartPtr<Sprite> m_pUnfoundHat;
    TVK::SmartPtr<Sprite> m_pFoundHat;
    TVK::SmartPtr<CustomButton> m_pMagnifierButton;
    bool m_bMagnifierShown;
};

#endif
