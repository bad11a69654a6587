#ifndef ROVODIZ_FOLDERS_H
#define ROVODIZ_FOLDERS_H

#include "tvk2/str.h"

// The per-user folders and the shell's path services. Folder names that
// these return end in '/', so that a file name can be appended; "" stands for
// the current folder.

// The user's data folder ($XDG_DATA_HOME, else ~/.local/share, created when
// missing) followed by the sub-path, whose parts (split at '\' or '/') are
// created one by one. When that folder or one of the parts cannot be written,
// the result is "": the current folder.
TVK::String getAppDataFolder(const TVK::String& subPath);
// The same; a "" result gives the reason in *problem: the folder that could
// not be made or written and the system's message, or that the environment
// names no data folder. Cleared when the folder is usable.
TVK::String getAppDataFolder(const TVK::String& subPath, TVK::String* problem);
// Whether a file can be created in the folder the prefix names ("" the
// current folder): a fresh probe file is made and deleted again.
bool isFolderWritable(const TVK::String& prefix);
// The login name; "" when the system cannot tell.
TVK::String getUserName();
// The current working folder with a trailing '/'; "" when it cannot be read.
TVK::String getCurrentFolder();
// The absolute, normalised form of a path, which need not exist; "" when it
// cannot be formed.
TVK::String getFullPath(const TVK::String& path);

#endif
