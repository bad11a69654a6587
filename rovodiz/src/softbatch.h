#ifndef ROVODIZ_SOFTBATCH_H
#define ROVODIZ_SOFTBATCH_H

#include "softraster.h"

#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

// A frame's drawing, recorded, then drawn in horizontal bands on worker
// threads. Each band runs every command in order on its own rows only, and
// a pixel's value depends on its own row alone, so the bands, drawn in any
// order on any thread, give exactly the picture of one pass.
class SoftBatch {
public:
    // The whole target, 0x00RRGGBB.
    void fill(uint32_t rgb);
    // Keeps the quad's texture alive until the batch is drawn or cleared.
    void quad(const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint);
    bool isEmpty() const { return m_commands.empty(); }
    // Draws what was recorded into target on up to threads threads (the
    // caller's included), then forgets it.
    void drawInto(const SoftTarget& target, int32_t threads);
    void clear() { m_commands.clear(); }

private:
    struct Command {
        bool fill;
        uint32_t rgb;
        Affine2D toTarget;
        SoftQuad quad;
        SoftPaint paint;
        TVK::SmartPtr<SoftTexture> texture;
        // Target rows the command may draw, top <= y < bottom, a row or two
        // wide of the truth: a band outside them skips the command unseen.
        int32_t top, bottom;
    };
    void drawBand(const SoftTarget& band) const;

    std::vector<Command> m_commands;
};

// The threads a renderer draws with unless told otherwise: the machine's
// cores, at most 8.
int32_t softDefaultThreads();

#endif
