// GameApp: the log. Process-wide, usable before the application exists.
#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/logfile.h"
#include "tvk2/str.h"

#include <cstdarg>

namespace {

TVK::LogFile* s_pLog = nullptr;     // null: logging is off
bool s_bLogDisabled = false;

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
    return s_pLog ? s_pLog->getFileName() : TVK::String("dummy.log");
}
