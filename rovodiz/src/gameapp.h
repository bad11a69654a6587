#ifndef ROVODIZ_GAMEAPP_H
#define ROVODIZ_GAMEAPP_H

#include "rescache.h"
#include "resourcechain.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class Resource;
class ResourceProvider;
}

class Animation;
class AnimationLoader;
class GameMode;
class IAudioDriver;
class IPlatform;
class IVideoDriver;
class Image;
class ModeTransition;
class Music;
class Sample;
class Theme;

// The one application object of the process (getApp). It owns the platform
// (and through it the drivers), a silent audio driver when the platform's
// cannot start, the mode stack, the resource chain (providers and aliases),
// the caches, the settings, the string table and the current theme, and it
// runs the frame loop on the main thread. The game derives its own class and overrides init, the
// quit confirmation and the reaction to video-mode changes.
//
// The mode stack is a list whose index 0 is the top. Modes are created with
// new; the stack takes them, and ended modes are deleted at the end of the
// frame in which they ended (or at shutdown).
class GameApp {
public:
    // Mode flags, tested by value by the renderer and the game.
    enum {
        MODE_ACTIVE = 1,
        MODE_VISIBLE = 2,
        MODE_SEE_THROUGH = 4,
        MODE_UPDATE_BELOW = 8,
        MODE_INPUT_BELOW = 16,
        MODE_CLEAR_BLACK = 32
    };

    GameApp();
    virtual ~GameApp();

    // Null before the constructor has run and after the destructor.
    static GameApp* getApp();

    // The game's start-up: sets the platform, calls initialize and pushes the
    // first modes. Nothing here.
    virtual void init();
    virtual void saveSettings();
    // No mode handled a quit request: quits with 1 when the confirmation is
    // off, else shows the confirmation once until clearQuitConfirmPending.
    virtual void onQuitRequest();
    // A key press that no mode took; false here.
    virtual bool onUnhandledKeyDown(int key, int modifiers);
    virtual void onUnhandledKeyUp(int key, int modifiers);
    virtual void onVideoModeChanged();
    virtual void onAppActivate();
    virtual void onAppDeactivate();
    virtual void onMouseEnterWindow();
    virtual void onMouseLeaveWindow();
    // The game pushes its exit dialog; nothing here.
    virtual void showQuitConfirmation();
    // "Fullscreen" "TRUE", "SoundVolume" "255", "MusicVolume" "255".
    virtual void setDefaultSettings();

    // ---- Life cycle and frame loop
    // Takes ownership: the destructor deletes the platform (and so its drivers).
    void setPlatform(IPlatform* platform);
    IPlatform* getPlatform() const { return m_pPlatform; }
    void setArgs(const TVK::List<TVK::String>& args);
    TVK::List<TVK::String> getArgs() const;
    // Starts the platform, the video mode and audio (falling back to the
    // silent driver), connects the caches, installs the default theme and sets
    // 30 frames per second. videoFlags -1: from the settings.
    void initialize(int width, int height, int videoFlags, const TVK::SmartPtr<Image>& icon);
    // init, then frames until quit; saves the settings, clears the screen to
    // opaque black and returns the code given to quit.
    int run();
    // One frame. Times are platform ticks, compared wrap-safe. A nested frame
    // (runModal) leaves the ended modes to the outer frame.
    void runFrame(uint32_t& lastTime, uint32_t& nextTime, bool nested);
    // The current frame finishes; no further frame starts.
    void quit(int exitCode);
    bool isQuitting() const { return m_bQuit; }
    int getExitCode() const { return m_nExitCode; }

    // ---- Frame rate and time
    // fps <= 0 gives the interval 0: frames run back to back.
    void setFrameRate(int fps);
    int getFrameRate() const { return m_nFrameRate; }
    // Milliseconds, 1000 / fps.
    int getFrameInterval() const { return m_nFrameInterval; }
    uint32_t getTicks() const;
    // Advanced twice per frame; a last-use stamp for the video and image code.
    int getFrameCount() const { return m_nFrameCount; }
    void setRenderEnabled(bool enabled) { m_bRenderEnabled = enabled; }
    bool isRenderEnabled() const { return m_bRenderEnabled; }

