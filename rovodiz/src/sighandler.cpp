#include "sighandler.h"

#include "gameapp.h"
#include "platform.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace {

const int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
// A logout, a shutdown, kill or Ctrl+C: nobody is there to answer a question.
const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// Room for the report's formatting and file work, sanitizers included.
const size_t ALT_STACK_SIZE = 256 * 1024;

SignalCallback s_pCallback = nullptr;
int32_t s_nUserValue = 0;
CrashHandler s_pCrashHandler = nullptr;     // null: crashReport
bool s_bFatalExit = false;
std::atomic_flag s_inCrash = ATOMIC_FLAG_INIT;
volatile sig_atomic_t s_bInSignal = 0;
volatile sig_atomic_t s_nQuitSignal = 0;

CrashHandler currentHandler()
{
    TVK_TRACE();
    return s_pCrashHandler ? s_pCrashHandler : crashReport;
}

// Enters the crash handling; a second entry (a fault while reporting one)
// ends the process at once.
void enterCrash()
{
    TVK_TRACE();
    if (s_inCrash.test_and_set()) {
        static const char message[] = "M: ** fault inside the crash handler **\n";
        ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        _exit(1);
    }
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    TVK_TRACE();
    enterCrash();
    s_bInSignal = 1;
    currentHandler()(signal);
    // A callback took the signal. A fault raised by the hardware would recur
    // on return and loop through here for ever: let it end the process.
    if (info && info->si_code > 0 && signal != SIGABRT)
        ::signal(signal, SIG_DFL);
    s_bInSignal = 0;
    s_inCrash.clear();
}

// The frame loop sees the first and saves on its own thread; a second one
// means the save itself is stuck (a hung disk, a lock never given), and the
// signal's default action ends the process.
void onQuitSignal(int signal)
{
    if (s_nQuitSignal != 0) {
        static const char message[] = "M: ** second quit signal: ending without saving **\n";
        ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        ::signal(signal, SIG_DFL);
        sigset_t own;
        sigemptyset(&own);
        sigaddset(&own, signal);
        sigprocmask(SIG_UNBLOCK, &own, nullptr);
        raise(signal);
        _exit(128 + signal);
    }
    s_nQuitSignal = signal;
}

void onTerminate()
{
    TVK_TRACE();
    enterCrash();
    // The stack has not been unwound: the live trace shows the throw.
    if (std::exception_ptr pending = std::current_exception()) {
        try {
            std::rethrow_exception(pending);
        } catch (const TVK::Exception& e) {
            GameApp::log("M: ** Uncaught %s '%s' at %s : %d **\n", e.className(), e.getMessage(), e.getFile(),
                         e.getLine());
        } catch (const std::exception& e) {
            GameApp::log("M: ** Uncaught exception '%s' **\n", e.what());
        } catch (...) {
            GameApp::log("M: ** Uncaught exception **\n");
        }
    }
    currentHandler()(SIGABRT);
    // Taken by a callback; terminate must not return.
    ::signal(SIGABRT, SIG_DFL);
    abort();
}

// The report's own stack, for faults that exhausted the normal one. An
// existing alternate stack at least as large (set up by a sanitizer, say) is
// kept. Mapped rather than allocated, as a sanitizer may unmap the stack it
// finds installed.
void installAltStack()
{
    TVK_TRACE();
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
        current.ss_size >= ALT_STACK_SIZE)
        return;
    void* memory = mmap(nullptr, ALT_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack;
    memset(&stack, 0, sizeof stack);
    stack.ss_sp = memory;
    stack.ss_size = ALT_STACK_SIZE;
    if (sigaltstack(&stack, nullptr) != 0)
        munmap(memory, ALT_STACK_SIZE);
}

} // namespace

void installSignalHandlers()
{
    TVK_TRACE();
    s_pCallback = nullptr;
    s_nUserValue = 0;
    installAltStack();
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // NODEFER: a fault inside the report re-enters and meets the guard,
    // instead of being forced to the default action by the kernel.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (int signal : FATAL_SIGNALS)
        sigaction(signal, &action, nullptr);

    // Installed before SDL starts, which then leaves them alone instead of
    // turning them into a quit event that asks the exit question.
    s_nQuitSignal = 0;
    struct sigaction quitAction;
    memset(&quitAction, 0, sizeof quitAction);
    quitAction.sa_handler = onQuitSignal;
    sigemptyset(&quitAction.sa_mask);
    for (int signal : QUIT_SIGNALS)
        sigaddset(&quitAction.sa_mask, signal);
    quitAction.sa_flags = SA_RESTART;
    for (int signal : QUIT_SIGNALS)
        sigaction(signal, &quitAction, nullptr);
    std::set_terminate(onTerminate);
}

int32_t getQuitSignal()
{
    return s_nQuitSignal;
}

void setCrashHandler(CrashHandler handler)
{
    TVK_TRACE();
    s_pCrashHandler = handler;
}

bool crashReport(int32_t signal)
{
    TVK_TRACE();
    if (callSignalCallback(signal))
        return true;
    GameApp::log("M: ** SIG %d [%X] **\n", signal, static_cast<unsigned>(signal));
    dumpTraceStack(nullptr);
    GameApp::log("M: == END ==\n");
    GameApp::log("\n");
    // The exit must be reached whatever else is broken.
    try {
        GameApp* app = GameApp::getApp();
        if (app && app->getVideoDriver())
            app->setFullscreen(false);
        GameApp::uploadLog();
    } catch (...) {
        GameApp::log("M: ** crash report incomplete **\n");
    }
    fatalExit();
}

void dumpTraceStack(const TVK::TraceSnapshot* snapshot)
{
    TVK_TRACE();
    std::unique_ptr<TVK::TraceSnapshot> live;
    if (!snapshot) {
        live.reset(new TVK::TraceSnapshot());
        snapshot = live.get();
    }
    GameApp::log("M: -- Stack\n");
    for (int32_t i = 0; i < snapshot->getCount(); ++i) {
        const char* file = snapshot->getFile(i);
        const char* text = snapshot->getText(i);
        TVK::String line =
            TVK::String::format("M: %s [%s : %d]", snapshot->formatName(i), file ? file : "?", snapshot->getLine(i));
        if (text && text[0]) {
            line += " - ";
            line += text;
        }
        line += "\n";
        GameApp::log("%s", line.c_str());
    }
    GameApp::log("M: --\n");
}

void setSignalCallback(SignalCallback callback, int32_t userValue)
{
    TVK_TRACE();
    s_pCallback = callback;
    s_nUserValue = userValue;
}

bool callSignalCallback(int32_t signal)
{
    TVK_TRACE();
    if (!s_pCallback)
        return false;
    s_pCallback(signal, s_nUserValue);
    return true;
}

void fatalExit()
{
    TVK_TRACE();
    if (!s_bFatalExit) {
        s_bFatalExit = true;
        GameApp* app = GameApp::getApp();
        if (IPlatform* platform = app ? app->getPlatform() : nullptr) {
            try {
                platform->shutdown();
            } catch (...) {
                GameApp::log("M: ** platform shutdown failed **\n");
            }
        }
    }
    if (s_bInSignal)
        _exit(1);
    exit(1);
}
