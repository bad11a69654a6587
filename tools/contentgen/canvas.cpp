/*
 * Supplies raster helpers for generated content: a seeded pseudo-random generator, colour
 * arithmetic on Rgba, and a Canvas that owns a cairo ARGB32 image surface and its drawing context.
 * Pixel access converts between cairo's premultiplied native 32-bit words and straight RGBA bytes.
 * The PNG and JPEG encoders both read a canvas through rgba(). The surface is flushed before each
 * direct read and marked dirty after the direct write, so cairo and the raw buffer agree.
 * decodeJpegRgb routes libjpeg errors through setjmp/longjmp so a bad stream becomes a
 * std::runtime_error.
 */
#include "canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

// A zero seed is replaced by a fixed nonzero constant, because a zero xorshift state stays zero
// forever and next() would return only zeros.
Rng::Rng(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull)
{
}

// Hashes the text byte by byte in the FNV-1a manner (xor, then multiply), so a given string always
// yields the same seed.
uint64_t Rng::seedOf(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Three xorshift steps update the 64-bit state; the returned value is the high 32 bits of the
// state times a constant, while the state itself keeps the unmultiplied value.
uint32_t Rng::next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return static_cast<uint32_t>((m_state * 2685821657736338717ull) >> 32);
}

double Rng::uniform()
{
    // Dividing by 2^32 gives a value in [0, 1): the largest next(), 4294967295, maps just below
    // 1.0.
    return next() / 4294967296.0;
}

double Rng::range(double low, double high)
{
    // The result lies in [low, high), because uniform() never reaches 1.
    return low + (high - low) * uniform();
}

int Rng::between(int low, int high)
{
    // Both ends are inclusive when low <= high: between(1, 6) is 1 + trunc(u * 6), and u in [0, 1)
    // gives 1 through 6 in equally wide slices.
    return low + static_cast<int>(uniform() * (high - low + 1));
}

// Splits 0xRRGGBB into channels scaled to 0..1; for example, 0xff8000 gives r = 1.0, g = 128/255 ≈
// 0.502 and b = 0, with alpha stored as given.
Rgba rgb(int hex, double alpha)
{
    Rgba c;
    c.r = ((hex >> 16) & 0xff) / 255.0;
    c.g = ((hex >> 8) & 0xff) / 255.0;
    c.b = (hex & 0xff) / 255.0;
    c.a = alpha;
    return c;
}

// t = 0 returns a and t = 1 returns b; t is not clamped, so values outside 0..1 extrapolate, alpha
// included.
Rgba mixColour(const Rgba& a, const Rgba& b, double t)
{
    Rgba c;
    c.r = a.r + (b.r - a.r) * t;
    c.g = a.g + (b.g - a.g) * t;
    c.b = a.b + (b.b - a.b) * t;
    c.a = a.a + (b.a - a.a) * t;
    return c;
}

// A factor up to 1 scales the channels toward black; above 1 it blends toward white by t = factor
// - 1, capped at 1. Factor 1.5 on r = 0.4 gives 0.4 + 0.6 * 0.5 = 0.7; factor 3 gives white. Alpha
// is unchanged.
Rgba shade(const Rgba& c, double factor)
{
    Rgba out = c;
    if (factor <= 1.0) {
        out.r *= factor;
        out.g *= factor;
        out.b *= factor;
    } else {
        const double t = std::min(1.0, factor - 1.0);
        out.r += (1.0 - out.r) * t;
        out.g += (1.0 - out.g) * t;
        out.b += (1.0 - out.b) * t;
    }
    return out;
}

Canvas::Canvas(int width, int height) : m_width(width), m_height(height)
{
    // Throws before any cairo object exists, so a failed construction leaves nothing to destroy.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw std::runtime_error("canvas size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is out of range");
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
}

