#ifndef ROVODIZ_ANIMSPRITE_H
#define ROVODIZ_ANIMSPRITE_H

#include "animation.h"
#include "point.h"
#include "sprite.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

// A sprite that shows one sequence of a shared Animation and steps through
// its frames. It has no clock of its own: its owner (a scene, SCPlayAnimation,
// a particle) calls update with the elapsed seconds. It keeps the sequence's
// name and looks the sequence up at every query. A frame lasts its repeat
// times the seconds per frame; the time a frame overshoots is not carried
// into the next one shown.
class AnimSprite : public Sprite {
public:
    // Plays the animation's default sequence at its own rate and loop flag.
    AnimSprite(const TVK::SmartPtr<Animation>& animation, int32_t x, int32_t y, int32_t depth);
    AnimSprite(const TVK::SmartPtr<Animation>& animation, const Point& position, int32_t depth);
    ~AnimSprite() override;

    // Stops everything, then plays the default sequence (null: nothing).
    void resetAnimation(const TVK::SmartPtr<Animation>& animation);
    // Stores the animation and plays the sequence named "default" (not the
    // default sequence): without one the sprite stops and shows nothing.
    void setAnimation(const TVK::SmartPtr<Animation>& animation);
    // fps 0: the sequence's rate; negative: -fps seconds for the whole
    // sequence, shared out by frame count. loop -1: the sequence's flag, 0
    // no, else yes. A missing or empty sequence stops the sprite and clears
    // its picture, keeping the previous sequence name.
    void play(const TVK::String& name, float fps, int32_t loop);
    // True when the frame changed, the sequence ended, or on the first update
    // after play. A hidden or stopped sprite does not advance. A looped
    // sequence whose frames add up to no time stays on its first frame
    // rather than looping for ever.
    bool update(float dt);
    // Any index; time > 0 is the time left, else the frame's full duration.
    void setFrame(int32_t frame, float time);
    // Plays on from the current frame unless the rate is 0.
    void resume();
    // The frame and picture stay.
    void stop() { m_bPlaying = false; }
    // Shows the current frame's picture with its full duration left.
    void refreshFrame();

    TVK::String getSequenceName() const { return m_sSequence; }
    int32_t getFrame() const { return m_nFrame; }
    float getFrameTimeLeft() const { return m_fTimeLeft; }
    bool isPlaying() const { return m_bPlaying; }
    bool hasSkippedFrames() const { return m_bSkipped; }
    int32_t getPreviousFrame() const { return m_nPreviousFrame; }
    bool hasFrameChanged() const { return m_bChanged; }
    bool isFinished() const { return m_bFinished; }
    TVK::SmartPtr<Animation> getAnimation() const { return m_pAnimation; }

    // The next three need the playing sequence to exist.
    TVK::SmartPtr<Image> getFrameImage() const;
    float getFrameDuration() const;
    TVK::String getFrameProp(const TVK::String& key) const;
    // Null name: the playing sequence; 0 for a missing one.
    int32_t getFrameCount(const char* name = nullptr) const;
    bool hasFrameProp(const TVK::String& key) const;
    // The property at the nearest frame at or before the current one that
    // has it (inherited values count); "" when none.
    TVK::String getLastFrameProp(const TVK::String& key) const;

private:
    float frameDuration(int32_t frame) const;
    // The seconds of one pass over the playing sequence.
    float sequenceDuration() const;
    bool sequenceExists() const;

    TVK::SmartPtr<Animation> m_pAnimation;
    float m_fSecondsPerFrame;
    float m_fTimeLeft;
    int32_t m_nFrame;
    TVK::String m_sSequence;
    bool m_bPlaying;
    bool m_bLoop;
    bool m_bSkipped;
    int32_t m_nPreviousFrame;
    bool m_bChanged;
    bool m_bFinished;
};

#endif
