#ifndef DRAVONIK_DVPLAYER_H
#define DRAVONIK_DVPLAYER_H

#include "playermanager.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class ObjectStreamer;
}

// The saved state of one step of a case (a scene, a sub-scene or a puzzle):
// the scene's random seed and the numbers and strings each step chooses to
// keep. Owned by the profile's step-state table; always deleted as itself.
class MinigameState final {
public:
    enum { VERSION = 1 };

    MinigameState();

    // Empties both lists; the seed stays.
    void clear();

    // int32 version, int32 seed, byte 0 and the values' "Lst", byte 0 and
    // the strings' "Lst". The reader ignores the version.
    virtual void persistTo(TVK::ObjectStreamer& streamer) const;
    virtual void persistFrom(TVK::ObjectStreamer& streamer);

    int32_t m_nSeed;
    TVK::List<int32_t> m_lValues;
    TVK::List<TVK::String> m_lStrings;
};

// The game's player profile: progress over all cases, the options, the skip
// allowance and the saved position of the case in progress with the state of
// each of its steps. The player manager creates, owns and stores it; the game
// reads and writes the fields directly. The profile owns its step states.
class DravonikPlayer : public PlayerData {
public:
    enum {
        VERSION = 35,
        CASE_COUNT = 16,
        TIP_COUNT = 100,
        INITIAL_BEST_TIME = 1500
    };

    DravonikPlayer();
    ~DravonikPlayer() override;

    // The record of format VERSION after PlayerData's name. The reader is
    // meant for a new profile: an older version throws FatalErrorException
    // "Old version - not loading", a damaged record BadStreamFormatException,
    // and either leaves the profile partly read but whole (nothing leaks, no
    // step state is shared).
    void persistTo(TVK::ObjectStreamer& streamer) const override;
    void persistFrom(TVK::ObjectStreamer& streamer) override;

    // Case and progress back to a new profile's (the constructor's reset).
    void resetAll();
    // Forgets the case in progress and its step states; progress over all
    // cases, options and skips stay.
    void resetCase();
    void clearMinigameStates();
    // Keys are compared lower-cased, not trimmed.
    bool hasMinigameState(const TVK::String& key) const;
    // Creates and files an empty state when the key has none. The profile
    // keeps ownership.
    MinigameState* getMinigameState(const TVK::String& key);

    // Never stored.
    bool m_bStepCompleted;
    bool m_bSkipUsed;
    bool m_bPuzzleSpeechShown;

    int32_t m_nScore;
    int32_t m_nHints;
    TVK::List<bool> m_lCaseUnlocked;
    TVK::List<bool> m_lHatFound;
    TVK::List<bool> m_lTipShown;
    bool m_bCaseInProgress;
    int32_t m_nCurrentCase;
    float m_fCaseTimeLeft;
    int32_t m_nStepsLeft;
    bool m_bHatPlaced;
    bool m_bHatFoundInCase;
    float m_fSceneStartTime;
    int32_t m_nSceneHintsUsed;
    int32_t m_nSceneHintsFound;
    int32_t m_nSceneBonus;
    int32_t m_nSceneStartScore;
    int32_t m_nSuspectMoves;
    TVK::List<int32_t> m_lSuspectIdx;
    TVK::List<TVK::String> m_lSuspectTexts;
    TVK::List<int32_t> m_lOpenLocations;
    bool m_bLastCaseSolved;
    TVK::String m_sLocName;
    TVK::String m_sLocDesc;
    int32_t m_nLocGameType;
    TVK::String m_sLocScene;
    TVK::String m_sLocPuzzle;
    TVK::String m_sPendingPuzzle;
    TVK::Hash<TVK::String, MinigameState*> m_hMinigameStates;
    bool m_bLargeLens;
    bool m_bSpeechOnFind;
    int32_t m_nSkips;
    int32_t m_nSkipProgress;
    int32_t m_nTotalScore;
    int32_t m_nBestScore[CASE_COUNT];
    int32_t m_nBestTime[CASE_COUNT];
    bool m_bReserved;

private:
    DravonikPlayer(const DravonikPlayer&) = delete;
    DravonikPlayer& operator=(const DravonikPlayer&) = delete;

    // Every user indexes the flag lists by case and tip number, and the
    // shelf and HUD by the current case: a stored record must not break that.
    void repairAfterRead();
};

#endif
