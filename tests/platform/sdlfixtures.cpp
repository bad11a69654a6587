/*
 * Builds the inputs and the application for the platform tests. The encoders turn pixel or sample
 * buffers into PNG, JPEG, TGA, WAV and Ogg Vorbis bytes in memory, and helpers make solid pixel
 * buffers and sine tones and read files. SDLTestApp registers its memory resource provider in the
 * constructor. preparePlatform must run before initialize: it installs an SDLTestPlatform with a
 * RecordingVideoDriver and, when asked, an SDLAudioDriver, and start runs the two in that order.
 * ScopedEnv keeps a variable's old value and either restores it or unsets it when it goes out of
 * scope.
 */
#include "sdlfixtures.h"

#include "image.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "sdl_audio.h"

#include "tvk2/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

std::string encodePNG(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    png_image image;
    // The simplified libpng API needs the struct zeroed, with its opaque pointer null, before it
    // is used.
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    // Any channel count other than 1 or 3 is written as RGBA, so 2 is taken as 4.
    image.format = channels == 1 ? PNG_FORMAT_GRAY : (channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA);
    png_alloc_size_t size = 0;
    // With a null buffer, this first call only reports the needed size in size. A row stride of 0
    // means rows are packed at width times channels bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("encodePNG: size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("encodePNG: write");
    // The second call stores the bytes actually written in size, which may be fewer than the
    // estimate.
    out.resize(size);
    return out;
}

std::string encodeJPEG(int width, int height, const std::vector<uint8_t>& rgb)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // A sampling factor of 1 for every component turns off chroma subsampling, so flat blocks keep
    // their colour.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row r starts at byte r * width * 3, so row 2 of a 10-pixel-wide image starts at byte 60.
        // The const_cast is needed because libjpeg takes a non-const row.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[info.next_scanline * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed. The buffer made by
    // jpeg_mem_dest must then be released with free.
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

std::string encodeTGA(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    // Bytes 12 to 15 of the 18-byte header hold width and height little-endian: a width of 300 is
    // written as 0x2c then 0x01.
    std::string out(18, '\0');
    out[2] = 2;     // uncompressed true colour
    out[12] = (char)(width & 0xff);
    out[13] = (char)(width >> 8);
    out[14] = (char)(height & 0xff);
    out[15] = (char)(height >> 8);
    out[16] = (char)(channels * 8);
    // Bit 0x20 puts the origin at the top left. The low bits give the alpha depth: 8 for four
    // channels, 0 for three.
    out[17] = (char)(0x20 | (channels == 4 ? 8 : 0));   // top-left origin, alpha bits
    for (int i = 0; i < width * height; ++i) {
        const uint8_t* p = &pixels[i * channels];
        // TGA stores each pixel as blue, green, red.
        out += (char)p[2];
        out += (char)p[1];
        out += (char)p[0];
        if (channels == 4)
            out += (char)p[3];
    }
    return out;
}

namespace {

// Little-endian: 0x12345678 appends the bytes 78 56 34 12.
void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += (char)((v >> (8 * i)) & 0xff);
}

void put16(std::string& out, uint16_t v)
{
    out += (char)(v & 0xff);
    out += (char)(v >> 8);
}

} // namespace

std::string encodeWAV(int rate, int channels, const std::vector<int16_t>& samples)
{
    // Each sample takes 2 bytes.
    const uint32_t dataBytes = (uint32_t)(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size is 36 + dataBytes: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the data
    // chunk header.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, (uint16_t)channels);
    put32(out, (uint32_t)rate);
    // The byte rate is rate * channels * 2: 22050 Hz mono gives 44100.
    put32(out, (uint32_t)(rate * channels * 2));
    put16(out, (uint16_t)(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, (uint16_t)s);
    return out;
}

std::vector<int16_t> sineTone(int rate, float seconds, float hertz)
{
    // The sample count truncates rate * seconds. An amplitude of 8000 stays far inside the int16
    // range.
    std::vector<int16_t> samples((size_t)(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (int16_t)(8000.0 * std::sin(2.0 * M_PI * hertz * (double)i / rate));
    return samples;
}

std::string encodeOGG(int rate, float seconds, float hertz)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0)
        throw std::runtime_error("encodeOGG: init");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The three header packets are flushed onto their own pages before any audio.
    while (ogg_stream_flush(&stream, &page)) {
        out.append((const char*)page.header, page.header_len);
        out.append((const char*)page.body, page.body_len);
    }

    // Pulls every ready block through analysis and bitrate management, and appends each page that
    // fills.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    out.append((const char*)page.header, page.header_len);
                    out.append((const char*)page.body, page.body_len);
                }
            }
        }
    };
    const std::vector<int16_t> tone = sineTone(rate, seconds, hertz);
    const size_t chunk = 1024;
    for (size_t pos = 0; pos < tone.size(); pos += chunk) {
        const int n = (int)std::min(chunk, tone.size() - pos);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            buffer[0][i] = tone[pos + i] / 32768.0f;
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    // After this, the last blocks come out, and the final flush writes the last partial page.
    vorbis_analysis_wrote(&dsp, 0);     // the end of the stream
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        out.append((const char*)page.header, page.header_len);
        out.append((const char*)page.body, page.body_len);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Repeats the pixel width * height times: solid(2, 1, {0, 0, 255}) gives 6 bytes. A zero size
// gives an empty buffer.
std::vector<uint8_t> solid(int width, int height, std::vector<uint8_t> pixel)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("readFile: cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string dejaVuSans()
{
    return readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// ---- SDLTestApp

SDLTestApp::SDLTestApp(Journal* journal, bool withAudio)
    : m_pJournal(journal), m_bWithAudio(withAudio), m_pResources(new TVK::MemoryResourceProvider())
{
    addResourceProvider(m_pResources, true);
}

void SDLTestApp::preparePlatform()
{
    m_pPlatform = new SDLTestPlatform();
    // The drivers are set on the platform before setPlatform hands the platform to the
    // application.
    m_pPlatform->setVideoDriver(new RecordingVideoDriver(m_pJournal));
    if (m_bWithAudio) {
        m_pAudio = new SDLAudioDriver();
        m_pPlatform->setAudioDriver(m_pAudio);
    }
    setPlatform(m_pPlatform);
}

void SDLTestApp::start()
{
    preparePlatform();
    initialize(800, 600, 0, TVK::SmartPtr<Image>());
}

void SDLTestApp::addResource(const std::string& name, const std::string& bytes)
{
    // At least one byte is allocated, so an empty resource still gets a buffer; memcpy then copies
    // nothing.
    void* data = malloc(bytes.size() ? bytes.size() : 1);
    memcpy(data, bytes.data(), bytes.size());
    m_pResources->addResource(name.c_str(),
                              TVK::SmartPtr<TVK::Resource>(new TVK::Resource((int32_t)bytes.size(), data, true)));
}

void SDLTestApp::onMouseEnterWindow()
{
    m_pJournal->add("app:enter");
}

void SDLTestApp::onMouseLeaveWindow()
{
    m_pJournal->add("app:leave");
}

// ---- ScopedEnv

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_sName(name), m_bHad(false)
{
    // Whether the variable existed is noted separately, so the destructor can tell an unset
    // variable from an empty one.
    if (const char* old = getenv(name)) {
        m_bHad = true;
        m_sOld = old;
    }
    setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_bHad)
        setenv(m_sName.c_str(), m_sOld.c_str(), 1);
    else
        unsetenv(m_sName.c_str());
}
