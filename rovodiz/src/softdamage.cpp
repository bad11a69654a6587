// The pixels a frame changes, from the difference between its drawing
// commands and the last frame's.
#include "softdamage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace {

// More rectangles than this, once merged, are drawn and shown as the one
// around them all: by then they are scattered over the screen (a swarm of
// particles, say) and sorting them out costs more than it saves.
const size_t MAX_RECTS = 32;
// Corners further out than this are not trusted to a pixel grid.
const double FAR = 1e7;

uint32_t floatBits(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool overlapsOrTouches(const SoftRect& a, const SoftRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

SoftRect unite(const SoftRect& a, const SoftRect& b)
{
    return SoftRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

// Merges the rectangles that overlap or touch until none do, or into one
// when too many are left. Each rectangle in turn swallows those of the
// merged ones it meets, growing as it goes, and joins them: the merged ones
// never meet each other, and there are never more than MAX_RECTS + 1.
void mergeRects(std::vector<SoftRect>& rects)
{
    std::vector<SoftRect> merged;
    merged.reserve(MAX_RECTS + 1);
    for (const SoftRect& r : rects) {
        SoftRect grown = r;
        for (size_t i = 0; i < merged.size();) {
            if (overlapsOrTouches(grown, merged[i])) {
                grown = unite(grown, merged[i]);
                merged[i] = merged.back();
                merged.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        merged.push_back(grown);
        if (merged.size() > MAX_RECTS) {
            // The merged ones lie within the rectangles given: those alone
            // bound them all.
            SoftRect all = rects[0];
            for (const SoftRect& m : rects)
                all = unite(all, m);
            rects.assign(1, all);
            return;
        }
    }
    rects.swap(merged);
}

} // namespace

bool SoftDamage::Command::sameAs(const Command& other) const
{
    return hash == other.hash && texture == other.texture && memcmp(words, other.words, sizeof words) == 0;
}

void SoftDamage::add(Command& c)
{
    uint64_t h = 14695981039346656037ull ^ (uint64_t)(uintptr_t)c.texture;
    for (uint32_t w : c.words)
        h = (h ^ w) * 1099511628211ull;
    c.hash = h;
    m_frame.push_back(c);
}

void SoftDamage::fill(uint32_t rgb)
{
    Command c{};
    c.words[0] = 1;
    c.words[1] = rgb & 0xffffffu;
    c.whole = true;
    add(c);
}

void SoftDamage::quad(const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint)
{
    Command c{};
    c.words[0] = 2;
    const float floats[14] = {toTarget.a, toTarget.b, toTarget.c, toTarget.d, toTarget.e,
                              toTarget.f, quad.x0,    quad.y0,    quad.x1,    quad.y1,
                              quad.u0,    quad.v0,    quad.u1,    quad.v1};
    for (int32_t k = 0; k < 14; ++k)
        c.words[1 + k] = floatBits(floats[k]);
    c.words[15] = ((uint32_t)paint.red << 24) | ((uint32_t)paint.green << 16) | ((uint32_t)paint.blue << 8) |
                  paint.alpha;
    c.words[16] = (uint32_t)paint.blendMode;
    c.texture = quad.texture;
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    bool finite = true;
    for (int32_t k = 0; k < 4; ++k) {
        const double x = (k & 1) ? quad.x1 : quad.x0;
        const double y = (k & 2) ? quad.y1 : quad.y0;
        const double mapped[2] = {(double)toTarget.a * x + (double)toTarget.b * y + toTarget.c,
                                  (double)toTarget.d * x + (double)toTarget.e * y + toTarget.f};
        for (int32_t i = 0; i < 2; ++i) {
            finite = finite && std::isfinite(mapped[i]) && std::fabs(mapped[i]) < FAR;
            lo[i] = std::min(lo[i], mapped[i]);
            hi[i] = std::max(hi[i], mapped[i]);
        }
    }
    c.whole = !finite;
    if (finite) {
        c.x0 = (float)lo[0];
        c.y0 = (float)lo[1];
        c.x1 = (float)hi[0];
        c.y1 = (float)hi[1];
    }
    add(c);
    m_frameTextures.push_back(TVK::SmartPtr<SoftTexture>(const_cast<SoftTexture*>(quad.texture)));
}

SoftRect SoftDamage::bounds(const Command& c) const
{
    if (c.whole)
        return SoftRect{0, 0, m_nWidth, m_nHeight};
    // A pixel is drawn when its centre lies inside the mapped quad; two
    // pixels to spare on each side cover the float map's rounding.
    const int32_t left = std::max(0, (int32_t)std::floor(c.x0) - 2);
    const int32_t top = std::max(0, (int32_t)std::floor(c.y0) - 2);
    const int32_t right = std::min(m_nWidth, (int32_t)std::ceil(c.x1) + 2);
    const int32_t bottom = std::min(m_nHeight, (int32_t)std::ceil(c.y1) + 2);
    return SoftRect{left, top, std::max(left, right), std::max(top, bottom)};
}

std::vector<SoftRect> SoftDamage::finish(int32_t width, int32_t height)
{
    std::vector<SoftRect> rects;
    const bool whole = m_bWhole || width != m_nWidth || height != m_nHeight;
    m_nWidth = width;
    m_nHeight = height;
    bool same = !whole && m_frame.size() == m_last.size();
    for (size_t i = 0; same && i < m_frame.size(); ++i)
        same = m_frame[i].sameAs(m_last[i]);
    if (whole) {
        if (width > 0 && height > 0)
            rects.push_back(SoftRect{0, 0, width, height});
    } else if (!same) {
        // The commands the two frames begin and end with alike are matched
        // in place. Each command between is matched with the first equal
        // command of the last frame after the one matched before it. The
        // matched commands keep their order, so under them alone every
        // pixel is drawn as before.
        size_t head = 0;
        while (head < m_frame.size() && head < m_last.size() && m_frame[head].sameAs(m_last[head]))
            ++head;
        size_t tail = 0;
        while (tail < m_frame.size() - head && tail < m_last.size() - head &&
               m_frame[m_frame.size() - 1 - tail].sameAs(m_last[m_last.size() - 1 - tail]))
            ++tail;
        const size_t lastEnd = m_last.size() - tail, frameEnd = m_frame.size() - tail;
        struct Candidates {
            std::vector<int32_t> indices;   // ascending
            size_t next = 0;
        };
        std::unordered_map<uint64_t, Candidates> byHash;
        byHash.reserve(lastEnd - head);
        for (size_t i = head; i < lastEnd; ++i)
            byHash[m_last[i].hash].indices.push_back((int32_t)i);
        std::vector<bool> kept(lastEnd, false);
        int32_t lastMatched = (int32_t)head - 1;
        const auto note = [&](const SoftRect& r) {
            if (r.left < r.right && r.top < r.bottom)
                rects.push_back(r);
        };
        for (size_t j = head; j < frameEnd; ++j) {
            const Command& c = m_frame[j];
            bool matched = false;
            auto found = byHash.find(c.hash);
            if (found != byHash.end()) {
                Candidates& k = found->second;
                while (k.next < k.indices.size() && k.indices[k.next] <= lastMatched)
                    ++k.next;
                for (size_t n = k.next; n < k.indices.size() && !matched; ++n) {
                    const int32_t i = k.indices[n];
                    if (m_last[i].sameAs(c)) {
                        kept[i] = true;
                        lastMatched = i;
                        matched = true;
                    }
                }
            }
            if (!matched)
                note(bounds(c));
        }
        for (size_t i = head; i < lastEnd; ++i) {
            if (!kept[i])
                note(bounds(m_last[i]));
        }
        mergeRects(rects);
    }
    m_bWhole = false;
    m_last.swap(m_frame);
    m_lastTextures.swap(m_frameTextures);
    m_frame.clear();
    m_frameTextures.clear();
    return rects;
}

void SoftDamage::clear()
{
    m_frame.clear();
    m_frameTextures.clear();
    m_last.clear();
    m_lastTextures.clear();
    m_bWhole = true;
}
