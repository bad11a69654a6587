#ifndef ROVODIZ_ANIMATION_H
#define ROVODIZ_ANIMATION_H

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// Named string properties with a fallback: a frame's lookup climbs to its
// sequence and then to its animation. The parent is a plain back pointer
// (no reference, so no cycle); a parent clears it in its children when it
// dies, so a child kept alone ends its chain there.
class PropHolder : public TVK::RefCountedObject {
public:
    PropHolder();
    ~PropHolder() override;

    void setParent(PropHolder* parent) { m_pParent = parent; }
    PropHolder* getParent() const { return m_pParent; }
    // The own table; with inherit, then the parents'.
    bool hasProp(const TVK::String& name, bool inherit) const;
    // The nearest holder's value up the chain; "" when none has the name.
    TVK::String getProp(const TVK::String& name) const;
    void setProp(const TVK::String& key, const TVK::String& value);
    // The own names in the table's key order.
    TVK::List<TVK::String> getPropNames() const;

private:
    PropHolder(const PropHolder&) = delete;
    PropHolder& operator=(const PropHolder&) = delete;

    PropHolder* m_pParent;
    TVK::Hash<TVK::String, TVK::String> m_hProps;
};

// One frame: a shared picture shown for repeat frame periods.
class FrameData : public PropHolder {
public:
    explicit FrameData(const TVK::SmartPtr<Image>& image);

    TVK::SmartPtr<Image> getImage() const { return m_pImage; }
    int32_t getRepeat() const { return m_nRepeat; }
    void setRepeat(int32_t repeat) { m_nRepeat = repeat; }

private:
    TVK::SmartPtr<Image> m_pImage;
    int32_t m_nRepeat;
};

// An ordered list of frames with its own frame rate and loop flag. Owns its
// frames, which name it as their parent.
class Sequence : public PropHolder {
public:
    Sequence(float fps, bool loop);
    ~Sequence() override;

    float getFps() const { return m_fFps; }
    void setFps(float fps) { m_fFps = fps; }
    bool isLooped() const { return m_bLoop; }
    void setLooped(bool loop) { m_bLoop = loop; }
    const TVK::List<TVK::SmartPtr<FrameData>>& getFrames() const { return m_lFrames; }
    int32_t getFrameCount() const { return m_lFrames.size(); }
    // Outside the list: the list's FatalErrorException.
    TVK::SmartPtr<FrameData> getFrame(int32_t index) const { return m_lFrames.at(index); }
    // Makes this sequence the frame's parent; returns the frame's index.
    int32_t appendFrame(const TVK::SmartPtr<FrameData>& frame);

private:
    float m_fFps;
    bool m_bLoop;
    TVK::List<TVK::SmartPtr<FrameData>> m_lFrames;
};

// A set of named frame sequences, built once (by the animation script reader
// or by code) and then shared by every sprite that plays it; only the name
// may change afterwards. Several names may map to one sequence (aliases).
// The operations taking a sequence name raise BadParmException for a name
// the animation lacks, except hasSequence, getFrameCount, hasFrame,
// createSequence and addFrame; a frame index outside its sequence raises the
// list's FatalErrorException.
class Animation : public PropHolder {
public:
    // fps 0: the application's frame rate at this moment.
    explicit Animation(float fps);
    ~Animation() override;

    void setName(const TVK::String& name) { m_sName = name; }
    TVK::String getName() const { return m_sName; }
    void setFps(float fps) { m_fFps = fps; }
    float getFps() const { return m_fFps; }

    // Not checked against the sequences.
    void setDefaultSequence(const TVK::String& name) { m_sDefaultSequence = name; }
    // Unset: the first name in key order, kept from then on. Without any
    // sequence: the list's FatalErrorException.
    TVK::String getDefaultSequence();
    bool hasSequence(const TVK::String& name) const;
    bool isEmpty() const { return m_hSequences.isEmpty(); }
    TVK::SmartPtr<Sequence> getSequence(const TVK::String& name) const;
    // Key order of the table: buckets from last to first.
    TVK::List<TVK::String> getSequenceNames() const;
    // One more name for an existing sequence; a taken name:
    // FatalErrorException "<animation> already has seq <name>".
    void addSequence(const TVK::String& name, const TVK::SmartPtr<Sequence>& sequence);
    // A new sequence under the name, replacing any; fps 0: the animation's.
    TVK::SmartPtr<Sequence> createSequence(const TVK::String& name, bool loop, float fps);
    // Appends a frame, creating the sequence (not looped, the animation's
    // fps) when the name is new; returns the frame's index.
    int32_t addFrame(const TVK::String& name, const TVK::SmartPtr<Image>& image, int32_t repeat);

    // 0 for a sequence the animation lacks.
    int32_t getFrameCount(const TVK::String& name) const;
    bool hasFrame(const TVK::String& name, int32_t index) const;
    float getSequenceFps(const TVK::String& name) const;
    void setSequenceFps(const TVK::String& name, float fps);
    bool isSequenceLooped(const TVK::String& name) const;
    void setSequenceLooped(const TVK::String& name, bool loop);
    TVK::SmartPtr<FrameData> getFrame(const TVK::String& name, int32_t index) const;
    TVK::SmartPtr<Image> getFrameImage(const TVK::String& name, int32_t index) const;
    int32_t getFrameRepeat(const TVK::String& name, int32_t index) const;
    // Through the frame's chain: frame, sequence, animation.
    TVK::String getFrameProp(const TVK::String& name, int32_t index, const TVK::String& key) const;
    bool hasFrameProp(const TVK::String& name, int32_t index, const TVK::String& key) const;
    // index < 0: the sequence's own property.
    void setFrameProp(const TVK::String& name, int32_t index, const TVK::String& key, const TVK::String& value);
    // Every picture once, by object, in sequence-name then frame order.
    TVK::List<TVK::SmartPtr<Image>> getAllImages() const;

private:
    Sequence* requireSequence(const TVK::String& name) const;

    TVK::String m_sDefaultSequence;
    TVK::String m_sName;
    float m_fFps;
    TVK::Hash<TVK::String, TVK::SmartPtr<Sequence>> m_hSequences;
};

#endif
