// GameApp: the log. Process-wide, usable before the application exists.
#include "gameapp.h"

#include "folders.h"
#include "helpers.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/logfile.h"
#include "tvk2/memstream.h"
#include "tvk2/str.h"
#include "tvk2/zstream.h"

#include <cstdarg>

namespace {

TVK::LogFile* s_pLog = nullptr;     // null: logging is off
// Set by disableLog. It makes openLog a no-op, but a log that is already open stays open.
bool s_bLogDisabled = false;
bool s_bUpload = false;             // cleared by the first upload
TVK::String s_sReportUrl;

// The log from the last start-up line on, led by "<n>\n" with that line's
// index; "(unable to read log)" or what was collected when reading fails.
TVK::String collectLog(const TVK::String& path)
{
    TVK_TRACE();
    TVK::String report = "(unable to read log)";
    try {
        int32_t lines = 0;
        int32_t startup = 0;
        {
            TVK::File file(path, 1);
            for (;;) {
                const TVK::String line = file.readLine();
                // A final line without a newline is still counted. The loop stops only when a read
                // at end of file yields nothing.
                if (file.eof() && line.isEmpty())
                    break;
                if (line.find("== STARTUP ==") >= 0)
                    startup = lines;
                ++lines;
            }
        }
        // The first File has closed with its scope. This second pass reopens the file and skips to
        // the start-up line.
        TVK::File file(path, 1);
        for (int32_t i = 0; i < startup; ++i)
            file.readLine();
        report = TVK::String::format("<%d>\n", startup);
        for (;;) {
            const TVK::String line = file.readLine();
            if (file.eof() && line.isEmpty())
                break;
            report += line;
        }
    } catch (...) {
        // The report goes out with what could be read.
    }
    return report;
}

} // namespace

void disableLog()
{
    TVK_TRACE();
    s_bLogDisabled = true;
}

void GameApp::openLog(const TVK::String& path)
{
    TVK_TRACE();
    if (s_bLogDisabled)
        return;
    // Any open log is closed first, so at most one log file is open.
    closeLog();
    s_pLog = new TVK::LogFile(path);
}

void GameApp::closeLog()
{
    TVK_TRACE();
    delete s_pLog;
    s_pLog = nullptr;
}

void GameApp::log(const char* format, ...)
{
    TVK_TRACE();
    // With no log open, nothing is formatted.
    if (!s_pLog)
        return;
    va_list args;
    va_start(args, format);
    const TVK::String text = TVK::String::vformat(format, args);
    va_end(args);
    s_pLog->writeText(text);
}

TVK::String GameApp::getLogPath()
{
    TVK_TRACE();
    // With no log open, "dummy.log" is returned. uploadLog would then read and remove a file of
    // that name.
    return s_pLog ? s_pLog->getFileName() : TVK::String("dummy.log");
}

void GameApp::setLogAppName(const TVK::String& shortName, const TVK::String& subPath)
{
    TVK_TRACE();
    openLog(getAppDataFolder(subPath) + TVK::String::format("%s.log", shortName.c_str()));
}

void GameApp::setLogUpload(bool enabled, const char* url)
{
    TVK_TRACE();
    s_bUpload = enabled;
    if (enabled) {
        // Enabling requires a URL. Disabling keeps the previous URL.
        if (!url)
            TVK_THROW(TVK::AssertFailException, "sURL");
        s_sReportUrl = url;
    }
}

bool GameApp::uploadLog()
{
    TVK_TRACE();
    if (!s_bUpload)
        return false;
    // The flag is cleared before any work, so a log is uploaded at most once per enable, even if a
    // later step throws.
    s_bUpload = false;
    log("U: Collecting log\n");
    const TVK::String path = getLogPath();
    const TVK::String report = collectLog(path);
    TVK::File::remove(path);
    log("U: Log reset\n");

    TVK::MemStream packed;
    {
        // The ZStream's scope ends before packed is read, so every compressed byte is in packed by
        // then.
        TVK::ZStream zip(&packed, 2);
        zip.writeString(report);
        zip.finish();
    }
    // The report is compressed, encoded as text and appended as the "rpt" query parameter to the
    // configured URL.
    const TVK::String url = appendUrlQuery(s_sReportUrl) + "rpt=" + encodeText(packed.getData(), packed.getSize());
    log("U: URL size %d\n", url.length());
    openURL(url);
    log("U: Log sent\n");
    return true;
}
