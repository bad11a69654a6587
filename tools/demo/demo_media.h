#ifndef TOOLS_DEMO_MEDIA_H
#define TOOLS_DEMO_MEDIA_H

class GameApp;
class GameMode;

// A see-through mode for the demo window that plays a movie through the
// movie sprite and a test video with sound through the video sprite, both
// made at run time: the movie with the movie writer into a memory resource
// provider that the application takes over, the video with the test-video
// writer into a temporary file that is unlinked once opened. The caller
// pushes the mode; the stack owns it. Without a usable video encoder the
// mode logs why and plays the movie alone.
GameMode* createMediaDemoMode(GameApp& app);

#endif
