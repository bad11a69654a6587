#include "dvplayer.h"

#include "tvk2/error.h"
#include "tvk2/objectstream.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {

const int32_t HASH_TAG = 0x02687348;  // "Hsh", version 2
const int32_t LIST_TAG = 0x0174734C;  // "Lst", version 1

// Everything read while the step-state table comes in. The streamer forgets
// every object on the way out, so that a later record of the same pass (the
// player store reads all profiles in one) cannot refer back to a state that
// this profile owns or has deleted. States not kept are deleted.
struct TableRead {
    // A node of the old table layout: one key and its state.
    struct Node {
        TVK::String key;
        MinigameState* value = nullptr;
    };

    explicit TableRead(TVK::ObjectStreamer& s) : streamer(s) {}
    ~TableRead()
    {
        for (const std::unique_ptr<Node>& node : nodes)
            streamer.forgetLoaded(node.get());
        for (MinigameState* state : states) {
            streamer.forgetLoaded(state);
            if (!kept.count(state))
                delete state;
        }
    }
    TableRead(const TableRead&) = delete;
    TableRead& operator=(const TableRead&) = delete;

    TVK::ObjectStreamer& streamer;
    std::vector<MinigameState*> states;
    std::unordered_set<MinigameState*> kept;
    std::vector<std::unique_ptr<Node>> nodes;
};

void readListHeader(TVK::ObjectStreamer& streamer, int32_t& count)
{
    TVK_TRACE();
    int32_t tag = 0;
    streamer.readInt(tag);
    if ((tag & 0xFFFFFF) != (LIST_TAG & 0xFFFFFF))
        TVK_THROW(TVK::BadStreamFormatException, "List::persistFrom : bad stream format\n");
    if ((tag >> 24) != 1)
        TVK_THROW(TVK::BadStreamFormatException, "List::persistFrom : unknown format version\n");
    count = 0;
    streamer.readInt(count);
    if (count < 0 || streamer.endOfData())
        TVK_THROWF(TVK::BadStreamFormatException, "List::persistFrom : bad element count %d\n", count);
}

void checkElement(TVK::ObjectStreamer& streamer, int32_t i, int32_t count)
{
    if (streamer.endOfData())
        TVK_THROWF(TVK::BadStreamFormatException, "List::persistFrom : data ends in element %d of %d\n", i,
                   count);
}

// One object reference to a state: null, one read before, or a new one that
// the read record then owns.
MinigameState* readStateRef(TVK::ObjectStreamer& streamer, TableRead& read)
{
    TVK_TRACE();
    uint8_t marker = 0;
    streamer.readByte(marker);
    if (marker == TVK::ObjectStreamer::REF_NULL)
        return nullptr;
    uint32_t id = 0;
    streamer.readPointerId(id);
    if (marker != TVK::ObjectStreamer::REF_NEW)
        return streamer.getLoaded<MinigameState>(id);
    std::unique_ptr<MinigameState> made(new MinigameState());
    made->persistFrom(streamer);
    read.states.push_back(made.get());
    streamer.markLoaded(id, made.release());
    return read.states.back();
}

// The older table layout: int32 bucket count, then per bucket byte 0 and a
// "Lst" of object references to nodes (the key's "Str", then the state's
// reference). Pairs come out as the table would list them: buckets from the
// last to the first.
void readVersion1(TVK::ObjectStreamer& streamer, TableRead& read, std::vector<TableRead::Node*>& pairs)
{
    TVK_TRACE();
    int32_t buckets = 0;
    streamer.readInt(buckets);
    const int32_t leastBucketBytes = 9;  // marker + empty "Lst" record
    const int32_t left = streamer.bytesLeft();
    if (buckets < 1 || streamer.endOfData() || (left >= 0 && buckets > left / leastBucketBytes))
        TVK_THROWF(TVK::BadStreamFormatException, "Hash::persistFrom : bad bucket count %d\n", buckets);
    std::vector<std::vector<TableRead::Node*>> lists(buckets);
    for (int32_t b = 0; b < buckets; ++b) {
        uint8_t marker = 0;
        streamer.readByte(marker);
        int32_t count = 0;
        readListHeader(streamer, count);
        for (int32_t i = 0; i < count; ++i) {
            uint8_t ref = 0;
            streamer.readByte(ref);
            if (ref == TVK::ObjectStreamer::REF_NULL)
                TVK_THROW(TVK::BadStreamFormatException, "Hash::persistFrom : null entry\n");
            uint32_t id = 0;
            streamer.readPointerId(id);
            if (ref != TVK::ObjectStreamer::REF_NEW) {
                // A node met twice is still one pair.
                streamer.getLoaded<TableRead::Node>(id);
                checkElement(streamer, i, count);
                continue;
            }
            read.nodes.emplace_back(new TableRead::Node());
            TableRead::Node* node = read.nodes.back().get();
            streamer.readString(node->key);
            node->value = readStateRef(streamer, read);
            streamer.markLoaded(id, node);
            lists[b].push_back(node);
            checkElement(streamer, i, count);
        }
    }
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        pairs.insert(pairs.end(), it->begin(), it->end());
}

} // namespace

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

