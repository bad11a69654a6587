/*
 * Steps through one named sequence of an Animation, driven by update calls with elapsed seconds.
 * play fixes the sequence name, the seconds per frame and the loop flag. refreshFrame then hands
 * the frame's image to the Sprite and loads the frame's full duration into m_fTimeLeft, which
 * update counts down while it advances, wraps or stops. Every query goes back to the Animation
 * through the stored name and frame index. The per-update flags (changed, skipped, finished,
 * previous frame) are reset at the start of each update.
 */
#include "animsprite.h"

#include "image.h"

#include "tvk2/error.h"

#include <cmath>

AnimSprite::AnimSprite(const TVK::SmartPtr<Animation>& animation, int32_t x, int32_t y, int32_t depth)
    : Sprite(x, y, depth), m_fSecondsPerFrame(0.0f), m_fTimeLeft(0.0f), m_nFrame(0), m_bPlaying(false),
      m_bLoop(false), m_bSkipped(false), m_nPreviousFrame(0), m_bChanged(false), m_bFinished(false)
{
    TVK_TRACE();
    resetAnimation(animation);
}

AnimSprite::AnimSprite(const TVK::SmartPtr<Animation>& animation, const Point& position, int32_t depth)
    : Sprite(position, depth), m_fSecondsPerFrame(0.0f), m_fTimeLeft(0.0f), m_nFrame(0), m_bPlaying(false),
      m_bLoop(false), m_bSkipped(false), m_nPreviousFrame(0), m_bChanged(false), m_bFinished(false)
{
    TVK_TRACE();
    resetAnimation(animation);
}

AnimSprite::~AnimSprite()
{
    TVK_TRACE();
}

void AnimSprite::resetAnimation(const TVK::SmartPtr<Animation>& animation)
{
    TVK_TRACE();
    m_bPlaying = false;
    m_bLoop = false;
    m_bSkipped = false;
    m_bChanged = false;
    m_nFrame = 0;
    m_nPreviousFrame = 0;
    // A null animation returns here with the sprite stopped; the previous animation pointer is
    // kept.
    if (!animation)
        return;
    // setAnimation first tries the sequence literally named "default". The play below then
    // replaces that with the animation's default sequence.
    setAnimation(animation);
    const TVK::String name = animation->getDefaultSequence();
    play(name, animation->getSequenceFps(name), animation->isSequenceLooped(name) ? 1 : 0);
}

void AnimSprite::setAnimation(const TVK::SmartPtr<Animation>& animation)
{
    TVK_TRACE();
    m_pAnimation = animation;
    if (animation)
        play("default", 0.0f, -1);
}

void AnimSprite::play(const TVK::String& name, float fps, int32_t loop)
{
    TVK_TRACE();
    // A count of 0 covers a null animation as well as a missing or empty sequence.
    const int32_t count = m_pAnimation ? m_pAnimation->getFrameCount(name) : 0;
    if (count == 0) {
        m_bPlaying = false;
        setImage(TVK::SmartPtr<Image>());
        return;
    }
    m_sSequence = name;
    m_nFrame = 0;
    if (fps == 0.0f)
        fps = m_pAnimation->getSequenceFps(name);
    // A negative rate is the length of the whole sequence, shared out by
    // frame count (not by repeat weight).
    m_fSecondsPerFrame = fps > 0.0f ? 1.0f / fps : -fps / static_cast<float>(count);
    m_bLoop = loop == -1 ? m_pAnimation->isSequenceLooped(name) : loop != 0;
    // refreshFrame comes before resume so the time left is set even when resume does not start
    // playing.
    refreshFrame();
    resume();
}

