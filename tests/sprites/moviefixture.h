// Movies made in memory for the movie parser, player and sprite tests.
#ifndef SPRITES_MOVIEFIXTURE_H
#define SPRITES_MOVIEFIXTURE_H

#include "movieformat.h"
#include "moviewriter.h"

#include "tvk2/memstream.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> movieBytes(const MovieWriter& writer, bool compressed)
{
    TVK::MemStream out;
    writer.save(&out, compressed);
    return std::vector<uint8_t>(out.getData(), out.getData() + out.getSize());
}

inline TVK::SmartPtr<MovieFile> parseMovie(const std::vector<uint8_t>& bytes, const char* name = "test.swf")
{
    return MovieFile::parse(bytes.data(), (int32_t)bytes.size(), name);
}

// w x h straight R G B A pixels of one colour.
inline std::vector<uint8_t> solidRGBA(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

// The grey of storyboard frame i.
inline uint8_t storyboardGrey(int32_t frame)
{
    return (uint8_t)(40 + 20 * frame);
}

// A w x h movie at the rate whose frame i shows a full-stage picture of
// storyboardGrey(i); labels[i], when not empty, names frame i. With stop the
// last frame stops the movie, else it loops.
inline MovieWriter storyboardWriter(int32_t w, int32_t h, float rate, const std::vector<std::string>& labels,
                                    bool stop)
{
    MovieWriter writer(w, h, rate);
    for (size_t i = 0; i < labels.size(); ++i) {
        const uint8_t grey = storyboardGrey((int32_t)i);
        const std::vector<uint8_t> pixels = solidRGBA(w, h, grey, grey, grey);
        const int32_t shape = writer.addBitmapShape(writer.addBitmap(w, h, pixels.data()), w, h);
        if (i > 0)
            writer.remove(1);
        writer.place(1, shape);
        if (!labels[i].empty())
            writer.label(labels[i].c_str());
        if (stop && i + 1 == labels.size())
            writer.stopAction();
        writer.showFrame();
    }
    return writer;
}

#endif