    // ---- Platform and display
    // Null without a platform.
    IVideoDriver* getVideoDriver() const;
    int getScreenWidth() const;
    int getScreenHeight() const;
    void getScreenSize(int* width, int* height) const;
    void setCaption(const TVK::String& caption);
    void setCursor(const TVK::SmartPtr<Image>& image);
    void showCursor(bool visible);
    bool isCursorVisible() const;
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen();
    void iconify();
    // The next activation restores full screen.
    void rememberFullscreen() { m_bRestoreFullscreen = true; }
    // Full screen from the setting "Fullscreen", depth from "BPP".
    int getDefaultVideoFlags() const;
    // Either pointer may be null.
    void getMousePos(int* x, int* y) const;
    void setMousePos(int x, int y);
    // A button NUMBER (1 left, 2 middle, 3 right), as the platform takes it.
    bool isMouseButtonDown(int button) const;

    // ---- Theme
    TVK::SmartPtr<Theme> getTheme() const;
    // Replaces the theme when it differs, then installs its default cursor.
    void setTheme(const TVK::SmartPtr<Theme>& theme);
    // A new theme loaded from the file; every control of every mode's mouse
    // list then rebuilds its picture.
    void reloadTheme(const TVK::String& fileName);

    // ---- Audio (volumes 0..255 here, 0..1 at the driver)
    // Never null after initialize.
    IAudioDriver* getAudioDriver() const { return m_pAudioDriver; }
    // The platform's driver started.
    bool isAudioEnabled() const { return m_bAudioOK; }
    // channel -1: any free channel. The channel used, or -1.
    int playSample(const TVK::SmartPtr<Sample>& sample, int loop, int channel);
    void playMusicTrack(const TVK::SmartPtr<Music>& music, int loop);
    // Nothing when that music already plays; else the playlist is dropped.
    void playMusic(const TVK::String& name, int loop);
    TVK::String getMusicName() const;
    // Stops the music and forgets its name and the playlist.
    void stopMusic();
    // Stops the music only.
    void haltMusic();
    // channel -1: every channel.
    void stopChannel(int channel);
    void stopAllSounds();
    // pan 0 is all left, 255 all right.
    void setChannelPan(int channel, int pan);
    // Stored unclamped.
    void setSoundVolume(int volume);
    void setMusicVolume(int volume);
    int getSoundVolume() const { return m_nSoundVolume; }
    int getMusicVolume() const { return m_nMusicVolume; }

    // ---- Quit confirmation and activation
    void setConfirmQuit(bool enabled) { m_bQuitConfirmEnabled = enabled; }
    bool isConfirmQuit() const { return m_bQuitConfirmEnabled; }
    // The confirmation may be shown again.
    void clearQuitConfirmPending() { m_bQuitConfirmShown = false; }
    bool isQuitConfirmPending() const { return m_bQuitConfirmShown; }
    // While set, pushMode and popMode skip loseTop and becomeTop.
    void setActivationSuspended(bool suspended) { m_bActivationSuspended = suspended; }
    bool isActivationSuspended() const { return m_bActivationSuspended; }

    // ---- Mode stack
    // The mode must not already stand on the stack and must not have ended
    // (AssertFailException). A new mode begins; the old top loses the top.
    void pushMode(GameMode* mode);
    // Takes the top off; only GameMode::endMode and suspendMode call it.
    void popMode();
    // Brings the mode in behind the transition (pushed once the screen is
    // covered). A null transition: AssertFailException "pTransition".
    static void switchMode(GameMode* mode, ModeTransition* transition);
    // Null for an empty stack.
    GameMode* getTopMode() const;
    // 0 is the top; outside the stack the list's index error.
    GameMode* getModeAt(int index) const;
    int getModeCount() const { return m_lModes.size(); }
    // The topmost mode without MODE_SEE_THROUGH; count - 1 when all have it.
    int getFirstDrawnModeIndex() const;
    // Ticks the modes from the top down while each lets updates pass.
    void updateModes(float dt);
    // Runs nested frames while the mode is the top; returns the top after.
    GameMode* runModal(GameMode* mode);

