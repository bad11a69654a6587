#include "dvinstance.h"

#include "tvk2/error.h"

#include "SDL_syswm.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const DEFAULT_CLASS_NAME = "Zentravo::dravonik";
const char* const CLASS_ARGUMENT = "--wndclass";
const char REQUEST[] = "raise\n";
const char ANSWER[] = "ok\n";
// Top-level windows sit below the window manager's frames: this deep is
// enough to find them under any manager.
const int32_t MAX_WINDOW_DEPTH = 3;
const int32_t BACKLOG = 4;

// ---- Raising the window over an X connection of the answering thread

// The answering thread's connection; errors on it (a window that went away
// while it was looked at) are ignored, every other error goes on to the
// handler that was there before, SDL's or Xlib's.
std::atomic<Display*> s_pRaiseDisplay{nullptr};
XErrorHandler s_pPreviousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error)
{
    if (display == s_pRaiseDisplay.load())
        return 0;
    return s_pPreviousHandler ? s_pPreviousHandler(display, error) : 0;
}

// Before SDL opens its display, so that SDL's own handler passes on to ours.
void installXErrorFilter()
{
    TVK_TRACE();
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    s_pPreviousHandler = XSetErrorHandler(onXError);
}

bool hasClass(Display* display, Window window, const char* className)
{
    XClassHint hint;
    memset(&hint, 0, sizeof hint);
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool match = (hint.res_class && strcmp(hint.res_class, className) == 0) ||
                       (hint.res_name && strcmp(hint.res_name, className) == 0);
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return match;
}

// Maps and raises the window (which also brings an iconified one back) and
// asks the window manager to activate it.
void raiseWindow(Display* display, Window window)
{
    XMapRaised(display, window);
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source 2: a request on the user's behalf, which managers honour.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

int32_t raiseWindowsOfClass(Display* display, Window parent, const char* className, int32_t depth)
{
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    int32_t raised = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (hasClass(display, children[i], className)) {
            raiseWindow(display, children[i]);
            ++raised;
        } else if (depth + 1 < MAX_WINDOW_DEPTH) {
            raised += raiseWindowsOfClass(display, children[i], className, depth + 1);
        }
    }
    if (children)
        XFree(children);
    return raised;
}

// The game's windows as SDL made them. In full screen the picture is in an
// unmanaged window without a class, over the managed one: raising the managed
// window would cover the game with an empty one, so the full-screen window is
// raised instead. False when SDL has no X11 window to tell of.
bool raiseSdlWindow(Display* display)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    const Window full = info.info.x11.fswindow;
    if (full && XGetWindowAttributes(display, full, &attributes) && attributes.map_state == IsViewable) {
        XRaiseWindow(display, full);
        return true;
    }
    if (!info.info.x11.wmwindow)
        return false;
    raiseWindow(display, info.info.x11.wmwindow);
    return true;
}

void raiseOwnWindows(const char* className)
{
    TVK_TRACE();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    s_pRaiseDisplay.store(display);
    if (!raiseSdlWindow(display))
        raiseWindowsOfClass(display, DefaultRootWindow(display), className, 0);
    XSync(display, False);
    s_pRaiseDisplay.store(nullptr);
    XCloseDisplay(display);
}

// ---- The socket

bool makeAddress(const TVK::String& className, sockaddr_un& address, socklen_t& length)
{
    TVK_TRACE();
    const TVK::String key = SingleInstance::socketKey(className);
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(key.length()) + 1 > sizeof address.sun_path)
        return false;
    memcpy(address.sun_path + 1, key.c_str(), key.length());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.length());
    return true;
}

// Waits at most timeoutMs for the descriptor; false on time-out or error.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd entry = {fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, timeoutMs);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Reads up to size - 1 bytes, up to and with the first line end, within
// the time-out; the text read, NUL-ended.
void readLine(int fd, char* buffer, size_t size, int timeoutMs)
{
    size_t used = 0;
    while (used + 1 < size && waitFor(fd, POLLIN, timeoutMs)) {
        const ssize_t got = read(fd, buffer + used, 1);
        if (got <= 0)
            break;
        if (buffer[used++] == '\n')
            break;
    }
    buffer[used] = 0;
}

bool writeAll(int fd, const char* text)
{
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t put = send(fd, text, left, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        text += put;
        left -= static_cast<size_t>(put);
    }
    return true;
}

