// The timeline and the bitmap renderer of our movie player.
#include "movieplayer.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Used for every colour-transformed channel, so a sum pushed past either end by the multiply or
// the add lands on 0 or 255 instead of wrapping in the byte cast.
int32_t clampByte(int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A bitmap coordinate for the sample position u: clamped to the edges, or
// wrapped for a repeating fill. Safe for any float.
int32_t bitmapIndex(float u, int32_t size, bool repeat)
{
    // fmod keeps the sign of u, so a negative remainder is shifted up by size. For size 4, u =
    // -0.5 gives -0.5, then 3.5, index 3. A NaN remainder maps to 0. A tiny negative remainder
    // plus size can round up to size itself, which the last check turns into size - 1.
    if (repeat) {
        double m = std::fmod((double)u, (double)size);
        if (!(m >= 0.0))
            m = std::isnan(m) ? 0.0 : m + size;
        const int32_t i = (int32_t)m;
        return i >= size ? size - 1 : i;
    }
    // Written as a negated comparison so NaN also lands on 0 along with negatives.
    if (!(u >= 0.0f))
        return 0;
    if (u >= (float)size)
        return size - 1;
    return (int32_t)u;
}

void transformPoint(const MovieMatrix& m, float x, float y, float* ox, float* oy)
{
    *ox = m.a * x + m.c * y + m.tx;
    *oy = m.b * x + m.d * y + m.ty;
}

} // namespace

// m_nFrame starts at -1, so buildFrame(0) sees the next frame in sequence and applies only frame
// 0's commands before its actions run.
MoviePlayer::MoviePlayer(const TVK::SmartPtr<MovieFile>& movie)
    : m_pMovie(movie), m_nFrame(-1), m_bPlaying(true), m_fTime(0.0), m_nChanges(0)
{
    TVK_TRACE();
    TVK_ASSERT(movie);
    enterFrame(0);
}

// Time accumulates across calls and is spent one frame period at a time. At 12 frames per second,
// advance(0.2) steps two frames (0.0833 each) and keeps about 0.0333 seconds for the next call.
void MoviePlayer::advance(float seconds)
{
    TVK_TRACE();
    const double rate = m_pMovie->getFrameRate();
    if (!m_bPlaying || !(rate > 0.0) || !(seconds > 0.0f))
        return;
    m_fTime += seconds;
    const double step = 1.0 / rate;
    int32_t steps = 0;
    // The allowance of a microsecond keeps sums of float frame times from
    // falling a rounding error short of the next frame.
    while (m_bPlaying && m_fTime + 1e-6 >= step) {
        // After the step cap the leftover time is dropped, so a long stall does not turn into
        // another burst of catch-up frames on the next call.
        if (steps == MAX_STEPS_PER_ADVANCE) {
            m_fTime = 0.0;
            break;
        }
        m_fTime -= step;
        ++steps;
        // Past the last frame playback wraps to frame 0; each step enters the frame, running its
        // actions, which may stop playback and end the loop.
        const int32_t next = m_nFrame + 1 < getTotalFrames() ? m_nFrame + 1 : 0;
        enterFrame(next);
    }
    // A Stop met inside the loop also discards any time still pending.
    if (!m_bPlaying || m_fTime < 0.0)
        m_fTime = 0.0;
}

void MoviePlayer::play()
{
    TVK_TRACE();
    // Time resets only when resuming, so calling play() while playing keeps the partial frame
    // already accumulated.
    if (!m_bPlaying) {
        m_bPlaying = true;
        m_fTime = 0.0;
    }
}

void MoviePlayer::stop()
{
    TVK_TRACE();
    m_bPlaying = false;
    m_fTime = 0.0;
}

void MoviePlayer::rewind()
{
    TVK_TRACE();
    gotoFrame(0);
}

// Out-of-range frames are ignored. Playback stops first, so the entered frame's own Play action
// can restart it.
void MoviePlayer::gotoFrame(int32_t frame)
{
    TVK_TRACE();
    if (frame < 0 || frame >= getTotalFrames())
        return;
    stop();
    enterFrame(frame);
}

bool MoviePlayer::gotoLabel(const TVK::String& label)
{
    TVK_TRACE();
    const int32_t frame = m_pMovie->findLabel(label);
    if (frame < 0)
        return false;
    gotoFrame(frame);
    // The target frame's actions may jump elsewhere, so this is true only when the frame finally
    // shown carries the label.
    return m_pMovie->getFrame(m_nFrame)->labels.indexOf(label) >= 0;
}

TVK::String MoviePlayer::getCurrentLabel() const
{
    TVK_TRACE();
    TVK::SmartPtr<MovieFrame> frame = m_pMovie->getFrame(m_nFrame);
    // Of several labels on a frame, the first one is reported.
    return frame->labels.isEmpty() ? TVK::String() : frame->labels.first();
}

