// GameApp: the settings file and the string table.
#include "gameapp.h"

#include "folders.h"
#include "helpers.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/objectstream.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"
#include "tvk2/xml.h"
#include "tvk2/zstream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The file's data reaches the disk before it replaces the old file, so that
// a power cut cannot leave an empty settings file behind a completed rename.
void syncFile(const TVK::String& path)
{
    TVK_TRACE();
    const int fd = open(path.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        close(fd);
    if (!synced)
        TVK_THROWF(TVK::FileAccessException, "GameApp::writeSettingsFile : can't sync '%s' [%d]", path.c_str(),
                   error);
}

// A settings file that cannot be read still holds the profiles: it is kept
// as path + ".bad" before the defaults are written over it.
void keepBadCopy(const TVK::String& path)
{
    TVK_TRACE();
    const TVK::String copy = path + ".bad";
    try {
        TVK::File in(path, 1);
        TVK::File out(copy, 2);
        char buffer[16384];
        int32_t got;
        while ((got = in.read(sizeof buffer, buffer)) > 0) {
            if (out.write(got, buffer) != got)
                TVK_THROWF(TVK::FileAccessException, "can't write '%s'", copy.c_str());
        }
        out.flush();
        GameApp::log("G: Bad config kept as %s\n", copy.c_str());
    } catch (const TVK::Exception& e) {
        GameApp::log("G: ** Cannot keep bad config as %s : %s **\n", copy.c_str(), e.getMessage());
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
    // At once, so that a first start leaves a complete file.
    writeSettings();
}

void GameApp::writeSettings()
{
    TVK_TRACE();
    writeSettingsFile(s_sSettingsPath);
}

// The file is one zlib stream (level 9) of: 05 (the object-stream
// signature), 00 (the embedded-object marker), the settings as a "Hsh"
// record, version 2. It is written beside the old file and renamed over it,
// so that a crash, a kill or a full disk leaves the old file whole.
void GameApp::writeSettingsFile(const TVK::String& path)
{
    TVK_TRACE();
    if (s_bSettingsWriteDisabled)
        return;
    const TVK::String temp = path + ".tmp";
    try {
        {
            TVK::File file(temp, 2);
            {
                TVK::ZStream zip(&file, -1);
                {
                    TVK::ObjectStreamer streamer(&zip, false);
                    streamer.writeByte(0);
                    m_hSettings.persistTo(streamer);
                }
                zip.finish();
            }
            file.flush();
        }
        syncFile(temp);
        if (rename(temp.c_str(), path.c_str()) != 0)
            TVK_THROWF(TVK::FileAccessException, "GameApp::writeSettingsFile : can't replace '%s' [%d]", path.c_str(),
                       errno);
    } catch (...) {
        remove(temp.c_str());
        throw;
    }
}

void GameApp::readSettingsFile(const TVK::String& path)
{
    TVK_TRACE();
    if (!TVK::File::exists(path))
        return;
    try {
        TVK::Hash<TVK::String, TVK::String> read(97);
        TVK::File file(path, 1);
        TVK::ZStream zip(&file, -1);
        TVK::ObjectStreamer streamer(&zip, false);
        uint8_t marker = 0;
        streamer.readByte(marker);
        read.persistFrom(streamer);
        if (streamer.endOfData())
            TVK_THROWF(TVK::BadStreamFormatException, "GameApp::readSettingsFile : '%s' ends inside its table",
                       path.c_str());
        // Only a table read whole reaches the settings.
        m_hSettings.merge(read);
    } catch (...) {
        log("G: ** Bad config, using defaults **\n");
        keepBadCopy(path);
    }
}

// ---- String table

void GameApp::loadStrings(const TVK::String& name)
{
    TVK_TRACE();
    const TVK::String text = getResource(name)->asString();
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
