#ifndef ROVODIZ_SOFTBATCH_H
#define ROVODIZ_SOFTBATCH_H

#include "softraster.h"

#include "tvk2/refcount.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A frame's drawing, recorded, then drawn in horizontal bands on worker
// threads, over the whole target or only over some areas of it. Each band
// runs every command in order on its own rows (and columns) only, and a
// pixel is drawn there as in a whole pass, so the bands, drawn in any order
// on any thread, give exactly the picture of one pass.
//
// A scaled or turned quad drawn with the same texture, tile and map in two
// frames running is resampled once into a texture of its samples, which
// later frames copy or blend one to one: a picture that stays put at a
// fixed scale costs its bilinear sampling once, with the same pixels.
class SoftBatch {
public:
    // The whole target, 0x00RRGGBB.
    void fill(uint32_t rgb);
    // Keeps the quad's texture alive until the batch is drawn or cleared.
    void quad(const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint);
    bool isEmpty() const { return m_commands.empty(); }
    // Draws what was recorded into target on up to threads threads (the
    // caller's included), then forgets it. One call per frame: the samples
    // of a quad not drawn in a frame are dropped at its end.
    void drawInto(const SoftTarget& target, int32_t threads);
    // The same, drawing only inside the areas, which must not overlap.
    void drawInto(const SoftTarget& target, int32_t threads, const std::vector<SoftRect>& areas);
    void clear() { m_commands.clear(); }
    // On by default; off drops what is kept.
    void setResampleCache(bool on);
    void clearCache();
    // The quads whose samples are kept, and their bytes.
    int32_t getCachedCount() const { return (int32_t)m_cache.size(); }
    int64_t getCachedBytes() const { return m_nCachedBytes; }

private:
    struct Command {
        bool fill;
        uint32_t rgb;
        Affine2D toTarget;
        SoftQuad quad;
        SoftPaint paint;
        TVK::SmartPtr<SoftTexture> texture;
        // Target pixels the command may draw, top <= y < bottom and left <=
        // x < right, a pixel or two wide of the truth: a band outside them
        // skips the command unseen.
        int32_t top, bottom, left, right;
    };
    void drawBand(const SoftTarget& band) const;

    // What a resampled quad's samples depend on, bit for bit.
    struct CacheKey {
        const SoftTexture* texture;
        uint32_t words[16];     // the quad's and the map's floats, the target's size
        bool operator==(const CacheKey& o) const;
    };
    struct CacheKeyHash {
        size_t operator()(const CacheKey& k) const;
    };
    struct Cached {
        TVK::SmartPtr<SoftTexture> source;      // keeps the key's texture alive
        TVK::SmartPtr<SoftTexture> samples;     // null until the second frame
        int32_t left, top, width, height;       // the target pixels it covers
        uint64_t lastFrame;
    };
    // Swaps the command's quad for its kept samples, making them on the
    // quad's second frame running.
    void useCache(Command& c, const SoftTarget& target);
    void resample(Cached& entry, const Command& c, const SoftTarget& target);

    std::vector<Command> m_commands;
    bool m_bCache = true;
    uint64_t m_nFrame = 0;
    int64_t m_nCachedBytes = 0;
    std::unordered_map<CacheKey, Cached, CacheKeyHash> m_cache;
};

// The threads to draw a frame with when drawing it on one thread takes
// oneThreadMicros: one for a frame of a few milliseconds, where waking
// workers saves nothing worth their cost, then one more for each further
// slice of that length, at most cap.
int32_t softThreadsFor(int64_t oneThreadMicros, int32_t cap);

// The threads a renderer draws with unless told otherwise: the machine's
// cores, at most 8.
int32_t softDefaultThreads();

#endif
