#ifndef DRAVONIK_DVMAIN_H
#define DRAVONIK_DVMAIN_H

#include "tvk2/str.h"

// The program's outermost frame.

// The process entry: keeps to one running game per window-class name (the
// default or the word after "--wndclass"). A second start asks the first to
// raise its window and answers 1 without a log line or a window. Then the
// data folder: one that cannot be made or written is named with the reason
// in a message box, and one held by another game (DataFolderLock) hands over
// to it, or names the folder in use when it cannot; both answer 1 having
// written nothing. Otherwise the folder stays held, the name becomes the X
// class of the game's window and dravonikMain runs with the arguments as
// given. The process ends with its answer.
int dravonikEntry(int argc, char** argv);

// The game's main: names the settings and the log, deletes a log larger than
// MAX_LOG_SIZE, works from the executable's folder, installs the crash
// handlers, then makes, runs and deletes the DravonikApp. An exception of the
// foundation's family from those steps is reported in the log with the step
// it left ("M: Step %d") and its trace, and the game ends. argv[0] is the
// program and is not handed to the application. Always 0; a crash ends the
// process with 1 instead.
int dravonikMain(int argc, char** argv);

// The steps of dravonikMain up to the crash handlers: the settings and log
// names, the log size limit, the working folder and the start-up log lines.
void beginMain(int argc);

// A log of more than this many bytes is deleted at start.
const int MAX_LOG_SIZE = 0x8000;

// The folder of the running executable, without a trailing '/'; "" when the
// system cannot tell.
TVK::String getExecutableFolder();

#endif
