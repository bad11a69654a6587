// The ".anim" script writer. What it writes, in the reader's language:
//
//   fps F                      the animation's rate, "%5.2lf"
//   default NAME
//   prop KEY VALUE ...         the animation's own properties
//   load IMAGE [inspos X Y IMAGE] ...   every frame image once
//   seq NAME [loop] [fps F]    per sequence, then its own props
//   add IMAGE [repeat N]       per frame, then the frame's own props
#include "animationwriter.h"

#include "image.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/resourcefile.h"
#include "tvk2/stream.h"

// m_nFrame starts at -1, which tells step that the next sequence still needs its "seq" head line.
AnimationSaver::AnimationSaver() : m_hImageNames(97), m_nSequence(0), m_nFrame(-1)
{
    TVK_TRACE();
}

AnimationSaver::~AnimationSaver()
{
    TVK_TRACE();
}

void AnimationSaver::begin(const TVK::SmartPtr<Animation>& animation,
                           const TVK::SmartPtr<TVK::ResourceFileCompiler>& compiler, const TVK::String& name)
{
    TVK_TRACE();
    TVK_ASSERT(animation);
    m_sName = name;
    // A new stream on every begin, so a saver used again starts from empty text instead of
    // appending to the last script.
    m_pStream = new TVK::MemStream();
    m_pAnimation = animation;
    m_pCompiler = compiler;
    m_pStream->writeText(TVK::String::format("fps %5.2lf\n", static_cast<double>(animation->getFps())));
    m_pStream->writeText(TVK::String::format("default %s\n", animation->getDefaultSequence().c_str()));
    writeProps(*animation, *m_pStream);
    // Cleared before writeImageLoads so that names kept from an earlier begin cannot stop load
    // lines from being written for this animation's images.
    m_hImageNames.clear();
    // This list is both step's work queue and the done test: isDone is true once it is empty.
    // writeImageLoads walks it in the same order that step will use.
    m_lSequences = animation->getSequenceNames();
    m_nFrame = -1;
    m_nSequence = 0;
    writeImageLoads();
}

// Without load lines the add lines would name images the reader never saw.
int32_t AnimationSaver::writeImageLoads()
{
    TVK_TRACE();
    int32_t lines = 0;
    int32_t sequence = 0;
    for (TVK::ListNode<TVK::String>* s = m_lSequences.getHead(); s; s = s->next, ++sequence) {
        const TVK::List<TVK::SmartPtr<FrameData>>& frames = m_pAnimation->getSequence(s->value)->getFrames();
        int32_t frame = 0;
        for (TVK::ListNode<TVK::SmartPtr<FrameData>>* f = frames.getHead(); f; f = f->next, ++frame) {
            Image* image = f->value->getImage().get();
            // The key is the image pointer, so an image shared by several frames or sequences gets
            // one name and one load line. A null image is also keyed once, but it never gets an
            // inspos line.
            if (m_hImageNames.hasKey(image))
                continue;
            // The indices are where the image is first met. For example, an image first seen at
            // frame 10 of sequence 2 in script "hero" is named "hero_2_A.bbb".
            const TVK::String imageName = TVK::String::format("%s_%d_%X.bbb", m_sName.c_str(), sequence, frame);
            m_hImageNames.set(image, imageName);
            m_pStream->writeText(TVK::String::format("load %s\n", imageName.c_str()));
            ++lines;
            if (image && (image->getHotspotX() != 0 || image->getHotspotY() != 0)) {
                m_pStream->writeText(TVK::String::format("inspos %d %d %s\n", image->getHotspotX(),
                                                         image->getHotspotY(), imageName.c_str()));
                ++lines;
            }
        }
    }
    return lines;
}

int32_t AnimationSaver::step()
{
    TVK_TRACE();
    // Each call works on the head of the queue; a sequence leaves the queue only in the else
    // branch below.
    const TVK::String name = m_lSequences.first();
    TVK::SmartPtr<Sequence> sequence = m_pAnimation->getSequence(name);
    int32_t lines = 0;
    // The head is written in the same call as the sequence's first add line when the sequence has
    // frames. A sequence of N ≥ 1 frames therefore takes N+1 calls: head plus frame 0, then frames
    // 1 to N−1, then the call that finishes it. An empty sequence takes one call.
    if (m_nFrame == -1) {
        TVK::String head = TVK::String::format("seq %s", name.c_str());
        if (sequence->isLooped())
            head += " loop";
        if (sequence->getFps() != m_pAnimation->getFps())
            head += TVK::String::format(" fps %5.2lf", static_cast<double>(sequence->getFps()));
        head += "\n";
        m_pStream->writeText(head);
        // The +1 counts the seq line itself.
        lines += writeProps(*sequence, *m_pStream) + 1;
        m_nFrame = 0;
    }
    if (m_nFrame < sequence->getFrameCount()) {
        TVK::SmartPtr<FrameData> frame = sequence->getFrame(m_nFrame);
        // writeImageLoads has already named every frame's image under this same pointer key.
        TVK::String line = "add " + m_hImageNames.get(frame->getImage().get());
        if (frame->getRepeat() != 1)
            line += TVK::String::format(" repeat %d", frame->getRepeat());
        line += "\n";
        m_pStream->writeText(line);
        lines += writeProps(*frame, *m_pStream) + 1;
        ++m_nFrame;
    } else {
        m_nFrame = -1;
        m_lSequences.takeFirst();
        ++m_nSequence;
        // The text goes to the compiler once, in the call that empties the queue. With a null
        // compiler it is only kept for getText.
        if (m_lSequences.isEmpty() && m_pCompiler) {
            TVK::SmartPtr<TVK::Stream> text(m_pStream->toMemStream());
            m_pCompiler->addResource(text.get(), m_sName);
        }
    }
    return lines;
}

void AnimationSaver::save(const TVK::SmartPtr<Animation>& animation,
                          const TVK::SmartPtr<TVK::ResourceFileCompiler>& compiler, const TVK::String& name)
{
    TVK_TRACE();
    begin(animation, compiler, name);
    while (!isDone())
        step();
}

int32_t AnimationSaver::writeProps(const PropHolder& holder, TVK::Stream& stream)
{
    TVK_TRACE();
    const TVK::List<TVK::String> names = holder.getPropNames();
    for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next)
        stream.writeText(TVK::String::format("prop %s %s\n", n->value.c_str(), holder.getProp(n->value).c_str()));
    return names.size();
}

TVK::String AnimationSaver::getText() const
{
    TVK_TRACE();
    // Before any begin there is no stream, and the result is the empty string.
    if (!m_pStream || !m_pStream->getData())
        return TVK::String();
    return TVK::String(reinterpret_cast<const char*>(m_pStream->getData()), m_pStream->getSize());
}