// FNV-1a: stable across runs and builds, unlike std::hash.
uint64_t hashText(const char* text)
{
    uint64_t hash = 1469598103934665603ull;
    for (; *text; ++text) {
        hash ^= static_cast<uint8_t>(*text);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

SingleInstance::SingleInstance(const TVK::String& className)
    : m_sClassName(className), m_nListener(-1), m_nWakeRead(-1), m_nWakeWrite(-1), m_nRaiseRequests(0)
{
    TVK_TRACE();
}

SingleInstance::~SingleInstance()
{
    TVK_TRACE();
    if (m_thread.joinable()) {
        const char stop = 0;
        ssize_t ignored = write(m_nWakeWrite, &stop, 1);
        (void)ignored;
        m_thread.join();
    }
    for (int fd : {m_nListener, m_nWakeRead, m_nWakeWrite}) {
        if (fd >= 0)
            close(fd);
    }
}

TVK::String SingleInstance::classNameFromArgs(const TVK::List<TVK::String>& args)
{
    TVK_TRACE();
    TVK::String name = DEFAULT_CLASS_NAME;
    const int32_t at = args.indexOf(CLASS_ARGUMENT);
    // "--wndclass" as the last word names nothing: the default stays.
    if (at >= 0 && at + 1 < args.size())
        name = args.at(at + 1);
    if (name.length() <= MAX_CLASS_NAME)
        return name;
    // Cut before a character, not inside one.
    int32_t end = MAX_CLASS_NAME;
    while (end > 0 && (static_cast<uint8_t>(*name.charAt(end)) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

TVK::String SingleInstance::socketKey(const TVK::String& className)
{
    TVK_TRACE();
    // sun_path holds 108 bytes, the leading NUL among them.
    const int32_t room = static_cast<int32_t>(sizeof(sockaddr_un::sun_path)) - 1;
    const TVK::String key = TVK::String::format("Zentravo-instance/%u/", static_cast<unsigned>(getuid()));
    if (key.length() + className.length() <= room)
        return key + className;
    const TVK::String hash =
        TVK::String::format("#%016llx", static_cast<unsigned long long>(hashText(className.c_str())));
    return key + className.left(room - key.length() - hash.length()) + hash;
}

bool SingleInstance::claim()
{
    TVK_TRACE();
    TVK_ASSERT(m_nListener < 0);
    sockaddr_un address;
    socklen_t length = 0;
    if (!makeAddress(m_sClassName, address, length))
        return false;
    // Close-on-exec: a program the game starts must not keep the name taken.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;    // no check possible: the game runs rather than not at all
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        const bool taken = errno == EADDRINUSE;
        close(fd);
        return !taken;
    }
    int wake[2];
    if (listen(fd, BACKLOG) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
        close(fd);
        return true;
    }
    m_nListener = fd;
    m_nWakeRead = wake[0];
    m_nWakeWrite = wake[1];
    installXErrorFilter();
    m_thread = std::thread(&SingleInstance::serve, this);
    return true;
}

bool SingleInstance::askToRaise()
{
    TVK_TRACE();
    sockaddr_un address;
    socklen_t length = 0;
    if (!makeAddress(m_sClassName, address, length))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char reply[16];
    reply[0] = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && writeAll(fd, REQUEST))
        readLine(fd, reply, sizeof reply, ANSWER_TIMEOUT_MS);
    close(fd);
    return strcmp(reply, ANSWER) == 0;
}

void SingleInstance::serve()
{
    TVK_TRACE();
    pollfd entries[2] = {{m_nListener, POLLIN, 0}, {m_nWakeRead, POLLIN, 0}};
    for (;;) {
        if (poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (entries[1].revents)
            return;
        if (entries[0].revents & POLLIN) {
            const int connection = accept4(m_nListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                answer(connection);
                close(connection);
            }
        }
    }
}

void SingleInstance::answer(int connection)
{
    TVK_TRACE();
    char request[16];
    readLine(connection, request, sizeof request, ANSWER_TIMEOUT_MS);
    if (strcmp(request, REQUEST) != 0)
        return;
    m_nRaiseRequests.fetch_add(1);
    raiseOwnWindows(m_sClassName.c_str());
    // stdout, not the log: the log belongs to the main thread.
    printf("Another start of %s asked for this window\n", m_sClassName.c_str());
    fflush(stdout);
    writeAll(connection, ANSWER);
}

// ---- DataFolderLock

const char* const DataFolderLock::FILE_NAME = "dravonik.lock";

DataFolderLock::DataFolderLock(const TVK::String& folder)
    : m_sPath(folder + FILE_NAME), m_nFd(-1), m_nHolderProcess(0)
{
    TVK_TRACE();
}

DataFolderLock::~DataFolderLock()
{
    TVK_TRACE();
    if (m_nFd >= 0)
        close(m_nFd);
}

bool DataFolderLock::claim(const TVK::String& className)
{
    TVK_TRACE();
    TVK_ASSERT(m_nFd < 0);
    // Close-on-exec: a program the game starts must not keep the folder.
    const int fd = open(m_sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            std::string text;
            char buffer[512];
            ssize_t got = 0;
            while (text.size() < 4096 && (got = read(fd, buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<size_t>(got));
            close(fd);
            const size_t end = text.find('\n');
            if (end != std::string::npos) {
                m_nHolderProcess = atoi(text.substr(0, end).c_str());
                const size_t classEnd = text.find('\n', end + 1);
                if (classEnd != std::string::npos)
                    m_sHolderClass = text.substr(end + 1, classEnd - end - 1).c_str();
            }
            return false;
        }
        close(fd);
        return true;
    }
    m_nFd = fd;
    const std::string record = std::to_string(getpid()) + "\n" + className.c_str() + "\n";
    if (ftruncate(fd, 0) == 0) {
        ssize_t ignored = pwrite(fd, record.data(), record.size(), 0);
        (void)ignored;
    }
    return true;
}
