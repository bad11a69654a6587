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
// destructor saves once more. A stored value that cannot be read is logged
// and copied to BACKUP_SETTING before anything can overwrite it, so a damaged
// value never costs the profiles it held. Main thread only.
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
    // registry as it is. A damaged value leaves the registry empty, logs the
    // problem with its offset and keeps the value under BACKUP_SETTING.
    void loadPlayers();

    // The name trimmed and lower-cased.
    static TVK::String keyOf(const TVK::String& name);

protected:
    TVK::Hash<TVK::String, PlayerData*> m_hPlayers;
    TVK::List<PlayerData*> m_lPlayers;

private:
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    void deletePlayers();
    // Reads the profiles of the unescaped value into the registry; throws on
    // damage that spoils the profiles. What was read but left out (profiles
    // under a key filed already, bytes after the last profile) is described
    // in the answer, "" when nothing was.
    TVK::String readPlayers(TVK::ObjectStreamer& streamer);
    // Logs the problem and keeps the stored text under BACKUP_SETTING.
    void keepDamaged(const TVK::String& stored, const TVK::String& problem);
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
