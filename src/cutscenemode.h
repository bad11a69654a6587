#ifndef DRAVONIK_CUTSCENEMODE_H
#define DRAVONIK_CUTSCENEMODE_H

#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class FlashSprite;

// A cut-scene movie over the screen with a Skip button. The movie may be cut
// into steps by the frame labels "step_01", "step_02", ... (numbered without
// gaps): a click goes to the next step, a click in the last one ends the
// scene. It also ends when the movie stops or jumps back towards its start.
// While it plays every sound channel is stopped and the music is at a third
// of its volume. See-through: the screen below is drawn but neither updated
// nor given input.
class FlashCutsceneMode : public GameMode {
public:
    // movieFile: the movie's name as the resource providers know it. A
    // missing or damaged movie is logged and the mode ends at its first
    // update, so the case goes on without it.
    FlashCutsceneMode(const char* movieFile, int32_t x, int32_t y, float scale);
    // Restores the music volume once more.
    ~FlashCutsceneMode() override;

    // The Skip button.
    void onBeginMode() override;
    // Restores the music volume and lets go of the movie.
    void onEndMode() override;
    void update(float dt) override;
    // Keys do nothing here, Escape included, and go no further.
    bool onKeyUp(int key, int modifiers) override;
    // Any button: the next step, or the end after the last one.
    bool onMouseButtonUp(int button, int x, int y) override;
    // 1 (Skip) ends the scene.
    void onCustomMessage(int id) override;

    TVK::SmartPtr<FlashSprite> getMovie() const { return m_pMovie; }
    // The movie's name as given.
    const TVK::String& getMovieFile() const { return m_sMovieFile; }
    const TVK::List<int32_t>& getStepFrames() const { return m_lStepFrames; }
    int32_t getNextStep() const { return m_nNextStep; }

private:
    // Ends the mode when it is the top one (only the top mode may end
    // itself); otherwise it waits for its next chance.
    void finish();

    TVK::String m_sMovieFile;
    TVK::SmartPtr<FlashSprite> m_pMovie;
    int32_t m_nNextStep;
    TVK::List<int32_t> m_lStepFrames;
    int32_t m_nLastFrame;
    int32_t m_nSavedMusicVolume;
};

#endif
