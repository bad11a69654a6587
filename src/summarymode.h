#ifndef DRAVONIK_SUMMARYMODE_H
#define DRAVONIK_SUMMARYMODE_H

#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

class Label;
class Sprite;
class Timer;
struct Suspect;

// The summary shown over a finished case-step scene: its title and
// description, statistics that count up to their final values with a ticking
// sound, the implicated suspects' portraits (only the culprit's after the
// suspects scene), a blinking notice when the case's hat was found here, and
// a Continue button, the only way out. See-through: the scene below is drawn
// but neither updated nor given input. The suspects are borrowed from the
// city map, which outlives the summary.
class SummaryMode : public GameMode {
public:
    enum { KIND_EVIDENCE = 0, KIND_DIFFERENCES = 1, KIND_SUSPECTS = 2 };
    enum { ID_CONTINUE = 0 };
    // The numbers count at this many units per second.
    static const float COUNT_RATE;

    // additionalData: hints found, hints used and, when the hat was found
    // in this scene, a third entry (hidden-object and differences scenes);
    // moves and hints used (suspects scene). Only the implicated suspects
    // are kept, in row order.
    SummaryMode(const char* title, const char* description, int sceneKind, float timeSpent, float timeLeft,
                int itemScore, int bonus, int totalScore, const TVK::List<Suspect*>& suspects,
                const TVK::List<int>& additionalData);
    ~SummaryMode() override;

    void onBeginMode() override;
    // Re-runs the hover at the pointer, so the caption is right after a
    // pop-up closes.
    void onBecomeTop() override;
    // Counts every line towards its target and blinks the hat notice.
    void update(float dt) override;
    // Never handled: no key closes the summary.
    bool onKeyUp(int key, int modifiers) override;
    // Shows the hovered portrait's display name beside the pointer.
    bool onMouseMove(int x, int y) override;
    // A left click on a portrait opens that suspect's speech pop-up. Always
    // handled.
    bool onMouseButtonUp(int button, int x, int y) override;
    // ID_CONTINUE ends the summary.
    void onCustomMessage(int id) override;

    // Caption label and value label of the next statistics line; the value
    // shows start and counts to target.
    void addStatLine(const char* caption, int start, int target);
    // Marks the culprit and sets display names from the current case's
    // "suspects%02d.txt". Missing for a case other than 16: AssertFailException
    // "CaseMap::nCaseId == 16". A "suspect" or "culprit" line without a name
    // throws FatalErrorException naming the file and line.
    void loadSuspects();

    // Some line still counts toward its target.
    bool isCounting() const;

    int getLineCount() const { return m_nLineCount; }
    const TVK::List<TVK::SmartPtr<Label>>& getValueLabels() const { return m_lValueLabels; }
    const TVK::List<int>& getTargets() const { return m_lTargets; }
    const TVK::List<Suspect*>& getImplicated() const { return m_lImplicated; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPortraits() const { return m_lPortraits; }
    Suspect* getHoveredSuspect() const { return m_pHoveredSuspect; }
    TVK::SmartPtr<Label> getCaptionLabel() const { return m_pCaption; }
    TVK::SmartPtr<Label> getHatNotice() const { return m_pHatNotice; }

private:
    // Lines 0 and 1 are times.
    TVK::String formatValue(int line, float value) const;
    void addPortraits();
    void removeCaption();

    TVK::String m_sTitle;
    TVK::String m_sDescription;
    int m_nTotalScore;
    int m_nSceneKind;
    int m_nItemScore;
    int m_nBonus;
    float m_fTimeSpent;
    float m_fTimeLeft;
    TVK::List<int> m_lAdditionalData;
    TVK::List<TVK::SmartPtr<Label>> m_lValueLabels;
    TVK::List<int> m_lTargets;
    TVK::List<float> m_lValues;
    TVK::List<Suspect*> m_lImplicated;  // not owned
    Suspect* m_pHoveredSuspect;         // not owned
    TVK::SmartPtr<Label> m_pCaption;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPortraits;
    int m_nLineCount;
    // Of the last counting sound; -1 when none.
    int m_nSoundChannel;
    TVK::SmartPtr<Label> m_pHatNotice;
    TVK::SmartPtr<Timer> m_pHatTimer;
};

#endif