DravonikPlayer::DravonikPlayer()
    : m_bStepCompleted(false), m_bSkipUsed(false), m_bPuzzleSpeechShown(false), m_nScore(0), m_nHints(0),
      m_bCaseInProgress(false), m_nCurrentCase(0), m_fCaseTimeLeft(0.0f), m_nStepsLeft(0), m_bHatPlaced(false),
      m_bHatFoundInCase(false), m_fSceneStartTime(0.0f), m_nSceneHintsUsed(0), m_nSceneHintsFound(0),
      m_nSceneBonus(0), m_nSceneStartScore(0), m_nSuspectMoves(0), m_bLastCaseSolved(false), m_nLocGameType(0),
      m_hMinigameStates(97), m_bLargeLens(false), m_bSpeechOnFind(true), m_nSkips(1), m_nSkipProgress(0),
      m_nTotalScore(0), m_bReserved(false)
{
    TVK_TRACE();
    resetAll();
    for (int32_t i = 0; i < CASE_COUNT; ++i) {
        m_lCaseUnlocked.append(false);
        m_lHatFound.append(false);
    }
    m_lCaseUnlocked.set(0, true);
    for (int32_t i = 0; i < TIP_COUNT; ++i)
        m_lTipShown.append(false);
}

DravonikPlayer::~DravonikPlayer()
{
    TVK_TRACE();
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
    return m_hMinigameStates.hasKey(key.toLower());
}

MinigameState* DravonikPlayer::getMinigameState(const TVK::String& key)
{
    TVK_TRACE();
    const TVK::String lower = key.toLower();
    if (!m_hMinigameStates.hasKey(lower))
        m_hMinigameStates.set(lower, new MinigameState());
    return m_hMinigameStates.get(lower);
}

void DravonikPlayer::persistTo(TVK::ObjectStreamer& streamer) const
{
    TVK_TRACE();
    PlayerData::persistTo(streamer);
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
    uint8_t marker = 0;
    streamer.readByte(marker);
    readMinigameStates(streamer);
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
    repairAfterRead();
}

// The foundation's table reader would lose the states it read when the
// record turns out damaged, and would file one state under two keys when the
// record refers to it twice; this one owns every state until it is filed.
void DravonikPlayer::readMinigameStates(TVK::ObjectStreamer& streamer)
{
    TVK_TRACE();
    int32_t tag = 0;
    streamer.readInt(tag);
    if ((tag & 0xFFFFFF) != (HASH_TAG & 0xFFFFFF))
        TVK_THROW(TVK::BadStreamFormatException, "Hash::persistFrom : bad stream format\n");
    const int32_t version = tag >> 24;
    if (version != 1 && version != 2)
        TVK_THROW(TVK::BadStreamFormatException, "Hash::persistFrom : unknown format version\n");

    TableRead read(streamer);
    std::vector<TableRead::Node*> pairs;
    if (version == 2) {
        TVK::List<TVK::String> keys;
        TVK::readEmbedded(streamer, keys);
        uint8_t marker = 0;
        streamer.readByte(marker);
        int32_t count = 0;
        readListHeader(streamer, count);
        for (int32_t i = 0; i < count; ++i) {
            read.nodes.emplace_back(new TableRead::Node());
            read.nodes.back()->value = readStateRef(streamer, read);
            pairs.push_back(read.nodes.back().get());
            checkElement(streamer, i, count);
        }
        if (keys.size() != count)
            TVK_THROWF(TVK::BadStreamFormatException, "Hash::persistFrom : %d keys but %d values\n", keys.size(),
                       count);
        int32_t i = 0;
        for (TVK::List<TVK::String>::Node* n = keys.getHead(); n; n = n->next)
            pairs[i++]->key = n->value;
    } else {
        readVersion1(streamer, read, pairs);
    }

    // Later pairs win, as in the table; a null state means none. Keys are
    // looked up lower-cased, so they are filed that way.
    TVK::Hash<TVK::String, MinigameState*> chosen(97);
    for (TableRead::Node* pair : pairs) {
        if (pair->value)
            chosen.set(pair->key.toLower(), pair->value);
        else if (chosen.hasKey(pair->key.toLower()))
            chosen.remove(pair->key.toLower());
    }
    m_hMinigameStates.deleteAll();
    const TVK::List<TVK::String> keys = chosen.keys();
    for (TVK::List<TVK::String>::Node* n = keys.getHead(); n; n = n->next) {
        MinigameState* state = chosen.get(n->value);
        // The profile deletes each state once: a second key gets a copy.
        if (!read.kept.insert(state).second)
            state = new MinigameState(*state);
        m_hMinigameStates.set(n->value, state);
    }
}

void DravonikPlayer::repairAfterRead()
{
    TVK_TRACE();
    while (m_lCaseUnlocked.size() < CASE_COUNT)
        m_lCaseUnlocked.append(false);
    while (m_lHatFound.size() < CASE_COUNT)
        m_lHatFound.append(false);
    while (m_lTipShown.size() < TIP_COUNT)
        m_lTipShown.append(false);
    if (m_bCaseInProgress && (m_nCurrentCase < 1 || m_nCurrentCase > CASE_COUNT))
        resetCase();
}