    // ---- Input dispatch (called by the platform's event pump)
    bool dispatchKeyDown(int key, int modifiers);
    void dispatchChar(int character);
    void dispatchKeyUp(int key, int modifiers);
    // moved false: a re-sent position (stack or mouse-list change), which
    // updates hover only.
    void dispatchMouseMove(int x, int y, bool moved);
    // button is a bit: 1 left, 2 middle, 4 right, 8 wheel up, 16 wheel down.
    void dispatchMouseDown(int button, int x, int y);
    void dispatchMouseUp(int button, int x, int y);
    // Closing the window or Alt+F4: asks every active mode, then onQuitRequest.
    void dispatchQuit();
    // The resting pointer re-sent (moved false), once per push and per pop
    // and after every mouse-list change.
    void refreshMouse();
    // F12, or Return with either Alt: toggles full screen; true when consumed.
    bool handleHotKeys(int key, int modifiers);

    // ---- Resources (forwarded to the resource chain)
    // What the loaders read from; lives as long as the application.
    ResourceChain& getResourceChain() { return m_resources; }
    const ResourceChain& getResourceChain() const { return m_resources; }
    // Takes ownership of the provider; front puts it before all others.
    void addResourceProvider(TVK::ResourceProvider* provider, bool front);
    void addResourceFile(const TVK::String& path, bool front);
    void addResourceFolder(const TVK::String& folder, bool front);
    // Reads the provider's "image-alias.txt" and "resource-alias.txt"; an
    // error in either names the provider, the file and the line.
    void loadAliases(TVK::ResourceProvider* provider);
    // name only names the file in errors.
    void readAliasFile(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& name,
                       TVK::Hash<TVK::String, TVK::String>& table);
    // Provider-major search: the first provider holding the name with any of
    // the extensions wins. extensions: a null-ended list, or null for the bare
    // name. fullName becomes "" when nothing is found. A null provider out
    // pointer: AssertFailException "pResFile".
    void findResource(TVK::String& fullName, const TVK::String& name, TVK::ResourceProvider** provider,
                      const char* const* extensions) const;
    // The full name found, or "".
    TVK::String getResourceFileName(const TVK::String& name, const char* const* extensions = nullptr) const;
    bool hasResource(const TVK::String& name) const;
    // A missing name: ResourceException "GameApp::getResource() : Resource '%s' not found".
    // A provider's failure keeps its class, its message led by the name and
    // the provider: "GameApp::getResource() : 'NAME' from pack \"PATH\": ".
    TVK::SmartPtr<TVK::Resource> getResource(const TVK::String& name) const;
    TVK::List<TVK::String> listResourceNames() const;
    void dumpResourceNames() const;
    void reportMissing(const TVK::String& text);

    // ---- Images (names are lower-cased before they reach the cache)
    TVK::SmartPtr<Image> getImage(const TVK::String& name);
    TVK::SmartPtr<Image> loadImage(const TVK::String& name, int flags);
    void cacheImage(const TVK::String& name, const TVK::SmartPtr<Image>& image, bool keep);
    bool hasImage(const TVK::String& name);
    bool isImageCached(const TVK::String& name) const;
    // True when removed: nothing but the cache held the picture.
    bool purgeImage(const TVK::String& name);
    void purgeImageCache();
    // keep: an earlier getCachedImageNames snapshot.
    void purgeImagesExcept(const TVK::List<TVK::String>& keep);
    TVK::List<TVK::String> getCachedImageNames() const;
    // Returns whether storing was enabled before the call.
    bool setImageCacheEnabled(bool enabled);
    // Not cached.
    TVK::SmartPtr<Image> createImage(int width, int height, bool alpha);
    // A view of the caller's buffer, which must outlive the image; not cached.
    TVK::SmartPtr<Image> createImageFromPixels(void* pixels, int width, int height, int bitsPerPixel, int pitch,
                                               uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                               uint32_t alphaMask);
    void dumpCacheStats();
    // The grey overlay patch and the built-in system-font picture.
    void loadSystemFont();