void MoviePlayer::enterFrame(int32_t frame)
{
    TVK_TRACE();
    // Each jump builds the target frame and runs its actions in turn, so a chain of gotos is
    // followed for at most MAX_JUMPS jumps before the last frame reached is kept.
    for (int32_t jumps = 0;; ++jumps) {
        buildFrame(frame);
        const int32_t next = runActions(*m_pMovie->getFrame(frame));
        if (next < 0 || jumps >= MAX_JUMPS)
            break;
        frame = next;
    }
}

void MoviePlayer::buildFrame(int32_t frame)
{
    TVK_TRACE();
    // Stepping to the next frame only adds its commands. Any other target rebuilds the display
    // from empty by replaying every earlier filled frame, e.g. going from frame 5 to 3 replays 0,
    // 1 and 2 before 3.
    if (frame != m_nFrame + 1) {
        m_display.clear();
        const int32_t filled = std::min(frame, m_pMovie->getFilledFrameCount());
        for (int32_t i = 0; i < filled; ++i)
            apply(*m_pMovie->getFrame(i));
    }
    apply(*m_pMovie->getFrame(frame));
    m_nFrame = frame;
    // Counts every build, including ones made during goto chains.
    ++m_nChanges;
}

void MoviePlayer::apply(const MovieFrame& frame)
{
    TVK_TRACE();
    for (const TVK::ListNode<MovieCommand>* n = frame.commands.getHead(); n; n = n->next) {
        const MovieCommand& c = n->value;
        if (c.type == MovieCommand::REMOVE) {
            m_display.erase(c.depth);
            continue;
        }
        auto it = m_display.find(c.depth);
        // A move changes the object standing at the depth; a placement
        // puts a new one there.
        if (c.move && it != m_display.end()) {
            Placed& p = it->second;
            if (c.hasCharacter)
                p.characterId = c.characterId;
            if (c.hasMatrix)
                p.matrix = c.matrix;
            if (c.hasColorTransform)
                p.colorTransform = c.colorTransform;
            p.mask = p.mask || c.mask;
        } else if (c.hasCharacter) {
            Placed p;
            p.characterId = c.characterId;
            if (c.hasMatrix)
                p.matrix = c.matrix;
            if (c.hasColorTransform)
                p.colorTransform = c.colorTransform;
            p.mask = c.mask;
            m_display[c.depth] = p;
        }
    }
}

// Actions run in order. Play and Stop take effect at once, and of several valid gotos the last one
// wins. Out-of-range frames and unknown labels are ignored.
int32_t MoviePlayer::runActions(const MovieFrame& frame)
{
    TVK_TRACE();
    int32_t target = -1;
    for (const TVK::ListNode<MovieAction>* n = frame.actions.getHead(); n; n = n->next) {
        const MovieAction& a = n->value;
        switch (a.type) {
        case MovieAction::PLAY:
            if (!m_bPlaying) {
                m_bPlaying = true;
                m_fTime = 0.0;
            }
            break;
        case MovieAction::STOP:
            m_bPlaying = false;
            break;
        case MovieAction::GOTO_FRAME:
            if (a.frame >= 0 && a.frame < getTotalFrames())
                target = a.frame;
            break;
        case MovieAction::GOTO_LABEL: {
            const int32_t frameOfLabel = m_pMovie->findLabel(a.label);
            if (frameOfLabel >= 0)
                target = frameOfLabel;
            break;
        }
        default:
            break;
        }
    }
    return target;
}

// The target is cleared first: all zero when transparent, otherwise black with alpha 255.
void MoviePlayer::render(uint8_t* pixels, int32_t width, int32_t height, int32_t pitch, bool transparent) const
{
    TVK_TRACE();
    TVK_ASSERT(pixels);
    TVK_ASSERT(width > 0 && height > 0 && pitch >= width * 4);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + (size_t)pitch * y;
        if (transparent) {
            memset(row, 0, (size_t)width * 4);
        } else {
            for (int32_t x = 0; x < width; ++x) {
                row[x * 4 + 0] = 0;
                row[x * 4 + 1] = 0;
                row[x * 4 + 2] = 0;
                row[x * 4 + 3] = 255;
            }
        }
    }

    // Show all: uniform scale, centred.
    const float stageW = (float)m_pMovie->getWidth(), stageH = (float)m_pMovie->getHeight();
    // Stage twips become pixels at scale / 20. A 550 by 400 stage on 1100 by 600 takes scale 1.5,
    // fills 825 pixels across and is offset by 137.5 horizontally, less xMin shifted by the same
    // scale.
    const float scale = std::min((float)width / stageW, (float)height / stageH);
    const MovieRect& frame = m_pMovie->getFrameRect();
    MovieMatrix stageToPixels;
    stageToPixels.a = stageToPixels.d = scale / 20.0f;
    stageToPixels.tx = ((float)width - stageW * scale) / 2.0f - (float)frame.xMin * scale / 20.0f;
    stageToPixels.ty = ((float)height - stageH * scale) / 2.0f - (float)frame.yMin * scale / 20.0f;

    // Objects are drawn in the order m_display yields them, each later one over those before.
    for (const auto& entry : m_display)
        drawObject(entry.second, pixels, width, height, pitch, stageToPixels);
}

