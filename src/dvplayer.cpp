/*
 * Keeps a player's profile and the per-step states of the case in progress, and writes and reads
 * both as one record. DravonikPlayer owns a table of MinigameState objects keyed by lower-cased
 * step key: getMinigameState files one on first use, and resetCase or clearMinigameStates deletes
 * them all. persistTo writes the base record and then the stored fields in a fixed order, which
 * persistFrom reads back in the same order. After a read the record is checked for being whole,
 * and then repairAfterRead pads the flag lists, reopens the first case and holds counts in range
 * before the game uses them.
 */
#include "dvplayer.h"

#include "dvlimits.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/objectstream.h"

// The seed starts at 0 and both lists start empty.
MinigameState::MinigameState() : m_nSeed(0)
{
}

void MinigameState::clear()
{
    TVK_TRACE();
    m_lValues.clear();
    m_lStrings.clear();
}

void MinigameState::persistTo(TVK::ObjectStreamer& streamer) const
{
    TVK_TRACE();
    // The version goes first so that a reader can tell the format; the lists follow the seed in
    // the same order that persistFrom reads them.
    streamer.writeInt(VERSION);
    streamer.writeInt(m_nSeed);
    TVK::writeEmbedded(streamer, m_lValues);
    TVK::writeEmbedded(streamer, m_lStrings);
}

void MinigameState::persistFrom(TVK::ObjectStreamer& streamer)
{
    TVK_TRACE();
    int32_t version = 0;
    streamer.readInt(version);
    streamer.readInt(m_nSeed);
    TVK::readEmbedded(streamer, m_lValues);
    TVK::readEmbedded(streamer, m_lStrings);
}

// resetAll runs before the flag lists are filled; it touches only scalars, the best-score tables
// and the case fields, so the empty lists are not yet indexed.
DravonikPlayer::DravonikPlayer()
    : m_bStepCompleted(false), m_bSkipUsed(false), m_bPuzzleSpeechShown(false), m_nScore(0), m_nHints(0),
      m_bCaseInProgress(false), m_nCurrentCase(0), m_fCaseTimeLeft(0.0f), m_nStepsLeft(0), m_bHatPlaced(false),
      m_bHatFoundInCase(false), m_fSceneStartTime(0.0f), m_nSceneHintsUsed(0), m_nSceneHintsFound(0),
      m_nSceneBonus(0), m_nSceneStartScore(0), m_nSuspectMoves(0), m_bLastCaseSolved(false), m_nLocGameType(0),
      m_hMinigameStates(97), m_bLargeLens(false), m_bSpeechOnFind(true), m_nSkips(1), m_nSkipProgress(0),
      m_nTotalScore(0), m_bReserved(false)
{
    TVK_TRACE();
    // The best scores start at 0 and the best times at INITIAL_BEST_TIME, which repairAfterRead
    // treats as no record.
    resetAll();
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        m_lCaseUnlocked.append(false);
        m_lHatFound.append(false);
    }
    // Only the first case starts unlocked; the other fifteen wait for play to open them.
    m_lCaseUnlocked.set(0, true);
    for (int32_t i = 0; i < TIP_COUNT; ++i)
        m_lTipShown.append(false);
}

DravonikPlayer::~DravonikPlayer()
{
    TVK_TRACE();
    // The profile owns every step state in the table, so they are deleted here.
    m_hMinigameStates.deleteAll();
}

void DravonikPlayer::resetAll()
{
    TVK_TRACE();
    resetCase();
    m_nScore = 0;
    m_nHints = 0;
    m_nTotalScore = 0;
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        m_nBestScore[i] = 0;
        m_nBestTime[i] = INITIAL_BEST_TIME;
    }
}

void DravonikPlayer::resetCase()
{
    TVK_TRACE();
    m_bCaseInProgress = false;
    m_lSuspectIdx.clear();
    m_lOpenLocations.clear();
    // Clearing the pending puzzle and the location name makes a later start of a case begin from
    // nothing, not from the forgotten case's place.
    m_sPendingPuzzle = "";
    m_sLocName = "";
    m_bHatPlaced = false;
    m_bHatFoundInCase = false;
    clearMinigameStates();
}

void DravonikPlayer::clearMinigameStates()
{
    TVK_TRACE();
    m_sPendingPuzzle = "";
    m_hMinigameStates.deleteAll();
}

