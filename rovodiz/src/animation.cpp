/*
 * Builds animations as frames inside sequences inside an animation, each level holding named
 * string properties that a lookup can climb from frame to sequence to animation. The animation
 * keeps its sequences in a hash by name, and several names may point at one sequence object.
 * createSequence and addFrame make the animation the new sequence's parent, and appendFrame makes
 * the sequence the frame's parent. Destructors clear the back pointer only in children that still
 * name the dying object, so a child kept alive elsewhere ends its chain at itself. Lookups by
 * sequence name mostly go through requireSequence, which throws BadParmException for an unknown
 * name.
 */
#include "animation.h"

#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"

// ---- PropHolder

PropHolder::PropHolder() : m_pParent(nullptr), m_hProps(97)
{
    TVK_TRACE();
}

PropHolder::~PropHolder()
{
    TVK_TRACE();
}

bool PropHolder::hasProp(const TVK::String& name, bool inherit) const
{
    TVK_TRACE();
    // The own table is checked first. The recursive call passes inherit as true, so with inherit
    // set the whole parent chain is searched.
    if (m_hProps.hasKey(name))
        return true;
    return inherit && m_pParent && m_pParent->hasProp(name, true);
}

TVK::String PropHolder::getProp(const TVK::String& name) const
{
    TVK_TRACE();
    // There is no inherit switch here: a missing name always climbs the chain. A missing name and
    // a stored empty value both give "", so callers use hasProp to tell them apart.
    if (const TVK::Hash<TVK::String, TVK::String>::Node* node = m_hProps.findNode(name))
        return node->value;
    return m_pParent ? m_pParent->getProp(name) : TVK::String();
}

void PropHolder::setProp(const TVK::String& key, const TVK::String& value)
{
    TVK_TRACE();
    m_hProps.set(key, value);
}

TVK::List<TVK::String> PropHolder::getPropNames() const
{
    TVK_TRACE();
    return m_hProps.keys();
}

// ---- FrameData and Sequence

FrameData::FrameData(const TVK::SmartPtr<Image>& image) : m_pImage(image), m_nRepeat(1)
{
    TVK_TRACE();
}

Sequence::Sequence(float fps, bool loop) : m_fFps(fps), m_bLoop(loop)
{
    TVK_TRACE();
}

Sequence::~Sequence()
{
    TVK_TRACE();
    // A frame appended to a second sequence names the later one as its parent. Only that sequence
    // clears the pointer, and the check leaves the other's link alone.
    for (TVK::ListNode<TVK::SmartPtr<FrameData>>* n = m_lFrames.getHead(); n; n = n->next) {
        if (n->value->getParent() == this)
            n->value->setParent(nullptr);
    }
}

int32_t Sequence::appendFrame(const TVK::SmartPtr<FrameData>& frame)
{
    TVK_TRACE();
    // This overwrites any earlier parent, so a shared frame inherits from the sequence that
    // appended it last.
    frame->setParent(this);
    m_lFrames.append(frame);
    // The index of the new last entry: a third frame returns 2.
    return m_lFrames.size() - 1;
}

// ---- Animation

Animation::Animation(float fps) : m_fFps(fps), m_hSequences(97)
{
    TVK_TRACE();
    // Only an exact 0 is replaced. Without an application the value stays 0, and later
    // createSequence calls with fps 0 copy it.
    if (fps == 0.0f) {
        // Tools may build animations before any application exists.
        if (const GameApp* app = GameApp::getApp())
            m_fFps = static_cast<float>(app->getFrameRate());
    }
}

Animation::~Animation()
{
    TVK_TRACE();
    // A sequence kept by someone else ends its property chain at itself.
    const TVK::List<TVK::SmartPtr<Sequence>> sequences = m_hSequences.values();
    for (TVK::ListNode<TVK::SmartPtr<Sequence>>* n = sequences.getHead(); n; n = n->next) {
        if (n->value->getParent() == this)
            n->value->setParent(nullptr);
    }
}

Sequence* Animation::requireSequence(const TVK::String& name) const
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::SmartPtr<Sequence>>::Node* node = m_hSequences.findNode(name);
    if (!node)
        TVK_THROWF(TVK::BadParmException, "Animation '%s' has no sequence '%s'", m_sName.c_str(), name.c_str());
    // The pointer stays valid only while the hash entry still holds the sequence.
    return node->value.get();
}

TVK::String Animation::getDefaultSequence()
{
    TVK_TRACE();
    // The first call caches the name, so sequences added afterwards never change the default.
    if (m_sDefaultSequence.isEmpty())
        m_sDefaultSequence = getSequenceNames().first();
    return m_sDefaultSequence;
}

bool Animation::hasSequence(const TVK::String& name) const
{
    TVK_TRACE();
    return m_hSequences.hasKey(name);
}

TVK::SmartPtr<Sequence> Animation::getSequence(const TVK::String& name) const
{
    TVK_TRACE();
    return TVK::SmartPtr<Sequence>(requireSequence(name));
}

TVK::List<TVK::String> Animation::getSequenceNames() const
{
    TVK_TRACE();
    return m_hSequences.keys();
}