void MoviePlayer::drawObject(const Placed& object, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                             const MovieMatrix& stageToPixels) const
{
    TVK_TRACE();
    if (object.mask)
        return;
    TVK::SmartPtr<MovieShape> shape = m_pMovie->getShape(object.characterId);
    if (!shape || !shape->bitmapFill)
        return;
    TVK::SmartPtr<MovieBitmap> bitmap = m_pMovie->getBitmap(shape->bitmapId);
    if (!bitmap || bitmap->getWidth() == 0 || bitmap->getHeight() == 0)
        return;
    // toPixels maps shape twips to output pixels; its inverse takes output pixels back to shape
    // twips, and the inverted fill matrix takes shape twips to bitmap pixels. A singular map on
    // either side draws nothing.
    const MovieMatrix toPixels = stageToPixels.after(object.matrix);
    MovieMatrix fromPixels, toBitmap;
    if (!toPixels.invert(&fromPixels) || !shape->fillMatrix.invert(&toBitmap))
        return;

    const MovieRect& b = shape->bounds;
    const float cornersX[4] = {(float)b.xMin, (float)b.xMax, (float)b.xMin, (float)b.xMax};
    const float cornersY[4] = {(float)b.yMin, (float)b.yMin, (float)b.yMax, (float)b.yMax};
    // Only the pixel box around the four transformed corners is scanned, and an object wholly off
    // the target returns early.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int32_t i = 0; i < 4; ++i) {
        float px, py;
        transformPoint(toPixels, cornersX[i], cornersY[i], &px, &py);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    if (!(maxX > 0.0f) || !(maxY > 0.0f) || !(minX < (float)width) || !(minY < (float)height))
        return;
    // The box is clipped to the target so that row and column writes stay inside it.
    const int32_t x0 = (int32_t)std::max(0.0f, std::floor(minX));
    const int32_t y0 = (int32_t)std::max(0.0f, std::floor(minY));
    const int32_t x1 = (int32_t)std::min((float)width, std::ceil(maxX));
    const int32_t y1 = (int32_t)std::min((float)height, std::ceil(maxY));

    const int32_t bw = bitmap->getWidth(), bh = bitmap->getHeight();
    const uint8_t* source = bitmap->getPixels();
    const MovieColorTransform& cx = object.colorTransform;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = pixels + (size_t)pitch * y;
        for (int32_t x = x0; x < x1; ++x) {
            float sx, sy;
            // Each pixel is sampled at its centre, and only points inside the shape's bounds are
            // drawn, its max edges excluded.
            transformPoint(fromPixels, (float)x + 0.5f, (float)y + 0.5f, &sx, &sy);
            if (!(sx >= (float)b.xMin && sx < (float)b.xMax && sy >= (float)b.yMin && sy < (float)b.yMax))
                continue;
            float u, v;
            transformPoint(toBitmap, sx, sy, &u, &v);
            const uint8_t* s = source + ((size_t)bitmapIndex(v, bh, shape->repeat) * bw +
                                         bitmapIndex(u, bw, shape->repeat)) * 4;
            int32_t c[4];
            for (int32_t i = 0; i < 4; ++i)
                c[i] = clampByte(s[i] * cx.mul[i] / 256 + cx.add[i]);
            const int32_t sa = c[3];
            // Skipping zero alpha also keeps outA255 positive below, since sa of at least 1 makes
            // it at least 255.
            if (sa == 0)
                continue;
            uint8_t* d = row + (size_t)x * 4;
            // Straight alpha over straight alpha; destination bytes B G R A.
            const int32_t da = d[3];
            // outA255 is the output alpha scaled by 255. With sa 128 over da 255 it is 65025,
            // giving alpha 255. A source red of 255 over 0 then gives (8323200 + 32512) / 65025 =
            // 128.
            const int32_t outA255 = sa * 255 + da * (255 - sa);
            const int32_t src[3] = {c[2], c[1], c[0]};
            for (int32_t i = 0; i < 3; ++i)
                d[i] = (uint8_t)((src[i] * sa * 255 + d[i] * da * (255 - sa) + outA255 / 2) / outA255);
            d[3] = (uint8_t)((outA255 + 127) / 255);
        }
    }
}