bool DravonikPlayer::hasMinigameState(const TVK::String& key) const
{
    TVK_TRACE();
    // For example, "Scene_A" and "scene_a" name one entry. A lookup here never files a new state.
    return m_hMinigameStates.hasKey(key.toLower());
}

MinigameState* DravonikPlayer::getMinigameState(const TVK::String& key)
{
    TVK_TRACE();
    const TVK::String lower = key.toLower();
    // Asking again for the same key returns the same object, so a step's changes last until the
    // case is reset.
    if (!m_hMinigameStates.hasKey(lower))
        m_hMinigameStates.set(lower, new MinigameState());
    return m_hMinigameStates.get(lower);
}

void DravonikPlayer::persistTo(TVK::ObjectStreamer& streamer) const
{
    TVK_TRACE();
    PlayerData::persistTo(streamer);
    // The game's own version follows the base record, so an old base reader still finds its own
    // data first.
    streamer.writeInt(VERSION);
    streamer.writeInt(m_nHints);
    streamer.writeInt(m_nScore);
    streamer.writeBool(m_bCaseInProgress);
    streamer.writeInt(m_nCurrentCase);
    streamer.writeFloat(m_fCaseTimeLeft);
    streamer.writeInt(m_nStepsLeft);
    TVK::writeEmbedded(streamer, m_lSuspectIdx);
    TVK::writeEmbedded(streamer, m_lSuspectTexts);
    TVK::writeEmbedded(streamer, m_lOpenLocations);
    streamer.writeString(m_sLocName);
    streamer.writeString(m_sLocDesc);
    streamer.writeInt(m_nLocGameType);
    streamer.writeString(m_sLocScene);
    streamer.writeString(m_sLocPuzzle);
    streamer.writeString(m_sPendingPuzzle);
    TVK::writeEmbedded(streamer, m_hMinigameStates);
    TVK::writeEmbedded(streamer, m_lCaseUnlocked);
    TVK::writeEmbedded(streamer, m_lHatFound);
    streamer.writeInt(m_nTotalScore);
    TVK::writeEmbedded(streamer, m_lTipShown);
    streamer.writeBool(m_bHatPlaced);
    streamer.writeBool(m_bHatFoundInCase);
    streamer.writeBool(m_bLastCaseSolved);
    // The two tables are interleaved by case: case 1's score and time, then case 2's, and so on
    // for all 16 cases.
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        streamer.writeInt(m_nBestScore[i]);
        streamer.writeInt(m_nBestTime[i]);
    }
    streamer.writeBool(m_bLargeLens);
    streamer.writeBool(m_bSpeechOnFind);
    streamer.writeInt(m_nSkips);
    streamer.writeInt(m_nSkipProgress);
    streamer.writeFloat(m_fSceneStartTime);
    streamer.writeInt(m_nSceneHintsUsed);
    streamer.writeInt(m_nSceneBonus);
    streamer.writeInt(m_nSceneStartScore);
    streamer.writeInt(m_nSceneHintsFound);
    streamer.writeInt(m_nSuspectMoves);
    streamer.writeBool(m_bReserved);
}

