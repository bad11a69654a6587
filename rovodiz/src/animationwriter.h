#ifndef ROVODIZ_ANIMATIONWRITER_H
#define ROVODIZ_ANIMATIONWRITER_H

#include "animation.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class MemStream;
class ResourceFileCompiler;
class Stream;
}

class Image;

// Writes an Animation back as ".anim" script text that AnimationLoader reads
// into an equal animation, and adds the text as one resource to a pack being
// built. Works in steps like the reader: begin writes the head, each step one
// sequence head or one frame; the text reaches the compiler in the step that
// completes the last sequence.
//
// Every distinct frame image is named "<script>_<sequence>_<FRAME>.bbb"
// (sequence index in decimal, frame index in upper-case hex, both where the
// image is first met) and loaded by that name in the head, its hot spot set
// there when it is not (0, 0). Storing the pictures under those names is the
// caller's part (getImageNames). Property values are written as they are, so
// one with a blank does not read back whole; an aliased sequence is written
// once under each of its names.
class AnimationSaver : public TVK::RefCountedObject {
public:
    AnimationSaver();
    ~AnimationSaver() override;

    // The animation must have a sequence (else the list's FatalErrorException
    // from its default sequence). The compiler may be null: the text is then
    // only kept (getText).
    void begin(const TVK::SmartPtr<Animation>& animation,
               const TVK::SmartPtr<TVK::ResourceFileCompiler>& compiler, const TVK::String& name);
    // Returns the number of lines written. After isDone: the list's
    // FatalErrorException.
    int32_t step();
    bool isDone() const { return m_lSequences.isEmpty(); }
    void save(const TVK::SmartPtr<Animation>& animation, const TVK::SmartPtr<TVK::ResourceFileCompiler>& compiler,
              const TVK::String& name);

    // One "prop NAME VALUE" line per own property in key order; returns the
    // number of lines.
    static int32_t writeProps(const PropHolder& holder, TVK::Stream& stream);

    // The text written so far.
    TVK::String getText() const;
    // Each frame image and the name the script loads it by.
    const TVK::Hash<Image*, TVK::String>& getImageNames() const { return m_hImageNames; }

private:
    AnimationSaver(const AnimationSaver&) = delete;
    AnimationSaver& operator=(const AnimationSaver&) = delete;

    // Names every image in the order step meets them and writes their load
    // lines; returns the number of lines.
    int32_t writeImageLoads();

    TVK::SmartPtr<Animation> m_pAnimation;
    TVK::SmartPtr<TVK::ResourceFileCompiler> m_pCompiler;
    TVK::SmartPtr<TVK::MemStream> m_pStream;
    TVK::String m_sName;
    TVK::Hash<Image*, TVK::String> m_hImageNames;
    TVK::List<TVK::String> m_lSequences;
    int32_t m_nSequence;
    int32_t m_nFrame;
};

#endif
