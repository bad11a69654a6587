#ifndef ROVODIZ_SOFTDAMAGE_H
#define ROVODIZ_SOFTDAMAGE_H

#include "softraster.h"

#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

// Which pixels of the target a frame changes, told from what the frame
// draws rather than from its pixels. The renderer reports each drawing
// command of a frame as it records it; at the frame's end its commands are
// matched, in order, with the last frame's. A pixel can only change under
// a command that is new, gone or different (texture, tile, map or paint):
// under the others the same commands draw the same texels in the same
// order. So a frame whose commands are the last frame's draws nothing, and
// any other needs drawing only in the rectangles returned.
//
// That holds while the target keeps showing the last frame: drawing into it
// outside a frame, or losing it, must be reported with invalidate. The
// textures of the last frame's commands are held, so that a new texture
// never takes the address of one that is compared with it.
class SoftDamage {
public:
    // The whole target.
    void fill(uint32_t rgb);
    void quad(const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint);
    // The target no longer shows the last frame: the next is drawn whole.
    void invalidate() { m_bWhole = true; }
    // Ends the frame on a target of width x height pixels and makes it the
    // last frame. The rectangles whose pixels may differ from the last
    // frame's, inside the target and apart from each other; none when the
    // frame draws what the last one drew; the whole target after invalidate,
    // at the first frame, or when the target's size changed.
    std::vector<SoftRect> finish(int32_t width, int32_t height);
    // Forgets both frames and lets go of their textures.
    void clear();

private:
    // A drawing command, reduced to what its pixels depend on.
    struct Command {
        uint32_t words[18];     // kind, fill colour, map, tile, paint
        const SoftTexture* texture;
        uint64_t hash;
        bool whole;             // may draw anywhere
        float x0, y0, x1, y1;   // else the target area its corners span
        bool sameAs(const Command& other) const;
    };
    void add(Command& c);
    // The target pixels the command may draw, clipped to the target.
    SoftRect bounds(const Command& c) const;

    std::vector<Command> m_frame;
    std::vector<TVK::SmartPtr<SoftTexture>> m_frameTextures;
    std::vector<Command> m_last;
    std::vector<TVK::SmartPtr<SoftTexture>> m_lastTextures;
    bool m_bWhole = true;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

#endif