    // ---- Samples and music (names used unchanged)
    TVK::SmartPtr<Sample> getSample(const TVK::String& name);
    TVK::SmartPtr<Music> getMusic(const TVK::String& name);
    bool hasSample(const TVK::String& name);
    bool hasMusic(const TVK::String& name);
    bool purgeSample(const TVK::String& name);
    bool purgeMusic(const TVK::String& name);
    void purgeSampleCache();
    void purgeMusicCache();

    // ---- Animation cache
    TVK::SmartPtr<Animation> getAnimation(const TVK::String& name);
    // key null: the name followed by "-" and each parameter.
    TVK::SmartPtr<Animation> getAnimationWithParams(const TVK::String& name, const char* key,
                                                    const TVK::List<TVK::String>& params);
    bool isAnimationLoaded(const TVK::String& key) const;
    void queueAnimation(const TVK::String& name, const char* key, const TVK::List<TVK::String>& params);
    void queueAnimationByName(const TVK::String& name);
    // One loader step of the background queue.
    void stepAnimationQueue();
    bool isAnimationQueueActive() const { return m_bAnimQueueActive; }
    void purgeAnimation(const TVK::String& key);
    void purgeAnimationCache();
    TVK::List<TVK::String> getCachedAnimationNames() const;

    // ---- Settings (case-sensitive keys, text values)
    // "" when absent.
    TVK::String getSetting(const TVK::String& key) const;
    // In memory only.
    void setSetting(const TVK::String& key, const TVK::String& value);
    void clearSettings();
    // The upper-cased "Fullscreen" is "TRUE".
    bool isFullscreenSetting() const;
    static void setSettingsAppName(const TVK::String& shortName, const TVK::String& subPath);
    // Defaults, the file over them, volumes clamped to 0..255, written back
    // (a failed write is logged).
    void loadSettings();
    // writeSettingsFile on the settings path. A failure throws as that does,
    // and the first since the last good save is told to the player in a
    // message at the end of the next frame that has a mode to show it over.
    void writeSettings();
    // The failed save waiting to be told has been told by the caller.
    void markSaveProblemTold();
    // The failed save's problem not yet told; "" for none.
    TVK::String getUntoldSaveProblem() const { return m_sUntoldSaveProblem; }
    // Takes the file only when all of it is sound; a damaged one is logged
    // with its path and the reason, moved to path + ".bad" (".bad-2", ...
    // when taken), and leaves the settings as they were.
    void readSettingsFile(const TVK::String& path);
    // Replaces the file at once, or throws FileAccessException naming the
    // path and the system's reason and leaves the old file as it was.
    void writeSettingsFile(const TVK::String& path);

    // ---- String table (keys upper-cased)
    void loadStrings(const TVK::String& name);
    // The text of the key; the key pointer itself when the table lacks it.
    const char* getString(const char* key) const;
    bool hasString(const TVK::String& key) const;
    TVK::List<TVK::String> getStringKeys() const;
    void dumpStringNames() const;

    // ---- Log (usable before the application exists)
    // The folder of the settings, "<shortName>.log".
    static void setLogAppName(const TVK::String& shortName, const TVK::String& subPath);
    // Nothing after disableLog; else closes the open log and opens path.
    static void openLog(const TVK::String& path);
    static void closeLog();
    // printf-style, through a 4095-character buffer; no prefix, no line end.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "dummy.log" when no log is open.
    static TVK::String getLogPath();
    static void setLogUpload(bool enabled, const char* url);
    static bool uploadLog();

