// GameApp: the settings file and the string table.
#include "gameapp.h"

#include "dialogmode.h"
#include "folders.h"
#include "font.h"
#include "helpers.h"
#include "uitable.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"
#include "tvk2/xml.h"
#include "tvk2/zstream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace {

TVK::String s_sSettingsPath = "config.dat";
bool s_bSettingsWriteDisabled = false;

// The text from its first byte outside the set on.
TVK::String skipLeading(const TVK::String& text, const char* set)
{
    TVK_TRACE();
    const char* p = text.c_str();
    while (*p && strchr(set, *p))
        ++p;
    return p;
}

// \n, \r and \t first, then \\: "\\n" becomes a backslash and a line feed.
TVK::String replaceEscapes(const TVK::String& value)
{
    TVK_TRACE();
    return value.replaceAll("\\n", "\n").replaceAll("\\r", "\r").replaceAll("\\t", "\t").replaceAll("\\\\", "\\");
}

// The settings table, inflated, may not pass this. A profile takes a few
// kilobytes, so 4 MiB holds hundreds; it also bounds what a crafted file can
// make the reader build: each 8-byte empty "Str" record becomes a list entry
// of about 36 bytes of heap, so under 20 MB at worst.
const int32_t MAX_SETTINGS_BYTES = 4 << 20;

