#include "dvmain.h"

#include "dvapp.h"
#include "dvinstance.h"

#include "folders.h"
#include "gameapp.h"
#include "platform.h"
#include "sighandler.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/list.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const SHORT_NAME = "dravonik";
const char* const APP_SUB_PATH = "Zentravo\\Dravonik";
const char* const MESSAGE_CAPTION = "Dravonik";

// Start-up steps of main, as the exception report prints them.
enum { STEP_CONSTRUCT = 0, STEP_ARGS = 2, STEP_RUN = 3, STEP_DELETE = 4 };

TVK::List<TVK::String> argumentsAfterProgram(int argc, char** argv)
{
    TVK::List<TVK::String> args;
    for (int i = 1; i < argc; ++i)
        args.append(argv[i]);
    return args;
}

void trimLog()
{
    TVK_TRACE();
    const TVK::String path = GameApp::getLogPath();
    if (!TVK::File::exists(path))
        return;
    int32_t size = 0;
    try {
        TVK::File log(path, TVK::Stream::MODE_READ);
        size = log.getSize();
    } catch (const TVK::Exception&) {
        return;     // unreadable: it is appended to as it is
    }
    if (size > MAX_LOG_SIZE)
        TVK::File::remove(path);
}

void reportException(const TVK::Exception& e, int step)
{
    TVK_TRACE();
    const TVK::String report = TVK::String::format("Exception : %s '%s' at %s : %d\n", e.className(), e.getMessage(),
                                                   e.getFile(), e.getLine());
    TVK::TraceSnapshot trace(e.getSnapshot());
    GameApp::log("\n");
    GameApp::log("M: ** EXC **\n");
    GameApp::log("M: Step %d\n", step);
    GameApp::log("M: %s", report.c_str());
    dumpTraceStack(&trace);
    GameApp* app = GameApp::getApp();
    if (app && app->getPlatform())
        app->getPlatform()->shutdown();
    GameApp::uploadLog();
}

}  // namespace

TVK::String getExecutableFolder()
{
    TVK_TRACE();
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return "";
        if (static_cast<size_t>(length) < buffer.size()) {
            const TVK::String path(buffer.data(), static_cast<int32_t>(length));
            const int32_t slash = path.rfindChar('/');
            return slash >= 0 ? path.left(slash) : path;
        }
        if (buffer.size() >= 65536)
            return "";
        buffer.resize(buffer.size() * 2);
    }
}

void beginMain(int argc)
{
    TVK_TRACE();
    GameApp::setSettingsAppName(SHORT_NAME, APP_SUB_PATH);
    GameApp::setLogAppName(SHORT_NAME, APP_SUB_PATH);
    trimLog();

    // The packs and the "cutscenes" folder are found from here.
    const TVK::String folder = getExecutableFolder();
    if (!folder.isEmpty() && chdir(folder.c_str()) != 0)
        GameApp::log("M: ** chdir failed **\n");
    TVK::String current = getCurrentFolder();
    if (current.length() > 1 && *current.charAt(-1) == '/')
        current = current.left(current.length() - 1);
    GameApp::log("\n");
    GameApp::log("M: == STARTUP ==\n");
    GameApp::log("M: chdir(%s)\n", folder.c_str());
    GameApp::log("M: CWD %s\n", current.c_str());

    installSignalHandlers();
    GameApp::log("M: initSignals\n");
    if (argc > 1)
        GameApp::log("M: Have args\n");
}

int dravonikMain(int argc, char** argv)
{
    TVK_TRACE();
    beginMain(argc);
    int step = STEP_CONSTRUCT;
    try {
        step = STEP_CONSTRUCT;
        DravonikApp* app = new DravonikApp();
        step = STEP_ARGS;
        app->setArgs(argumentsAfterProgram(argc, argv));
        step = STEP_RUN;
        app->run();
        step = STEP_DELETE;
        delete app;
    } catch (const TVK::Exception& e) {
        // The application is left as it is: its destructor may fail on the
        // very state that threw.
        reportException(e, step);
    }
    GameApp::log("M: == END ==\n");
    GameApp::log("\n");
    GameApp::closeLog();
    return 0;
}

int dravonikEntry(int argc, char** argv)
{
    TVK_TRACE();
    SingleInstance instance(SingleInstance::classNameFromArgs(argumentsAfterProgram(argc, argv)));
    if (!instance.claim()) {
        instance.askToRaise();
        return 1;
    }
    // The profiles live in the data folder alone: a game carrying on in
    // another would show none of them and save new ones where they are lost.
    TVK::String problem;
    const TVK::String folder = getAppDataFolder(APP_SUB_PATH, &problem);
    if (folder.isEmpty()) {
        showMessageBox(MESSAGE_CAPTION,
                       TVK::String::format("The game can't use its data folder, where your player profiles are "
                                           "kept: %s.\nMake it a folder you can write to (one made by another user, "
                                           "with sudo say, is not) and start the game again.",
                                           problem.c_str()));
        return 1;
    }
    DataFolderLock lock(folder);
    if (!lock.claim(instance.getClassName())) {
        // Started with another window class or on another display: the game
        // already running is brought forward, as a second start of its own
        // class would bring it.
        const TVK::String holder = lock.getHolderClass();
        if (!holder.isEmpty() && SingleInstance(holder).askToRaise()) {
            fprintf(stderr, "%s: the data folder %s is in use by the game already running (process %d), which "
                            "was brought forward\n",
                    MESSAGE_CAPTION, folder.c_str(), lock.getHolderProcess());
        } else {
            showMessageBox(MESSAGE_CAPTION,
                           TVK::String::format("The data folder %s is in use by another game that is running "
                                               "(process %d). Only one game at a time may use it: end that one "
                                               "first.",
                                               folder.c_str(), lock.getHolderProcess()));
        }
        return 1;
    }
    // SDL gives the game's window this X class: the stand-in for
    // registering the window class, so that the window can be found by it.
    setenv("SDL_VIDEO_X11_WMCLASS", instance.getClassName().c_str(), 1);
    return dravonikMain(argc, argv);
}
