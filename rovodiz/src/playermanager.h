#ifndef ROVODIZ_PLAYERMANAGER_H
#define ROVODIZ_PLAYERMANAGER_H

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class ObjectStreamer;
}

// The engine's part of a player profile: the name exactly as it was typed.
// A game derives its profile class and writes its own fields after calling
// these two.
class PlayerData {
public:
    PlayerData();
    virtual ~PlayerData();

    // The name as a "Str" record.
    virtual void persistTo(TVK::ObjectStreamer& streamer) const;
    virtual void persistFrom(TVK::ObjectStreamer& streamer);

    TVK::String m_sName;
};

// The registry of all player profiles, filed under their key (the name
// trimmed and lower-cased) and kept in creation order. It owns the profiles.
// All of them travel as one settings value, PROFILE_SETTING: savePlayers
// writes it in memory only (GameApp::writeSettings puts it on disk), and the
// destructor saves once more. A profile record that cannot be read is set
// aside alone: its bytes go to a backup setting of their own (BACKUP_SETTING,
// then BACKUP_SETTING_2, ...) that no later load overwrites, and every record
// that reads whole is loaded. Main thread only.
class PlayerManager {
public:
    static const char* const PROFILE_SETTING;
    static const char* const BACKUP_SETTING;

    PlayerManager();
    // Saves (when the application still exists), then deletes every profile.
    virtual ~PlayerManager();

    // The name must be filed: an unknown one throws TVK::FatalErrorException.
    virtual PlayerData* getPlayer(const TVK::String& name);
    // A name whose key is filed already: AssertFailException "!hasPlayer(sName)".
    // The profile keeps the name as given.
    virtual PlayerData* addPlayer(const TVK::String& name);
    // A new, empty profile of the game's class; the caller owns it.
    virtual PlayerData* createPlayer() = 0;

    bool hasPlayer(const TVK::String& name) const;
    // The name must be filed (as getPlayer).
    void removePlayer(const TVK::String& name);
    // The keys, in creation order.
    TVK::List<TVK::String> getPlayerNames() const;
    int32_t getPlayerCount() const { return m_lPlayers.size(); }

    // Into the settings table of the application (AssertFailException "pApp"
    // without one).
    void savePlayers();
    // Rebuilds the registry from the settings value; an empty value keeps the
    // registry as it is. Each record that cannot be read (or that repeats a
    // filed name) is logged with its offset and kept alone under a backup
    // setting, as a stored value of one profile; the next record is found by
    // its leading name. A value whose count cannot be read, or disagrees with
    // the records, is kept whole as well.
    void loadPlayers();

    // The n-th setting (from 1) that keeps damaged profile data.
    static TVK::String backupSetting(int32_t n);

    // The name trimmed and lower-cased.
    static TVK::String keyOf(const TVK::String& name);
    // The most characters the name field takes: the string "CPD_MaxNameLength"
    // when the table holds a positive one, else DEFAULT_MAX_NAME_LENGTH. A
    // longer name read from the settings is cut to it, with a log line.
    static int32_t maxNameLength();
    enum { DEFAULT_MAX_NAME_LENGTH = 20 };

protected:
    TVK::Hash<TVK::String, PlayerData*> m_hPlayers;
    TVK::List<PlayerData*> m_lPlayers;

private:
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    void deletePlayers();
    // Files the records from position to the end of the unescaped value;
    // answers how many records (read or set aside) it found.
    int32_t readPlayers(const uint8_t* data, int32_t size, int32_t position, int32_t count);
    // The profile whose entry starts at position, with end just past it; null
    // and the problem (with its offset) when it cannot be read whole.
    PlayerData* readProfile(const uint8_t* data, int32_t size, int32_t position, int32_t& end,
                            TVK::String& problem);
    // The first entry from from on that reads whole; size when none does.
    int32_t findProfile(const uint8_t* data, int32_t size, int32_t from);
    // Keeps the bytes of one entry as a stored value of one profile.
    void keepProfile(const uint8_t* data, int32_t size, const TVK::String& problem);
    // Logs the problem and keeps value under the first backup setting that is
    // free or already holds it.
    void keepDamaged(const TVK::String& value, const TVK::String& problem, const char* what);
};

// The registry of a game's profile class T.
template <class T>
class PlayerManagerImpl : public PlayerManager {
public:
    PlayerData* getPlayer(const TVK::String& name) override { return PlayerManager::getPlayer(name); }
    PlayerData* addPlayer(const TVK::String& name) override { return PlayerManager::addPlayer(name); }
    PlayerData* createPlayer() override { return new T(); }
};

#endif