// Closes the descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // 0, or the errno of a failed close (which may report a delayed write error).
    int closeNow()
    {
        const int result = close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

[[noreturn]] void throwSaveError(const TVK::String& path, int error, const char* step)
{
    TVK_THROWF(TVK::FileAccessException, "GameApp::writeSettingsFile : can't save '%s': %s [%s]", path.c_str(),
               strerror(error), step);
}

// Every byte, across short writes; 0 or the errno of the failing write.
int writeAll(int fd, const uint8_t* data, size_t size)
{
    TVK_TRACE();
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

// The rename reaches the disk too; a folder that cannot be synced (some file
// systems refuse) still holds the new file.
void syncFolder(const TVK::String& path)
{
    TVK_TRACE();
    const int32_t slash = path.rfindChar('/');
    const TVK::String folder = slash < 0 ? TVK::String(".") : (slash == 0 ? TVK::String("/") : path.left(slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A settings file that cannot be read still holds the profiles: it moves to
// path + ".bad" before the defaults are written in its place. A move needs
// no read access, so even an unreadable file is kept. An earlier bad copy is
// never replaced: the next one is numbered (path + ".bad-2", ".bad-3", ...).
// The hard link fails on a name that is taken; a file system without links
// gets a rename to a name found free.
void keepBadCopy(const TVK::String& path)
{
    TVK_TRACE();
    const int32_t MAX_BAD_COPIES = 1000;
    TVK::String copy;
    int error = EEXIST;
    for (int32_t n = 1; n <= MAX_BAD_COPIES && error == EEXIST; ++n) {
        copy = path + (n == 1 ? TVK::String(".bad") : TVK::String::format(".bad-%d", n));
        if (link(path.c_str(), copy.c_str()) == 0) {
            error = unlink(path.c_str()) == 0 ? 0 : errno;
        } else if (errno == EEXIST) {
            error = EEXIST;
        } else if (access(copy.c_str(), F_OK) != 0 && errno == ENOENT) {
            error = rename(path.c_str(), copy.c_str()) == 0 ? 0 : errno;
        } else {
            error = EEXIST;
        }
    }
    if (error == 0)
        GameApp::log("G: Bad config kept as %s\n", copy.c_str());
    else
        GameApp::log("G: ** Cannot keep bad config as %s : %s **\n", copy.c_str(), strerror(error));
}

const char* const TEMPORARY_MARK = ".tmp.";

// Whether name is base + suffix + six characters that mkostemp draws (letters
// and digits). Without a suffix (the temporaries of earlier versions) a
// lower-case word such as "backup" is not taken for one.
bool isTemporaryName(const char* name, const TVK::String& base, const char* suffix)
{
    const size_t baseLength = static_cast<size_t>(base.length());
    const size_t suffixLength = strlen(suffix);
    if (strlen(name) != baseLength + suffixLength + 6 || strncmp(name, base.c_str(), baseLength) != 0 ||
        strncmp(name + baseLength, suffix, suffixLength) != 0)
        return false;
    bool drawn = suffixLength > 1;
    for (const char* p = name + baseLength + suffixLength; *p; ++p) {
        if (!isalnum(static_cast<unsigned char>(*p)))
            return false;
        drawn = drawn || !islower(static_cast<unsigned char>(*p));
    }
    return drawn;
}

// Temporary files that a killed save left beside the settings file. Called
// with the lock held, so no save of this file is under way.
void removeStaleTemporaries(const TVK::String& path)
{
    TVK_TRACE();
    const int32_t slash = path.rfindChar('/');
    const TVK::String folder = slash < 0 ? TVK::String(".") : (slash == 0 ? TVK::String("/") : path.left(slash));
    const TVK::String base = slash < 0 ? path : path.mid(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const struct dirent* entry = readdir(dir)) {
        if (!isTemporaryName(entry->d_name, base, TEMPORARY_MARK) && !isTemporaryName(entry->d_name, base, "."))
            continue;
        const TVK::String stale = folder + "/" + entry->d_name;
        if (unlink(stale.c_str()) == 0)
            GameApp::log("G: Stale temporary settings file %s removed\n", stale.c_str());
    }
    closedir(dir);
}

// The message of the exception in flight, without the line end some carry.
TVK::String currentError()
{
    try {
        throw;
    } catch (const TVK::Exception& e) {
        return TVK::String(e.getMessage()).trim();
    } catch (const std::exception& e) {
        return TVK::String(e.what()).trim();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

void disableSettingsWrite()
{
    TVK_TRACE();
    s_bSettingsWriteDisabled = true;
}

void setSettingsPath(const TVK::String& path)
{
    TVK_TRACE();
    s_sSettingsPath = path;
}

void GameApp::setSettingsAppName(const TVK::String& shortName, const TVK::String& subPath)
{
    TVK_TRACE();
    setSettingsPath(getAppDataFolder(subPath) + TVK::String::format("%sconfig.dat", shortName.c_str()));
}

void GameApp::loadSettings()
{
    TVK_TRACE();
    clearSettings();
    setDefaultSettings();
    readSettingsFile(s_sSettingsPath);
    static const char* const VOLUMES[] = {"MusicVolume", "SoundVolume"};
    for (const char* key : VOLUMES) {
        int32_t volume = parseDecimal(getSetting(key).c_str());
        volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
        setSetting(key, TVK::String::format("%d", volume));
    }
    // At once, so that a first start leaves a complete file. The game runs
    // on without it: the settings are in memory and each later save tries
    // again.
    try {
        writeSettings();
    } catch (const TVK::Exception& e) {
        log("G: ** Settings not saved ** %s\n", e.getMessage());
    }
}

void GameApp::writeSettings()
{
    TVK_TRACE();
    try {
        writeSettingsFile(s_sSettingsPath);
    } catch (const TVK::Exception& e) {
        // Its callers log it and play on; the player, who would lose the
        // session's progress at exit, must hear of it.
        if (!m_bSaveProblemTold) {
            const TVK::String message = e.getMessage();
            const int32_t at = message.find("can't save");
            m_sUntoldSaveProblem = (at >= 0 ? message.mid(at) : message).trim();
        }
        throw;
    }
    m_sUntoldSaveProblem = "";
    m_bSaveProblemTold = false;
}

void GameApp::markSaveProblemTold()
{
    TVK_TRACE();
    m_sUntoldSaveProblem = "";
    m_bSaveProblemTold = true;
}

void GameApp::tellSaveProblem()
{
    TVK_TRACE();
    const TVK::String text = TVK::String(hasString("SaveFailed") ? getString("SaveFailed")
                                                                 : "Your progress could not be saved. The game "
                                                                   "tries again at the next save.") +
                             "\n" + m_sUntoldSaveProblem;
    markSaveProblemTold();
    pushMode(new DlgMessage(nullptr, text.c_str(), -1));
}

// The file is one zlib stream (level 9) of: 05 (the object-stream
// signature), 00 (the embedded-object marker), the settings as a "Hsh"
// record, version 2, and nothing after it.
//
// It is written to a temporary file of its own beside the old one, synced
// and renamed over it, so that a crash, a kill or a full disk leaves the old
// file whole and a reader always finds one complete file. Writers take
// turns through a lock on path + ".lock", so that two processes saving at
// once never write the same file; under it, the temporary files that killed
// saves left behind are removed.
void GameApp::writeSettingsFile(const TVK::String& path)
{
    TVK_TRACE();
    if (s_bSettingsWriteDisabled)
        return;
    TVK::MemStream bytes;
    {
        TVK::ZStream zip(&bytes, -1);
        {
            TVK::ObjectStreamer streamer(&zip, false);
            streamer.writeByte(0);
            m_hSettings.persistTo(streamer);
        }
        zip.finish();
        // The reader would refuse it, and the next start would lose every profile.
        if (zip.tell() > MAX_SETTINGS_BYTES)
            TVK_THROWF(TVK::FileAccessException,
                       "GameApp::writeSettingsFile : can't save '%s': the table takes %d bytes, more than the %d "
                       "the file may hold",
                       path.c_str(), zip.tell(), MAX_SETTINGS_BYTES);
    }

    const TVK::String lockPath = path + ".lock";
    Descriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.get() < 0)
        throwSaveError(path, errno, "lock file");
    while (flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            throwSaveError(path, errno, "lock");
    }

    removeStaleTemporaries(path);
    const TVK::String pattern = path + TEMPORARY_MARK + "XXXXXX";
    std::vector<char> temp(pattern.c_str(), pattern.c_str() + pattern.length() + 1);
    Descriptor file(mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0)
        throwSaveError(path, errno, "temporary file");
    const char* step = "write";
    int error = writeAll(file.get(), bytes.getData(), static_cast<size_t>(bytes.getSize()));
    if (error == 0 && fsync(file.get()) != 0) {
        error = errno;
        step = "sync";
    }
    if (error == 0 && (error = file.closeNow()) != 0)
        step = "close";
    if (error == 0 && rename(temp.data(), path.c_str()) != 0) {
        error = errno;
        step = "rename";
    }
    if (error != 0) {
        unlink(temp.data());
        throwSaveError(path, error, step);
    }
    syncFolder(path);
}

// Reads the format written above, all of it: the zlib checksum, the end of
// the stream and the end of the file are checked before any setting is
// taken. A damaged file leaves the settings as they were; it is logged and
// kept as path + ".bad" (numbered beside earlier ones).
void GameApp::readSettingsFile(const TVK::String& path)
{
    TVK_TRACE();
    if (!TVK::File::exists(path))
        return;
    try {
        TVK::Hash<TVK::String, TVK::String> read(97);
        TVK::File file(path, 1);
        {
            TVK::ZStream zip(&file, -1);
            zip.setLimit(MAX_SETTINGS_BYTES);
            TVK::ObjectStreamer streamer(&zip, false);
            uint8_t marker = 0;
            streamer.readByte(marker);
            if (marker != 0)
                TVK_THROWF(TVK::BadStreamFormatException, "the table marker is %d, not 0", marker);
            read.persistFrom(streamer);
            if (streamer.endOfData())
                TVK_THROW(TVK::BadStreamFormatException, "the file ends inside its table");
            zip.finish();
        }
        // The stream gave back what it read ahead: the file stands just
        // after the compressed data.
        const int32_t after = file.getSize() - file.tell();
        if (after != 0)
            TVK_THROWF(TVK::BadStreamFormatException, "%d byte(s) after the compressed table", after);
        m_hSettings.merge(read);
    } catch (...) {
        log("G: ** Bad config '%s': %s, using defaults **\n", path.c_str(), currentError().c_str());
        keepBadCopy(path);
    }
}

// ---- String table

void GameApp::loadStrings(const TVK::String& name)
{
    TVK_TRACE();
    const TVK::String text = getResource(name)->asText(name);
    if (name.right(4).toLower() == ".xml")
        loadStringTableXml(text, m_hStrings);
    else
        loadStringTableText(text, m_hStrings);
}

const char* GameApp::getString(const char* key) const
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::String>::Node* node = m_hStrings.findNode(TVK::String(key).toUpper());
    return node ? node->value.c_str() : key;
}

bool GameApp::hasString(const TVK::String& key) const
{
    TVK_TRACE();
    return m_hStrings.hasKey(key.toUpper());
}

TVK::List<TVK::String> GameApp::getStringKeys() const
{
    TVK_TRACE();
    return m_hStrings.keys();
}

void GameApp::dumpStringNames() const
{
    TVK_TRACE();
    log("U: ----- String names -----\n");
    const TVK::List<TVK::String> keys = getStringKeys();
    for (TVK::List<TVK::String>::Node* n = keys.getHead(); n; n = n->next)
        log("U: %s\n", n->value.c_str());
    log("U: ------------------------\n");
}

// The plain format, one text a line:
//   KEY value with \n \r \t \\ escapes    # comment
//   . more of the previous key's value
// A UTF-8 byte-order mark is dropped; keys are upper-cased; a value keeps its
// trailing blanks.
void loadStringTableText(const TVK::String& text, TVK::Hash<TVK::String, TVK::String>& table)
{
    TVK_TRACE();
    const char* start = text.c_str();
    if (static_cast<uint8_t>(start[0]) == 0xEF && static_cast<uint8_t>(start[1]) == 0xBB &&
        static_cast<uint8_t>(start[2]) == 0xBF)
        start += 3;
    const TVK::List<TVK::String> lines = TVK::String(start).split("\r\n");
    TVK::String previousKey;
    for (TVK::List<TVK::String>::Node* n = lines.getHead(); n; n = n->next) {
        TVK::String line = n->value;
        const int32_t comment = line.findChar('#');
        if (comment >= 0)
            line = line.left(comment);
        if (skipLeading(line, " \t\r\n").isEmpty())
            continue;
        line = skipLeading(line, " \t");
        const int32_t gap = line.findFirstOf(" \t");
        const TVK::String key = (gap < 0 ? line : line.left(gap)).toUpper().trim();
        const TVK::String value = gap < 0 ? TVK::String() : replaceEscapes(skipLeading(line.mid(gap), " \t"));
        if (key.isEmpty())
            TVK_THROW(TVK::AssertFailException, "sKey != \"\"");
        if (key == ".") {
            // Before any key this continues the empty key.
            if (TVK::Hash<TVK::String, TVK::String>::Node* previous = table.findNode(previousKey))
                previous->value += value;
            else
                table.set(previousKey, value);
        } else {
            previousKey = key;
            table.set(key, value);
        }
    }
}

// The XML spreadsheet format: texts directly inside Row / Cell / Data
// elements alternate between key and value, independently of rows:
//   <Row><Cell><Data>KEY</Data></Cell><Cell><Data>value</Data></Cell></Row>
// A parse error ends the table where it stands.
void loadStringTableXml(const TVK::String& text, TVK::Hash<TVK::String, TVK::String>& table)
{
    TVK_TRACE();
    TVK::XMLParser parser;
    parser.setText(text);
    TVK::String pendingKey;
    try {
        while (parser.nextToken()) {
            if (parser.getType() != TVK::XMLParser::TOKEN_TEXT)
                continue;
            const TVK::List<TVK::String>& open = parser.getElementStack();
            if (open.size() < 3 || open.at(0).toLower() != "data" || open.at(1).toLower() != "cell" ||
                open.at(2).toLower() != "row")
                continue;
            if (pendingKey.isEmpty()) {
                pendingKey = parser.getText().toUpper();
            } else {
                table.set(pendingKey, replaceEscapes(skipLeading(parser.getText(), " \t\r\n")));
                pendingKey = "";
            }
        }
    } catch (const TVK::BadStreamFormatException&) {
        // What was read before the damage stays.
    }
}