    // ---- System queries
    // "" when absent.
    static TVK::String getEnv(const char* name);
    static int getTotalRamMB();
    static int getFreeRamMB();

private:
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Construction step 3, run again at shutdown.
    void resetState();
    // The message of the failed save, over whatever shows.
    void tellSaveProblem();
    // The one walk of input over the stack: offers each active mode, from the
    // top, to visit (bool visit(GameMode*)) until visit answers true, which
    // ends the walk and answers true. A mode passes the walk down only with
    // MODE_INPUT_BELOW, unless everyMode; an inactive mode is not offered but
    // still passes down. The count is read once, and the walk also ends where
    // a handler has shrunk the stack. Used only by gameapp_input.cpp, which
    // defines it.
    template <class Visit>
    bool walkModesFromTop(Visit visit, bool everyMode = false);

    IPlatform* m_pPlatform;
    IAudioDriver* m_pAudioDriver;
    bool m_bOwnsAudioDriver;
    bool m_bQuit;
    int m_nExitCode;
    TVK::List<GameMode*> m_lModes;
    TVK::SmartPtr<Theme> m_pTheme;
    TVK::List<GameMode*> m_lEndedModes;
    bool m_bAudioOK;
    ResourceChain m_resources;
    TVK::Hash<TVK::String, TVK::String> m_hStrings;
    ResCache<Image> m_imageCache;
    ResCache<Sample> m_sampleCache;
    ResCache<Music> m_musicCache;
    // Built animations by cache key; background loads not yet started, by
    // key; the load in progress and the key it will be cached under. Only
    // the files that construct or destroy the application need the complete
    // types (gameapp.cpp).
    TVK::Hash<TVK::String, TVK::SmartPtr<Animation>> m_hAnimations;
    TVK::Hash<TVK::String, TVK::SmartPtr<AnimationLoader>> m_hAnimQueue;
    TVK::SmartPtr<AnimationLoader> m_pAnimLoader;
    TVK::String m_sAnimLoaderKey;
    bool m_bAnimQueueActive;
    int m_nSoundVolume;
    int m_nMusicVolume;
    bool m_bQuitConfirmShown;
    bool m_bQuitConfirmEnabled;
    // A failed save is told once; a good save makes the next failure news.
    TVK::String m_sUntoldSaveProblem;
    bool m_bSaveProblemTold;
    bool m_bRestoreFullscreen;
    bool m_bActivationSuspended;
    int m_nFrameRate;
    int m_nFrameInterval;
    int m_nFrameCount;
    bool m_bRenderEnabled;
    TVK::List<TVK::String> m_lArgs;
    TVK::Hash<TVK::String, TVK::String> m_hSettings;
};

// While one lives, images are loaded but not cached.
class DisableImageCache {
public:
    DisableImageCache();
    virtual ~DisableImageCache();

private:
    bool m_bWasEnabled;
};

// When an application exists: leaves full screen (remembering it for the next
// activation) and minimises the window.
void minimizeApp();
// A modal notice with an OK button; returns the system's answer.
int showMessageBox(const TVK::String& caption, const TVK::String& text);

// From now on GameApp::openLog opens nothing. Cannot be undone.
void disableLog();
// From now on GameApp::writeSettingsFile writes nothing. Cannot be undone.
void disableSettingsWrite();
// Stores the settings file path only.
void setSettingsPath(const TVK::String& path);
// The two string-table readers; each adds to the table.
void loadStringTableText(const TVK::String& text, TVK::Hash<TVK::String, TVK::String>& table);
void loadStringTableXml(const TVK::String& text, TVK::Hash<TVK::String, TVK::String>& table);

#endif