bool AnimSprite::update(float dt)
{
    TVK_TRACE();
    m_bChanged = false;
    m_bFinished = false;
    if (!m_bPlaying || !isVisible())
        return false;
    m_bSkipped = false;
    m_nPreviousFrame = m_nFrame;
    // Frame 0 with its full duration still left means nothing has elapsed since play or
    // refreshFrame. The exact float comparison relies on refreshFrame having stored that same
    // product.
    const bool fresh = m_nFrame == 0 && m_fTimeLeft == frameDuration(0);
    m_fTimeLeft -= dt;
    if (m_fTimeLeft > 0.0f)
        return fresh;

    const int32_t count = getFrameCount();
    int32_t advances = 0;
    bool wrapped = false;
    float atWrap = 0.0f;
    // Adds frame durations until the time left is positive. Example: 0.1 s frames, 0.05 s left, dt
    // 0.22 gives −0.17, then −0.07, then 0.03, ending two frames on with m_bSkipped set.
    do {
        ++m_nFrame;
        if (++advances > 1)
            m_bSkipped = true;
        if (m_nFrame >= count) {
            if (!m_bLoop) {
                // The last frame stays on the screen.
                m_nFrame = count - 1;
                refreshFrame();
                m_bFinished = true;
                stop();
                return true;
            }
            m_nFrame = 0;
            if (wrapped) {
                // A whole pass that adds no time would loop for ever.
                if (!(m_fTimeLeft > atWrap))
                    break;
            } else {
                // Whole passes drop out in one step: a huge dt neither takes
                // ages nor stalls where adding a frame no longer changes the
                // sum.
                const float pass = sequenceDuration();
                if (pass > 0.0f && -m_fTimeLeft > pass)
                    m_fTimeLeft = -std::fmod(-m_fTimeLeft, pass);
                wrapped = true;
            }
            atWrap = m_fTimeLeft;
        }
        m_fTimeLeft += frameDuration(m_nFrame);
    } while (m_fTimeLeft <= 0.0f);

    // The frame reached shows with its full duration: the overshoot is not
    // carried.
    m_bChanged = true;
    refreshFrame();
    return true;
}

void AnimSprite::setFrame(int32_t frame, float time)
{
    TVK_TRACE();
    m_nFrame = frame;
    refreshFrame();
    // refreshFrame has already set the full duration. An out-of-range frame makes refreshFrame do
    // nothing, so without a positive time the old time left stays.
    if (time > 0.0f)
        m_fTimeLeft = time;
}

void AnimSprite::resume()
{
    TVK_TRACE();
    // The computed rate is never negative, so 0 is the only value that keeps the sprite stopped.
    m_bPlaying = m_fSecondsPerFrame != 0.0f;
    if (m_bPlaying)
        refreshFrame();
}

void AnimSprite::refreshFrame()
{
    TVK_TRACE();
    // A missing sequence or an out-of-range index leaves the picture and the time left unchanged.
    if (!m_pAnimation || !m_pAnimation->hasFrame(m_sSequence, m_nFrame))
        return;
    TVK::SmartPtr<Image> image = m_pAnimation->getFrameImage(m_sSequence, m_nFrame);
    if (image != getImage())
        setImage(image);
    m_fTimeLeft = getFrameDuration();
}

TVK::SmartPtr<Image> AnimSprite::getFrameImage() const
{
    TVK_TRACE();
    return m_pAnimation->getFrameImage(m_sSequence, m_nFrame);
}

float AnimSprite::getFrameDuration() const
{
    TVK_TRACE();
    return frameDuration(m_nFrame);
}

float AnimSprite::frameDuration(int32_t frame) const
{
    TVK_TRACE();
    return static_cast<float>(m_pAnimation->getFrameRepeat(m_sSequence, frame)) * m_fSecondsPerFrame;
}

float AnimSprite::sequenceDuration() const
{
    TVK_TRACE();
    float total = 0.0f;
    const int32_t count = getFrameCount();
    // update uses this sum to drop whole passes.
    for (int32_t i = 0; i < count; ++i)
        total += frameDuration(i);
    return total;
}

TVK::String AnimSprite::getFrameProp(const TVK::String& key) const
{
    TVK_TRACE();
    return m_pAnimation->getFrameProp(m_sSequence, m_nFrame, key);
}

int32_t AnimSprite::getFrameCount(const char* name) const
{
    TVK_TRACE();
    if (!m_pAnimation)
        return 0;
    return m_pAnimation->getFrameCount(name ? TVK::String(name) : m_sSequence);
}

bool AnimSprite::sequenceExists() const
{
    TVK_TRACE();
    return m_pAnimation && m_pAnimation->hasSequence(m_sSequence);
}

bool AnimSprite::hasFrameProp(const TVK::String& key) const
{
    TVK_TRACE();
    return sequenceExists() && m_pAnimation->hasFrameProp(m_sSequence, m_nFrame, key);
}

TVK::String AnimSprite::getLastFrameProp(const TVK::String& key) const
{
    TVK_TRACE();
    if (!sequenceExists())
        return TVK::String();
    // Walks back from the current frame to frame 0 and returns the first value found.
    for (int32_t i = m_nFrame; i >= 0; --i) {
        if (m_pAnimation->hasFrameProp(m_sSequence, i, key))
            return m_pAnimation->getFrameProp(m_sSequence, i, key);
    }
    return TVK::String();
}
