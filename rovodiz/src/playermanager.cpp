#include "playermanager.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <cstring>
#include <exception>
#include <memory>
#include <string>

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

// The "Str" record's tag, as the object stream writes it.
const int32_t STRING_TAG = 0x01727453;

int32_t readBigEndian(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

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

int32_t PlayerManager::maxNameLength()
{
    GameApp* app = GameApp::getApp();
    const int32_t length =
        app && app->hasString("CPD_MaxNameLength") ? TVK::String(app->getString("CPD_MaxNameLength")).toInt() : 0;
    return length > 0 ? length : DEFAULT_MAX_NAME_LENGTH;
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
    int32_t count = 0;
    TVK::String problem;
    try {
        TVK::ObjectStreamer streamer(input.get(), false);
        if (!streamer.readInt(count))
            TVK_THROW(TVK::BadStreamFormatException, "no profile count");
        const int32_t left = streamer.bytesLeft();
        if (count < 0 || (left >= 0 && count > left / MIN_PROFILE_BYTES))
            TVK_THROWF(TVK::BadStreamFormatException, "profile count %d does not fit the %d bytes left", count,
                       left);
    } catch (const TVK::Exception& e) {
        problem = e.getMessage();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.length() > 0) {
        // Without a count no record can be told from the next.
        keepDamaged(stored, TVK::String::format("offset %d: %s", input->tell(), problem.trim().c_str()),
                    "the value");
        return;
    }
    const int32_t records = readPlayers(bytes->getData(), bytes->getSize(), input->tell(), count);
    // A count that disagrees with the records may hide profiles from a reader
    // that trusts it.
    if (records != count)
        keepDamaged(stored, TVK::String::format("holds %d profile record(s) but counts %d", records, count),
                    "the value");
}

int32_t PlayerManager::readPlayers(const uint8_t* data, int32_t size, int32_t position, int32_t count)
{
    TVK_TRACE();
    int32_t records = 0;
    while (position < size) {
        ++records;
        int32_t end = 0;
        TVK::String problem;
        std::unique_ptr<PlayerData> player(readProfile(data, size, position, end, problem));
        if (player) {
            // Only a hand-made file holds more: the name must still fit every
            // picture made of it.
            const int32_t limit = maxNameLength();
            if (player->m_sName.utf8Length() > limit) {
                const TVK::String held = player->m_sName.utf8Left(limit);
                GameApp::log("WARNING : profile %d of %d: its name of %d characters is held at %d: \"%s\"\n",
                             records, count, player->m_sName.utf8Length(), limit, held.c_str());
                player->m_sName = held;
            }
            const TVK::String key = keyOf(player->m_sName);
            // Two profiles under one key would leave the hash and the list
            // disagreeing; the first one read wins.
            if (!m_hPlayers.hasKey(key)) {
                m_hPlayers.set(key, player.get());
                m_lPlayers.append(player.release());
                position = end;
                continue;
            }
            problem = TVK::String::format("offset %d: the name \"%s\" is filed already", position,
                                          player->m_sName.c_str());
        } else {
            end = findProfile(data, size, position + 1);
        }
        keepProfile(data + position, end - position,
                    TVK::String::format("profile %d of %d, %s", records, count, problem.c_str()));
        position = end;
    }
    return records;
}

PlayerData* PlayerManager::readProfile(const uint8_t* data, int32_t size, int32_t position, int32_t& end,
                                       TVK::String& problem)
{
    TVK_TRACE();
    // A streamer of its own: object ids read for a record set aside must not
    // reach the next one.
    std::string bytes(1, static_cast<char>(TVK::ObjectStreamer::SIGNATURE));
    bytes.append(reinterpret_cast<const char*>(data) + position, size - position);
    TVK::MemStream input(bytes.data(), static_cast<int32_t>(bytes.size()));
    try {
        TVK::ObjectStreamer streamer(&input, false);
        TVK::String leading;
        streamer.readString(leading);
        uint8_t separator = 0;
        streamer.readByte(separator);
        std::unique_ptr<PlayerData> player(createPlayer());
        player->persistFrom(streamer);
        if (streamer.endOfData())
            TVK_THROW(TVK::BadStreamFormatException, "the record is cut short");
        end = position + input.tell() - 1;
        return player.release();
    } catch (const TVK::Exception& e) {
        problem = TVK::String(e.getMessage()).trim();
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown error";
    }
    const int32_t at = input.tell() - 1;
    problem = TVK::String::format("offset %d: %s", position + (at > 0 ? at : 0), problem.c_str());
    return nullptr;
}

int32_t PlayerManager::findProfile(const uint8_t* data, int32_t size, int32_t from)
{
    TVK_TRACE();
    // A record starts as "Str" name, byte 0, the same "Str" name once more;
    // of the places that look so, the first whose record reads whole.
    for (int32_t at = from; at + 8 <= size; ++at) {
        if (readBigEndian(data + at) != STRING_TAG)
            continue;
        const int32_t length = readBigEndian(data + at + 4);
        if (length < 0 || 2 * (8 + int64_t(length)) + 1 > size - at)
            continue;
        const int32_t header = 8 + length;
        const uint8_t* second = data + at + header + 1;
        if (data[at + header] != 0 || memcmp(data + at, second, header) != 0)
            continue;
        int32_t end = 0;
        TVK::String problem;
        std::unique_ptr<PlayerData> player(readProfile(data, size, at, end, problem));
        if (player)
            return at;
    }
    return size;
}

void PlayerManager::keepProfile(const uint8_t* data, int32_t size, const TVK::String& problem)
{
    TVK_TRACE();
    // Kept as a stored value of one profile, so that a fixed reader can take
    // it back.
    TVK::MemStream stream;
    TVK::ObjectStreamer streamer(&stream, false);
    streamer.writeInt(1);
    stream.write(size, data);
    keepDamaged(TVK::String::escapeBinary(stream.getData(), stream.getSize()), problem, "its bytes");
}

TVK::String PlayerManager::backupSetting(int32_t n)
{
    return n <= 1 ? TVK::String(BACKUP_SETTING) : TVK::String::format("%s_%d", BACKUP_SETTING, n);
}

void PlayerManager::keepDamaged(const TVK::String& value, const TVK::String& problem, const char* what)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    // Every damaged value gets a setting of its own: a later bad load must
    // not overwrite the only copy of an earlier one.
    TVK::String key;
    for (int32_t n = 1;; ++n) {
        key = backupSetting(n);
        const TVK::String kept = app->getSetting(key);
        if (kept.length() == 0) {
            app->setSetting(key, value);
            break;
        }
        if (kept == value)
            break;
    }
    GameApp::log("G: ** Bad player profiles ** settings value \"%s\" %s; %s kept as \"%s\"\n", PROFILE_SETTING,
                 problem.c_str(), what, key.c_str());
}
