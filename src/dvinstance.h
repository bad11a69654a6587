#ifndef DRAVONIK_DVINSTANCE_H
#define DRAVONIK_DVINSTANCE_H

#include "tvk2/list.h"
#include "tvk2/str.h"

#include <atomic>
#include <cstdint>
#include <thread>

// Only one game runs per window-class name. The first start claims the name
// by binding a UNIX socket in the abstract namespace keyed by the user and
// the name (the system drops it with the process, so no stale lock is left);
// a later start finds it taken, asks the first to raise its window and ends.
// The first answers on a thread of its own: over an X connection of its own
// it raises the window SDL shows the game in (the full-screen one in full
// screen), or, before SDL has one, every top-level window whose X class is
// the name (the game's window gets it through SDL), then replies. Without a display there is nothing
// to raise, and the request is only counted.
class SingleInstance {
public:
    // The longest window-class name kept; longer ones are cut.
    enum { MAX_CLASS_NAME = 259 };
    // The longest wait of a second start for the first one's answer.
    enum { ANSWER_TIMEOUT_MS = 2000 };

    explicit SingleInstance(const TVK::String& className);
    // Stops answering and gives the name up.
    ~SingleInstance();

    // True when no other process holds the name: this one holds it from now
    // on and answers requests. Once per object.
    bool claim();
    // Asks the process that holds the name to raise its window; true when it
    // answered within ANSWER_TIMEOUT_MS.
    bool askToRaise();

    TVK::String getClassName() const { return m_sClassName; }
    int32_t getRaiseRequests() const { return m_nRaiseRequests.load(); }

    // "Zentravo::dravonik", or the word after the first "--wndclass" in the
    // arguments (the program name left out) when there is one, cut to
    // MAX_CLASS_NAME characters.
    static TVK::String classNameFromArgs(const TVK::List<TVK::String>& args);
    // The name of the class's socket in the abstract namespace (its address
    // is a NUL and then this), keyed by the user; a name too long for an
    // address keeps its head and a hash of the whole.
    static TVK::String socketKey(const TVK::String& className);

private:
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The answering thread: serves one request at a time until stopped.
    void serve();
    void answer(int connection);

    TVK::String m_sClassName;
    int m_nListener;
    // Written to stop the thread.
    int m_nWakeRead;
    int m_nWakeWrite;
    std::thread m_thread;
    std::atomic<int32_t> m_nRaiseRequests;
};

// One game per data folder, whatever its window class or display: two games
// saving one settings file would each write back their own stale profiles.
// The running game holds an flock on a file in the folder for its lifetime
// (the system drops it with the process, so a crash leaves no stale lock) and
// writes its process number and window class into it, so that a later start
// on the same folder can hand over to it.
class DataFolderLock {
public:
    // The lock file's name in the data folder.
    static const char* const FILE_NAME;

    // folder ends in '/'.
    explicit DataFolderLock(const TVK::String& folder);
    // Gives the lock up.
    ~DataFolderLock();

    // True when no other process holds the folder: this one holds it from
    // now on and records className. False when another does; also true when
    // the lock file cannot be made, as the settings' own save then tells.
    bool claim(const TVK::String& className);
    // After a refused claim: the holder's process number and window class
    // as it recorded them; 0 and "" when it had not yet.
    int32_t getHolderProcess() const { return m_nHolderProcess; }
    TVK::String getHolderClass() const { return m_sHolderClass; }
    TVK::String getPath() const { return m_sPath; }

private:
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    TVK::String m_sPath;
    int m_nFd;
    int32_t m_nHolderProcess;
    TVK::String m_sHolderClass;
};

#endif
