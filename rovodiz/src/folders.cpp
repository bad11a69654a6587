/*
 * Finds and creates the per-user data folder on POSIX systems, and answers path queries.
 * getAppDataFolder takes its base from the environment and creates it with makeFolders. It then
 * creates each part of the sub-path in turn, checking writability with isFolderWritable after
 * every step; any failure gives "" and a reason. Folder results end in '/' through withSlash, so
 * file names can be appended directly. The other functions wrap getpwuid_r, getcwd and
 * std::filesystem, with fallbacks that answer "" instead of failing.
 */
#include "folders.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/str.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

TVK::String withSlash(const TVK::String& folder)
{
    TVK_TRACE();
    // charAt(-1) reads the last character. An empty folder stays "", the current folder, rather
    // than becoming "/".
    if (folder.isEmpty() || *folder.charAt(-1) == '/')
        return folder;
    return folder + "/";
}

// mkdir -p; an existing folder is fine. False when a part cannot be made,
// with errno set and the part in *failed.
bool makeFolders(const TVK::String& folder, TVK::String* failed)
{
    TVK_TRACE();
    // An absolute folder starts from "/", so its parts are created from the root and not relative
    // to the current folder.
    TVK::String path = folder.c_str()[0] == '/' ? "/" : "";
    const TVK::List<TVK::String> parts = folder.split("/");
    for (TVK::List<TVK::String>::Node* n = parts.getHead(); n; n = n->next) {
        path += n->value;
        // EEXIST counts as success, so folders that already exist are passed over. errno is left
        // set for the caller's message.
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            *failed = path;
            return false;
        }
        path += "/";
    }
    return true;
}

// The base of the per-user data folders, with a trailing '/'; "" when the
// environment names none. XDG asks that a relative $XDG_DATA_HOME be ignored.
TVK::String dataHome()
{
    TVK_TRACE();
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative or missing XDG_DATA_HOME falls through to HOME.
    if (xdg && xdg[0] == '/')
        return withSlash(xdg);
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return withSlash(home) + ".local/share/";
    return "";
}

} // namespace

TVK::String getAppDataFolder(const TVK::String& subPath)
{
    TVK_TRACE();
    TVK::String problem;
    return getAppDataFolder(subPath, &problem);
}

TVK::String getAppDataFolder(const TVK::String& subPath, TVK::String* problem)
{
    TVK_TRACE();
    TVK::String folder = dataHome();
    if (folder.isEmpty()) {
        *problem = "neither XDG_DATA_HOME nor HOME names a folder";
        return "";
    }
    // unusable writes the path and the strerror text into *problem and gives the empty result.
    auto unusable = [problem](const TVK::String& path, int error) {
        *problem = TVK::String::format("%s: %s", path.c_str(), strerror(error));
        return TVK::String();
    };
    TVK::String failed;
    // errno is read straight after the failing call, before anything else can change it.
    if (!makeFolders(folder, &failed))
        return unusable(failed, errno);
    if (!isFolderWritable(folder))
        return unusable(folder, errno);
    // Both '\' and '/' separate parts, so a sub-path of "a\b" becomes two nested folders.
    const TVK::List<TVK::String> parts = subPath.split("\\/");
    for (TVK::List<TVK::String>::Node* n = parts.getHead(); n; n = n->next) {
        folder += n->value;
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return unusable(folder, errno);
        folder += "/";
        // Writability is checked after each part, so the message names the first part that cannot
        // be used.
        if (!isFolderWritable(folder))
            return unusable(folder, errno);
    }
    *problem = "";
    return folder;
}

bool isFolderWritable(const TVK::String& prefix)
{
    TVK_TRACE();
    TVK::Random random;
    // Combining the time with the pid with XOR gives different probe names to processes started in
    // the same second.
    random.seed(static_cast<uint32_t>(time(nullptr)) ^ static_cast<uint32_t>(getpid()));
    // O_EXCL makes the probe's name ours alone; a name taken by another file
    // is drawn again, a bounded number of times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const uint32_t a = random.nextU32();
        const uint32_t b = random.nextU32();
        const TVK::String name = TVK::String::format("%s%08X%08X", prefix.c_str(), b, a);
        // With O_EXCL the call fails with EEXIST instead of opening a file that already exists.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            close(fd);
            unlink(name.c_str());
            return true;
        }
        // Any other error, such as EACCES, answers false at once and leaves errno set for the
        // caller.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

TVK::String getUserName()
{
    TVK_TRACE();
    struct passwd entry;
    struct passwd* found = nullptr;
    // The passwd lookup gets a 16384-byte buffer; if it fails or finds no entry, the name comes
    // from $USER.
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    const char* user = getenv("USER");
    return user ? TVK::String(user) : TVK::String();
}

TVK::String getCurrentFolder()
{
    TVK_TRACE();
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE when the buffer is too small. The buffer then doubles from 4096 to
    // 8192 and so on up to 65536, after which the result is "".
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() >= 65536)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    return withSlash(buffer.data());
}

TVK::String getFullPath(const TVK::String& path)
{
    TVK_TRACE();
    std::error_code error;
    // This overload reports failure through error instead of throwing, and an empty path is taken
    // as ".".
    const std::filesystem::path absolute =
        std::filesystem::absolute(path.isEmpty() ? std::filesystem::path(".") : std::filesystem::path(path.c_str()),
                                  error);
    if (error)
        return "";
    // lexically_normal removes "." and ".." parts without touching the file system, so the path
    // need not exist.
    return absolute.lexically_normal().string().c_str();
}
