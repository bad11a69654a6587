#include "playermanager.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <exception>
#include <memory>

// The stored value: the bytes below, escaped by TVK::String::escapeBinary so
// that the text holds no NUL.
//   byte 0x05                          object-stream signature
//   int32 count                        big-endian
//   count times: "Str" name, byte 0, the profile's own record
// The leading name is written for readers that skip records; the profile is
// filed under the name its record holds.

const char* const PlayerManager::PROFILE_SETTING = "PLAYER_MANAGER_PLAYER_PROFILE_DATA";
const char* const PlayerManager::BACKUP_SETTING = "PLAYER_MANAGER_PLAYER_PROFILE_DATA_BAD";

namespace {

// The least a stored profile takes: the leading "Str" record (8 bytes), the
// byte 0 and the record's own name (8 bytes). Bounds a damaged count.
const int32_t MIN_PROFILE_BYTES = 17;

} // namespace

PlayerData::PlayerData()
{
    TVK_TRACE();
}

PlayerData::~PlayerData()
{
    TVK_TRACE();
}

void PlayerData::persistTo(TVK::ObjectStreamer& streamer) const
{
    TVK_TRACE();
    streamer.writeString(m_sName);
}

void PlayerData::persistFrom(TVK::ObjectStreamer& streamer)
{
    TVK_TRACE();
    streamer.readString(m_sName);
}

PlayerManager::PlayerManager() : m_hPlayers(97)
{
    TVK_TRACE();
}

PlayerManager::~PlayerManager()
{
    TVK_TRACE();
    // A destructor must not throw: without an application there is nowhere
    // to save, and a failing profile writer is logged instead.
    if (GameApp::getApp()) {
        try {
            savePlayers();
        } catch (const TVK::Exception& e) {
            GameApp::log("G: ** Player profiles not saved ** %s\n", e.getMessage());
        } catch (const std::exception& e) {
            GameApp::log("G: ** Player profiles not saved ** %s\n", e.what());
        }
    }
    deletePlayers();
}

TVK::String PlayerManager::keyOf(const TVK::String& name)
{
    return name.trim().toLower();
}

bool PlayerManager::hasPlayer(const TVK::String& name) const
{
    TVK_TRACE();
    return m_hPlayers.hasKey(keyOf(name));
}

PlayerData* PlayerManager::getPlayer(const TVK::String& name)
{
    TVK_TRACE();
    const TVK::String key = keyOf(name);
    if (!m_hPlayers.hasKey(key))
        TVK_THROWF(TVK::FatalErrorException, "PlayerManager::getPlayer : no player '%s'", name.c_str());
    return m_hPlayers.get(key);
}

PlayerData* PlayerManager::addPlayer(const TVK::String& sName)
{
    TVK_TRACE();
    TVK_ASSERT(!hasPlayer(sName));
    PlayerData* player = createPlayer();
    player->m_sName = sName;
    m_hPlayers.set(keyOf(sName), player);
    m_lPlayers.append(player);
    return player;
}

void PlayerManager::removePlayer(const TVK::String& name)
{
    TVK_TRACE();
    PlayerData* player = getPlayer(name);
    m_lPlayers.takeAt(m_lPlayers.indexOf(player));
    m_hPlayers.remove(keyOf(player->m_sName));
    delete player;
}

TVK::List<TVK::String> PlayerManager::getPlayerNames() const
{
    TVK_TRACE();
    TVK::List<TVK::String> names;
    for (TVK::List<PlayerData*>::Node* n = m_lPlayers.getHead(); n; n = n->next)
        names.append(keyOf(n->value->m_sName));
    return names;
}

void PlayerManager::deletePlayers()
{
    TVK_TRACE();
    m_hPlayers.clear();
    m_lPlayers.deleteAll();
}

void PlayerManager::savePlayers()
{
    TVK_TRACE();
    GameApp* pApp = GameApp::getApp();
    TVK_ASSERT(pApp);
    TVK::MemStream stream;
    TVK::ObjectStreamer streamer(&stream, false);
    streamer.writeInt(m_lPlayers.size());
    for (TVK::List<PlayerData*>::Node* n = m_lPlayers.getHead(); n; n = n->next) {
        const TVK::String name = n->value->m_sName;
        streamer.writeString(name);
        streamer.writeByte(0);
        n->value->persistTo(streamer);
    }
    pApp->setSetting(PROFILE_SETTING, TVK::String::escapeBinary(stream.getData(), stream.getSize()));
}

void PlayerManager::loadPlayers()
{
    TVK_TRACE();
    GameApp* pApp = GameApp::getApp();
    TVK_ASSERT(pApp);
    const TVK::String stored = pApp->getSetting(PROFILE_SETTING);
    if (stored.length() == 0)
        return;
    deletePlayers();
    std::unique_ptr<TVK::MemStream> bytes(TVK::String::unescapeBinary(stored));
    std::unique_ptr<TVK::MemStream> input(bytes->toMemStream());
    TVK::String problem;
    try {
        TVK::ObjectStreamer streamer(input.get(), false);
        const TVK::String lost = readPlayers(streamer);
        if (lost.length() > 0)
            keepDamaged(stored, lost);
        return;
    } catch (const TVK::Exception& e) {
        problem = e.getMessage();
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown error";
    }
    const int32_t offset = input->tell();
    deletePlayers();
    keepDamaged(stored, TVK::String::format("offset %d: %s", offset, problem.trim().c_str()));
}

TVK::String PlayerManager::readPlayers(TVK::ObjectStreamer& streamer)
{
    TVK_TRACE();
    int32_t count = 0;
    if (!streamer.readInt(count))
        TVK_THROW(TVK::BadStreamFormatException, "no profile count");
    const int32_t left = streamer.bytesLeft();
    if (count < 0 || (left >= 0 && count > left / MIN_PROFILE_BYTES))
        TVK_THROWF(TVK::BadStreamFormatException, "profile count %d does not fit the %d bytes left", count, left);
    int32_t dropped = 0;
    for (int32_t i = 0; i < count; ++i) {
        TVK::String leading;
        streamer.readString(leading);
        uint8_t separator = 0;
        streamer.readByte(separator);
        std::unique_ptr<PlayerData> player(createPlayer());
        player->persistFrom(streamer);
        if (streamer.endOfData())
            TVK_THROWF(TVK::BadStreamFormatException, "profile %d of %d is cut short", i + 1, count);
        const TVK::String key = keyOf(player->m_sName);
        // Two profiles under one key would leave the hash and the list
        // disagreeing; the first one read wins.
        if (m_hPlayers.hasKey(key)) {
            ++dropped;
            continue;
        }
        m_hPlayers.set(key, player.get());
        m_lPlayers.append(player.release());
    }
    if (dropped > 0)
        return TVK::String::format("%d profile(s) with a name filed already dropped", dropped);
    // Bytes after the last profile: a damaged count may have hidden profiles.
    if (streamer.bytesLeft() > 0)
        return TVK::String::format("%d byte(s) after the last of %d profile(s)", streamer.bytesLeft(), count);
    return TVK::String();
}

void PlayerManager::keepDamaged(const TVK::String& stored, const TVK::String& problem)
{
    TVK_TRACE();
    GameApp::log("G: ** Bad player profiles ** settings value \"%s\" %s; the value is kept as \"%s\"\n",
                 PROFILE_SETTING, problem.c_str(), BACKUP_SETTING);
    GameApp::getApp()->setSetting(BACKUP_SETTING, stored);
}
