#ifndef ROVODIZ_SIGHANDLER_H
#define ROVODIZ_SIGHANDLER_H

#include <cstdint>

namespace TVK {
class TraceSnapshot;
}

// The crash hooks. installSignalHandlers routes the fatal signals (SIGSEGV,
// SIGABRT, SIGFPE, SIGBUS, SIGILL, taken on an alternate stack so that a
// stack overflow still reports) and uncaught C++ exceptions (the terminate
// handler, as SIGABRT) to the crash handler. The default one, crashReport,
// writes the signal line and the trace stack to the log and ends the process
// with code 1; the game may install its own with setCrashHandler. A fault
// inside the crash handler ends the process at once with code 1.

// A hook that takes over crash handling: once set, crashReport calls it and
// reports nothing.
typedef void (*SignalCallback)(int32_t signal, int32_t userValue);
// Answers true when the signal was taken by a callback and the program goes
// on; otherwise it does not return.
typedef bool (*CrashHandler)(int32_t signal);

// Clears the signal callback and the quit signal and installs the hooks;
// called once, early, by the game's entry, before SDL starts.
void installSignalHandlers();
// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP) are only
// noted: the frame loop ends on its next frame and saves as a confirmed exit
// does, without asking. A second one before the process has ended ends it
// at once by that signal's default action.
// The first quit signal received since installSignalHandlers; 0 for none.
int32_t getQuitSignal();

// Null restores crashReport.
void setCrashHandler(CrashHandler handler);
// The default crash handler: callSignalCallback first (returns true when it
// answers true); else logs "M: ** SIG %d [%X] **", the live trace stack,
// "M: == END ==" and an empty line, leaves full screen, uploads the log when
// the upload is enabled, and calls fatalExit.
bool crashReport(int32_t signal);
// "M: -- Stack", one line per level (outermost first) and "M: --" to the log.
// snapshot null: the live trace stack at the call.
void dumpTraceStack(const TVK::TraceSnapshot* snapshot);

void setSignalCallback(SignalCallback callback, int32_t userValue);
// False when no callback is set; else calls it with the stored user value
// and answers true.
bool callSignalCallback(int32_t signal);

// Shuts the application's platform down (once, when there is one) and ends
// the process with code 1: through exit, so that exit handlers run, except
// inside a signal handler, where only _exit is safe.
[[noreturn]] void fatalExit();

#endif