Canvas::~Canvas()
{
    // A moved-from canvas holds null pointers, hence the checks.
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Canvas::Canvas(Canvas&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_surface(other.m_surface), m_cr(other.m_cr)
{
    // Nulling the source keeps its destructor from freeing the surface and context now owned here.
    other.m_surface = nullptr;
    other.m_cr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept
{
    if (this != &other) {
        // Swapping hands this canvas's old surface to other, whose destructor then frees it.
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
        std::swap(m_surface, other.m_surface);
        std::swap(m_cr, other.m_cr);
    }
    return *this;
}

// Paints other with its top-left corner at (x, y), scaled uniformly and faded by alpha.
// save/restore keeps the translate, scale and source from leaking into later drawing on m_cr.
void Canvas::draw(const Canvas& other, double x, double y, double scale, double alpha) const
{
    cairo_save(m_cr);
    cairo_translate(m_cr, x, y);
    cairo_scale(m_cr, scale, scale);
    cairo_set_source_surface(m_cr, other.m_surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
}

// Cairo keeps each pixel as a native 32-bit word with alpha in the top byte and colour
// premultiplied. Reading whole words keeps channel order right on any endianness, and rows are
// addressed by stride, which may exceed width * 4.
std::vector<uint8_t> Canvas::rgba() const
{
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint8_t> out(static_cast<size_t>(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* o = &out[static_cast<size_t>(y) * m_width * 4];
        for (int x = 0; x < m_width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Unpremultiplies with rounding: stored r = 64 at a = 128 gives (16320 + 64) / 128 =
            // 128. Alpha 0 keeps the stored values, and alpha 255 needs no change.
            if (a && a < 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            o[4 * x] = static_cast<uint8_t>(r);
            o[4 * x + 1] = static_cast<uint8_t>(g);
            o[4 * x + 2] = static_cast<uint8_t>(b);
            o[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// pixels must hold width * height * 4 straight RGBA bytes in row order. Each channel is
// premultiplied with rounding: r = 200 at a = 128 gives (25600 + 127) / 255 = 100.
void Canvas::setRgba(const std::vector<uint8_t>& pixels)
{
    cairo_surface_flush(m_surface);
    uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const uint8_t* in = &pixels[static_cast<size_t>(y) * m_width * 4];
        for (int x = 0; x < m_width; ++x) {
            const uint32_t a = in[4 * x + 3];
            const uint32_t r = (in[4 * x] * a + 127) / 255;
            const uint32_t g = (in[4 * x + 1] * a + 127) / 255;
            const uint32_t b = (in[4 * x + 2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo the buffer was changed behind its back, so no stale cached copy is used.
    cairo_surface_mark_dirty(m_surface);
}

// Stops at the first pixel whose alpha is not 255; the PNG encoder uses the answer to drop the
// alpha channel.
bool Canvas::isOpaque() const
{
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < m_width; ++x)
            if ((row[x] >> 24) != 255)
                return false;
    }
    return true;
}

// x0/y0 start at the size and x1/y1 at -1, so any pixel whose alpha exceeds the threshold tightens
// them. With no such pixel, x1 stays -1, the outputs are untouched and false is returned. Hits at
// (3,5) and (7,2) give bx=3, by=2, bw=5, bh=4.
bool Canvas::opaqueBounds(int threshold, int* bx, int* by, int* bw, int* bh) const
{
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < m_width; ++x) {
            if (static_cast<int>(row[x] >> 24) > threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return false;
    *bx = x0;
    *by = y0;
    *bw = x1 - x0 + 1;
    *bh = y1 - y0 + 1;
    return true;
}

// The source offset (-x, -y) moves the region's corner to the origin. SOURCE copies pixels,
// transparency included, instead of blending them; OVER is restored so later drawing on the result
// blends normally. Area outside this canvas comes out transparent.
Canvas Canvas::crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    cairo_set_source_surface(out.cr(), m_surface, -x, -y);
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr());
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_OVER);
    return out;
}

namespace {

// libpng's write callback appends each encoded chunk to the vector registered by png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushPng(png_structp)
{
}

}  // namespace

std::vector<uint8_t> encodePngBytes(const Canvas& canvas)
{
    const std::vector<uint8_t> pixels = canvas.rgba();
    // Opaque canvases are written as 3-channel RGB, without alpha bytes.
    const bool opaque = canvas.isOpaque();
    const int w = canvas.width();
    const int h = canvas.height();
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point; the structs are freed and an exception
    // is thrown.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to encode a picture");
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized for four channels, which serves both cases; RGB rows use only the first 3 * w bytes.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = &pixels[static_cast<size_t>(y) * w * 4];
        if (opaque) {
            for (int x = 0; x < w; ++x)
                memcpy(&row[3 * x], &in[4 * x], 3);
        } else {
            memcpy(row.data(), in, static_cast<size_t>(w) * 4);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// rgbRows must hold h tightly packed rows of w * 3 bytes. jpeg_set_defaults must follow
// in_color_space, and quality must follow defaults, which reset it. fullChroma sets every
// component to 1x1 sampling, so chroma keeps full resolution.
std::vector<uint8_t> encodeJpegRgb(const uint8_t* rgbRows, int w, int h, int quality, bool fullChroma)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (fullChroma)
        for (int c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // Builds Huffman tables fitted to this image, at the cost of an extra pass.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgbRows + static_cast<size_t>(cinfo.next_scanline) * w * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer from jpeg_mem_dest is copied out, then freed once compression is destroyed.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

std::vector<uint8_t> encodeJpegBytes(const Canvas& canvas, int quality, bool fullChroma)
{
    const std::vector<uint8_t> pixels = canvas.rgba();
    const int w = canvas.width();
    const int h = canvas.height();
    std::vector<uint8_t> rgbRows(static_cast<size_t>(w) * h * 3);
    // Keeps the first three bytes of each straight RGBA pixel, so fully transparent pixels come
    // out black.
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
        memcpy(&rgbRows[3 * i], &pixels[4 * i], 3);
    return encodeJpegRgb(rgbRows.data(), w, h, quality, fullChroma);
}

namespace {

// manager comes first, so the err pointer libjpeg holds can be cast back to the whole struct in
// jumpOnJpegError.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void jumpOnJpegError(j_common_ptr info)
{
    // Never returns: it jumps back to the setjmp in decodeJpegInto.
    longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Decodes into out; false when libjpeg gives up. No local written after
// setjmp is read after the jump back.
bool decodeJpegInto(jpeg_decompress_struct& dinfo, JpegFailure& failure, const std::vector<uint8_t>& jpeg,
                    std::vector<uint8_t>& out, int* width, int* height)
{
    if (setjmp(failure.jump))
        return false;
    jpeg_mem_src(&dinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&dinfo, TRUE);
    // RGB output makes grayscale input come out as three channels, matching out's 3-byte pixels;
    // it must be set between reading the header and starting decompression.
    dinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&dinfo);
    *width = static_cast<int>(dinfo.output_width);
    *height = static_cast<int>(dinfo.output_height);
    // Output dimensions are known only after jpeg_start_decompress.
    out.resize(static_cast<size_t>(*width) * *height * 3);
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW row = &out[static_cast<size_t>(dinfo.output_scanline) * *width * 3];
        jpeg_read_scanlines(&dinfo, &row, 1);
    }
    jpeg_finish_decompress(&dinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> decodeJpegRgb(const std::vector<uint8_t>& jpeg, int* width, int* height)
{
    jpeg_decompress_struct dinfo;
    JpegFailure failure;
    dinfo.err = jpeg_std_error(&failure.manager);
    // error_exit is replaced after jpeg_std_error installs the defaults. Destroy then runs on both
    // paths, so the decoder's memory is freed before any throw.
    failure.manager.error_exit = jumpOnJpegError;
    jpeg_create_decompress(&dinfo);
    std::vector<uint8_t> out;
    const bool decoded = decodeJpegInto(dinfo, failure, jpeg, out, width, height);
    jpeg_destroy_decompress(&dinfo);
    if (!decoded)
        throw std::runtime_error("a written JPEG does not decode");
    return out;
}