void Animation::addSequence(const TVK::String& name, const TVK::SmartPtr<Sequence>& sequence)
{
    TVK_TRACE();
    // Unlike createSequence, a taken name is refused. The parent is left as it was, so a sequence
    // borrowed from elsewhere keeps that chain.
    if (m_hSequences.hasKey(name))
        TVK_THROWF(TVK::FatalErrorException, "%s already has seq %s", m_sName.c_str(), name.c_str());
    m_hSequences.set(name, sequence);
}

TVK::SmartPtr<Sequence> Animation::createSequence(const TVK::String& name, bool loop, float fps)
{
    TVK_TRACE();
    // The animation's fps is copied at creation, so a later setFps on the animation does not reach
    // existing sequences.
    TVK::SmartPtr<Sequence> sequence(new Sequence(fps == 0.0f ? m_fFps : fps, loop));
    sequence->setParent(this);
    m_hSequences.set(name, sequence);
    return sequence;
}

int32_t Animation::addFrame(const TVK::String& name, const TVK::SmartPtr<Image>& image, int32_t repeat)
{
    TVK_TRACE();
    TVK::SmartPtr<Sequence> sequence;
    if (const TVK::Hash<TVK::String, TVK::SmartPtr<Sequence>>::Node* node = m_hSequences.findNode(name)) {
        sequence = node->value;
    } else {
        // A name seen for the first time gets a non-looping sequence at the animation's current
        // fps.
        sequence = new Sequence(m_fFps, false);
        sequence->setParent(this);
        m_hSequences.set(name, sequence);
    }
    TVK::SmartPtr<FrameData> frame(new FrameData(image));
    frame->setRepeat(repeat);
    return sequence->appendFrame(frame);
}

int32_t Animation::getFrameCount(const TVK::String& name) const
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::SmartPtr<Sequence>>::Node* node = m_hSequences.findNode(name);
    return node ? node->value->getFrameCount() : 0;
}

bool Animation::hasFrame(const TVK::String& name, int32_t index) const
{
    TVK_TRACE();
    // With 3 frames, indices 0 to 2 give true, and 3 or -1 give false. An unknown name counts 0
    // frames, so it always gives false.
    return 0 <= index && index < getFrameCount(name);
}

float Animation::getSequenceFps(const TVK::String& name) const
{
    TVK_TRACE();
    return requireSequence(name)->getFps();
}

void Animation::setSequenceFps(const TVK::String& name, float fps)
{
    TVK_TRACE();
    requireSequence(name)->setFps(fps);
}

bool Animation::isSequenceLooped(const TVK::String& name) const
{
    TVK_TRACE();
    return requireSequence(name)->isLooped();
}

void Animation::setSequenceLooped(const TVK::String& name, bool loop)
{
    TVK_TRACE();
    requireSequence(name)->setLooped(loop);
}

TVK::SmartPtr<FrameData> Animation::getFrame(const TVK::String& name, int32_t index) const
{
    TVK_TRACE();
    return requireSequence(name)->getFrame(index);
}

TVK::SmartPtr<Image> Animation::getFrameImage(const TVK::String& name, int32_t index) const
{
    TVK_TRACE();
    return getFrame(name, index)->getImage();
}

int32_t Animation::getFrameRepeat(const TVK::String& name, int32_t index) const
{
    TVK_TRACE();
    return getFrame(name, index)->getRepeat();
}

TVK::String Animation::getFrameProp(const TVK::String& name, int32_t index, const TVK::String& key) const
{
    TVK_TRACE();
    return getFrame(name, index)->getProp(key);
}

bool Animation::hasFrameProp(const TVK::String& name, int32_t index, const TVK::String& key) const
{
    TVK_TRACE();
    return getFrame(name, index)->hasProp(key, true);
}

void Animation::setFrameProp(const TVK::String& name, int32_t index, const TVK::String& key,
                             const TVK::String& value)
{
    TVK_TRACE();
    Sequence* sequence = requireSequence(name);
    // A negative index stores the value on the sequence, where every frame's lookup will find it
    // unless the frame has its own.
    if (index < 0)
        sequence->setProp(key, value);
    else
        sequence->getFrame(index)->setProp(key, value);
}

TVK::List<TVK::SmartPtr<Image>> Animation::getAllImages() const
{
    TVK_TRACE();
    TVK::List<TVK::SmartPtr<Image>> images;
    // Keyed by the image pointer: two distinct image objects with equal pixels both appear.
    TVK::Hash<TVK::SmartPtr<Image>, bool> seen(97);
    const TVK::List<TVK::String> names = getSequenceNames();
    // An aliased sequence is walked once per name, and the seen table keeps its images from being
    // listed twice.
    for (TVK::ListNode<TVK::String>* name = names.getHead(); name; name = name->next) {
        const TVK::List<TVK::SmartPtr<FrameData>>& frames = requireSequence(name->value)->getFrames();
        for (TVK::ListNode<TVK::SmartPtr<FrameData>>* n = frames.getHead(); n; n = n->next) {
            TVK::SmartPtr<Image> image = n->value->getImage();
            if (seen.hasKey(image))
                continue;
            seen.set(image, true);
            images.append(image);
        }
    }
    return images;
}