void DravonikPlayer::persistFrom(TVK::ObjectStreamer& streamer)
{
    TVK_TRACE();
    PlayerData::persistFrom(streamer);
    int32_t version = 0;
    // A record cut before its version is damage, not an old profile.
    if (!streamer.readInt(version))
        TVK_THROW(TVK::BadStreamFormatException, "DravonikPlayer::persistFrom : record ends before its version\n");
    if (version < VERSION)
        TVK_THROW(TVK::FatalErrorException, "Old version - not loading");
    streamer.readInt(m_nHints);
    streamer.readInt(m_nScore);
    streamer.readBool(m_bCaseInProgress);
    streamer.readInt(m_nCurrentCase);
    streamer.readFloat(m_fCaseTimeLeft);
    streamer.readInt(m_nStepsLeft);
    TVK::readEmbedded(streamer, m_lSuspectIdx);
    TVK::readEmbedded(streamer, m_lSuspectTexts);
    TVK::readEmbedded(streamer, m_lOpenLocations);
    streamer.readString(m_sLocName);
    streamer.readString(m_sLocDesc);
    streamer.readInt(m_nLocGameType);
    streamer.readString(m_sLocScene);
    streamer.readString(m_sLocPuzzle);
    streamer.readString(m_sPendingPuzzle);
    // The byte read and ignored here stands before the table; the table is then read with owned
    // entries, each key filed lower-cased.
    uint8_t marker = 0;
    streamer.readByte(marker);
    // Keys are looked up lower-cased, so they are filed that way.
    m_hMinigameStates.persistOwnedFrom(streamer, [](const TVK::String& key) { return key.toLower(); });
    TVK::readEmbedded(streamer, m_lCaseUnlocked);
    TVK::readEmbedded(streamer, m_lHatFound);
    streamer.readInt(m_nTotalScore);
    TVK::readEmbedded(streamer, m_lTipShown);
    streamer.readBool(m_bHatPlaced);
    streamer.readBool(m_bHatFoundInCase);
    streamer.readBool(m_bLastCaseSolved);
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        streamer.readInt(m_nBestScore[i]);
        streamer.readInt(m_nBestTime[i]);
    }
    streamer.readBool(m_bLargeLens);
    streamer.readBool(m_bSpeechOnFind);
    streamer.readInt(m_nSkips);
    streamer.readInt(m_nSkipProgress);
    streamer.readFloat(m_fSceneStartTime);
    streamer.readInt(m_nSceneHintsUsed);
    streamer.readInt(m_nSceneBonus);
    streamer.readInt(m_nSceneStartScore);
    streamer.readInt(m_nSceneHintsFound);
    streamer.readInt(m_nSuspectMoves);
    streamer.readBool(m_bReserved);
    // Scalars read past the end come back as 0: without this a cut record
    // would pass for a profile.
    if (streamer.endOfData())
        TVK_THROW(TVK::BadStreamFormatException, "DravonikPlayer::persistFrom : record cut short\n");
    // Repair runs only once the whole record has been read, so a cut record throws before any
    // repair is logged.
    repairAfterRead();
}

void DravonikPlayer::repairAfterRead()
{
    TVK_TRACE();
    // Each repair is logged: a profile that changes on reading must say why.
    auto repaired = [this](const TVK::String& what) {
        GameApp::log("WARNING : profile \"%s\": %s\n", m_sName.c_str(), what.c_str());
    };
    // A list saved shorter than CASE_COUNT is padded with locked cases; for example, 10 saved
    // flags leave cases 11 to 16 locked.
    if (m_lCaseUnlocked.size() < CASE_COUNT)
        repaired(TVK::String::format("%d case unlock flags saved, the others read as locked", m_lCaseUnlocked.size()));
    while (m_lCaseUnlocked.size() < CASE_COUNT)
        m_lCaseUnlocked.append(false);
    // The first case is open from the start; nothing ever closes it.
    if (!m_lCaseUnlocked.at(0)) {
        repaired("case 1 was saved locked and is open again");
        m_lCaseUnlocked.set(0, true);
    }
    while (m_lHatFound.size() < CASE_COUNT)
        m_lHatFound.append(false);
    while (m_lTipShown.size() < TIP_COUNT)
        m_lTipShown.append(false);
    // A case number is 1-based: with 16 cases, 0 or 17 in progress drops the whole case through
    // resetCase.
    if (m_bCaseInProgress && (m_nCurrentCase < 1 || m_nCurrentCase > CASE_COUNT)) {
        repaired(TVK::String::format("the case in progress, number %d, is none of 1 to %d and is dropped",
                                     m_nCurrentCase, CASE_COUNT));
        resetCase();
    }
    // Progress beyond play's reach would overflow the sums made of it.
    auto bound = [&repaired](int32_t& value, int32_t low, int32_t high, const char* field) {
        const int32_t held = Limits::clamp(value, low, high);
        if (held != value)
            repaired(TVK::String::format("%s %d held at %d", field, value, held));
        value = held;
    };
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        bound(m_nBestScore[i], 0, Limits::MAX_SCORE, "best score");
        // Held at 0 it would be a record nobody could beat: a time play
        // cannot make is no record at all.
        if (m_nBestTime[i] < 0 || m_nBestTime[i] > INITIAL_BEST_TIME) {
            repaired(TVK::String::format("best time %d of case %d is no time play makes; read as no record",
                                         m_nBestTime[i], i + 1));
            m_nBestTime[i] = INITIAL_BEST_TIME;
        }
    }
    // The total can be at most the sum of every case's best score, so its upper limit is 16 times
    // the largest score.
    bound(m_nTotalScore, 0, CASE_COUNT * Limits::MAX_SCORE, "total score");
    bound(m_nSkips, 0, Limits::MAX_COUNT, "skips");
    bound(m_nSkipProgress, 0, Limits::MAX_COUNT, "skip progress");
}
