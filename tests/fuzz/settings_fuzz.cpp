// The settings file from arbitrary bytes, through GameApp::readSettingsFile
// as the game loads it. A file is either refused (logged and moved to
// ".bad", the settings untouched) or taken whole; a file taken must be one
// complete zlib stream with nothing after it, its table must survive being
// written and read again, and the profiles in it must load or be set aside.
// A crash, a sanitizer report, a hang or a huge allocation is a finding.

#include "gameapp.h"
#include "playermanager.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/str.h"

#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Files {
    std::string folder;
    std::string input;
    std::string rewritten;
};

Files s_files;

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_files.folder, ignored);
}

// The application of the whole run and a folder of its own, in memory when
// /dev/shm exists: every input becomes a file, and every table taken is
// written (and synced) again.
const Files& setUp()
{
    if (!s_files.folder.empty())
        return s_files;
    GameApp::openLog("/dev/null");
    new GameApp();
    const char* base = getenv("TMPDIR");
    const std::string parent = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (base && *base ? base : "/tmp");
    const std::string pattern = parent + "/settings-fuzz-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (!mkdtemp(folder.data()))
        abort();
    s_files.folder = folder.data();
    s_files.input = s_files.folder + "/config.dat";
    s_files.rewritten = s_files.folder + "/again.dat";
    atexit(removeFolder);
    return s_files;
}

// Exactly one complete zlib stream, with its checksum, and nothing after it.
bool isOneWholeZlibStream(const uint8_t* data, size_t size)
{
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        abort();
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    uint8_t buffer[65536];
    int status;
    do {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
    } while (status == Z_OK);
    const bool whole = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

// Reads the file into an emptied table; false when it was refused.
bool load(GameApp* app, const std::string& path)
{
    const TVK::String bad = TVK::String(path.c_str()) + ".bad";
    TVK::File::remove(bad);
    app->clearSettings();
    app->readSettingsFile(path.c_str());
    return !TVK::File::exists(bad);
}

// The bytes as a settings file.
void checkFile(const uint8_t* data, size_t size)
{
    const Files& files = setUp();
    GameApp* app = GameApp::getApp();
    FILE* out = fopen(files.input.c_str(), "wb");
    if (!out || (size && fwrite(data, 1, size, out) != size) || fclose(out) != 0)
        abort();

    if (!load(app, files.input))
        return;
    if (!isOneWholeZlibStream(data, size))
        __builtin_trap();
    app->writeSettingsFile(files.rewritten.c_str());
    if (!load(app, files.rewritten))
        __builtin_trap();

    // The profiles in the table load, or are set aside; nothing escapes.
    PlayerManagerImpl<PlayerData> players;
    players.loadPlayers();
}

} // namespace

// The input as it stands, which mostly tests the zlib layer, and compressed,
// which takes the bytes past the checksum to the table and profile readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    checkFile(data, size);
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data, static_cast<uLong>(size), 1) != Z_OK)
        abort();
    checkFile(packed.data(), packedSize);
    return 0;
}
