// The start-up video (an AVI of Motion-JPEG frames with PCM sound, which
// FFmpeg reads), the publisher logo cards, and the cut-scene movies written
// with the engine's movie writer in the subset our player draws: one
// storyboard picture per step, slowly pushed in, with its caption.
//
//   video NAME.avi w=W h=H fps=N seconds=S title=T
//   logocard NAME title=T [subtitle=S]
//   movie NAME panels=SCENE|ART+ART|CAPTION;...  (one step per panel; an
//                                                 ART of @ROLE[:NAME[:HAT]]
//                                                 is a person)
//
// SCENE is harbour, alley, street, townhall, stage, clocktower, the brick
// vault cellar, or a room preset of the searched rooms (roomart.cpp), whose
// empty room stands behind the people.
#include "moviewriter.h"
#include "output.h"
#include "paint.h"
#include "sound.h"
#include "figureart.h"
#include "storyboard.h"
#include "room.h"
#include "widgets.h"

#include "tvk2/memstream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void fourcc(std::vector<uint8_t>& b, const char* c)
{
    b.insert(b.end(), c, c + 4);
}

void patch32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Opens a LIST or chunk and returns where its size goes.
size_t open(std::vector<uint8_t>& b, const char* id, const char* listType = nullptr)
{
    fourcc(b, id);
    const size_t at = b.size();
    put32(b, 0);
    if (listType)
        fourcc(b, listType);
    return at;
}

void close(std::vector<uint8_t>& b, size_t at)
{
    patch32(b, at, static_cast<uint32_t>(b.size() - at - 4));
    if (b.size() % 2)
        b.push_back(0);
}

// An AVI 1.0 file: one MJPEG video stream and one 16-bit mono PCM stream,
// interleaved frame by frame, with an idx1 index.
std::vector<uint8_t> writeAvi(const std::vector<std::vector<uint8_t>>& jpegs, int w, int h, int fps,
                              const std::vector<int16_t>& pcm)
{
    const uint32_t frames = static_cast<uint32_t>(jpegs.size());
    const uint32_t samplesPerFrame = SAMPLE_RATE / fps;
    std::vector<uint8_t> b;
    const size_t riff = open(b, "RIFF", "AVI ");
    const size_t hdrl = open(b, "LIST", "hdrl");
    const size_t avih = open(b, "avih");
    put32(b, 1000000 / fps);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0x10);  // AVIF_HASINDEX
    put32(b, frames);
    put32(b, 0);
    put32(b, 2);
    put32(b, 0);
    put32(b, w);
    put32(b, h);
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    close(b, avih);
    // Video stream.
    const size_t strl = open(b, "LIST", "strl");
    const size_t strh = open(b, "strh");
    fourcc(b, "vids");
    fourcc(b, "MJPG");
    put32(b, 0);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0);
    put32(b, 1);
    put32(b, fps);
    put32(b, 0);
    put32(b, frames);
    put32(b, 0);
    put32(b, 0xffffffff);
    put32(b, 0);
    put16(b, 0);
    put16(b, 0);
    put16(b, w);
    put16(b, h);
    close(b, strh);
    const size_t strf = open(b, "strf");
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put16(b, 1);
    put16(b, 24);
    fourcc(b, "MJPG");
    put32(b, w * h * 3);
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    close(b, strf);
    close(b, strl);
    // Audio stream.
    const size_t astrl = open(b, "LIST", "strl");
    const size_t astrh = open(b, "strh");
    fourcc(b, "auds");
    put32(b, 0);
    put32(b, 0);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0);
    put32(b, 1);
    put32(b, SAMPLE_RATE);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(pcm.size()));
    put32(b, SAMPLE_RATE * 2);
    put32(b, 0xffffffff);
    put32(b, 2);
    for (int i = 0; i < 4; ++i)
        put16(b, 0);
    close(b, astrh);
    const size_t astrf = open(b, "strf");
    put16(b, 1);
    put16(b, 1);
    put32(b, SAMPLE_RATE);
    put32(b, SAMPLE_RATE * 2);
    put16(b, 2);
    put16(b, 16);
    close(b, astrf);
    close(b, astrl);
    close(b, hdrl);
    // Interleaved data.
    const size_t movi = open(b, "LIST", "movi");
    struct IndexEntry {
        char id[4];
        uint32_t flags, offset, size;
    };
    std::vector<IndexEntry> index;
    for (uint32_t f = 0; f < frames; ++f) {
        IndexEntry v{{'0', '0', 'd', 'c'}, 0x10, static_cast<uint32_t>(b.size() - movi - 4), 0};
        const size_t chunk = open(b, "00dc");
        b.insert(b.end(), jpegs[f].begin(), jpegs[f].end());
        v.size = static_cast<uint32_t>(jpegs[f].size());
        close(b, chunk);
        index.push_back(v);
        const size_t first = f * samplesPerFrame;
        const size_t count = f + 1 == frames ? pcm.size() - std::min(pcm.size(), first)
                                             : std::min<size_t>(samplesPerFrame, pcm.size() - std::min(pcm.size(), first));
        if (count) {
            IndexEntry a{{'0', '1', 'w', 'b'}, 0x10, static_cast<uint32_t>(b.size() - movi - 4), 0};
            const size_t achunk = open(b, "01wb");
            for (size_t i = 0; i < count; ++i)
                put16(b, static_cast<uint16_t>(pcm[first + i]));
            a.size = static_cast<uint32_t>(count * 2);
            close(b, achunk);
            index.push_back(a);
        }
    }
    close(b, movi);
    const size_t idx1 = open(b, "idx1");
    for (const IndexEntry& v : index) {
        b.insert(b.end(), v.id, v.id + 4);
        put32(b, v.flags);
        put32(b, v.offset);
        put32(b, v.size);
    }
    close(b, idx1);
    close(b, riff);
    return b;
}

// A night street and a lamp whose glow grows into the studio's name.
void drawVideoFrame(Canvas& out, double t, const std::string& title, const Canvas& backdrop)
{
    cairo_t* cr = out.cr();
    const double w = out.width(), h = out.height();
    const double in = std::clamp(t / 0.25, 0.0, 1.0), outFade = std::clamp((1 - t) / 0.15, 0.0, 1.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The backdrop drifts slowly.
    out.draw(backdrop, -t * 40, -10 + t * 10, 1.08, in * outFade * 0.85);
    const double glow = std::clamp((t - 0.2) / 0.35, 0.0, 1.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, 1, w / 2, h * 0.45, w * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.5, 0.75 * glow * outFade);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    const double text = std::clamp((t - 0.35) / 0.25, 0.0, 1.0) * outFade;
    TextStyle style = goldStyle(h * 0.13);
    style.fill.a = text;
    style.shadow.a = 0.8 * text;
    style.shadowOffset = 3;
    drawTextBlock(out, style, title, w / 2, h * 0.45, Align::Centre);
    TextStyle sub;
    sub.face = "serif-italic";
    sub.size = h * 0.045;
    sub.fill = rgb(0xf0e0c0, text);
    drawTextBlock(out, sub, "presents", w / 2, h * 0.58, Align::Centre);
}

void paintVideo(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h"), fps = e.integer("fps");
    const double seconds = e.num("seconds");
    const int frames = static_cast<int>(seconds * fps);
    // Backdrop: roofs and chimneys against the night.
    Canvas backdrop(w, h);
    {
        Rng rng(Rng::seedOf(e.name));
        cairo_t* cr = backdrop.cr();
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.04, 0.05, 0.12);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.16, 0.24);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);
        cairo_move_to(cr, 0, h);
        double x = 0;
        while (x < w + 60) {
            const double rw = rng.range(40, 90), rh = rng.range(h * 0.2, h * 0.4);
            cairo_line_to(cr, x, h - rh);
            cairo_line_to(cr, x + rw * 0.5, h - rh - rng.range(10, 40));
            cairo_line_to(cr, x + rw, h - rh);
            x += rw;
        }
        cairo_line_to(cr, w + 60, h);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.03, 0.03, 0.05);
        cairo_fill(cr);
        for (int k = 0; k < 30; ++k) {
            cairo_rectangle(cr, rng.range(0, w), rng.range(h * 0.72, h * 0.95), 4, 5);
            cairo_set_source_rgba(cr, 1, 0.8, 0.45, rng.range(0.4, 0.9));
            cairo_fill(cr);
        }
    }
    std::vector<std::vector<uint8_t>> jpegs;
    for (int f = 0; f < frames; ++f) {
        Canvas frame(w, h);
        drawVideoFrame(frame, static_cast<double>(f) / (frames - 1), e.str("title"), backdrop);
        jpegs.push_back(encodeJpegBytes(frame, 82));
    }
    // Sound: a low swell and a bell as the name appears.
    Entry swell;
    swell.name = e.name + "-bell";
    swell.values = {{"recipe", "chime"}, {"f", "392"}, {"dur", "3.5"}};
    std::vector<float> sound(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f);
    const std::vector<float> bellSound = renderSound(swell);
    const size_t at = static_cast<size_t>(seconds * 0.35 * SAMPLE_RATE);
    for (size_t i = 0; i < bellSound.size() && at + i < sound.size(); ++i)
        sound[at + i] += bellSound[i] * 0.7f;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double env = std::sin(M_PI * std::min(1.0, t / seconds));
        sound[i] += static_cast<float>(0.12 * env * (std::sin(2 * M_PI * 98 * t) + 0.5 * std::sin(2 * M_PI * 147 * t)));
    }
    job.out->writeFile(e.name, writeAvi(jpegs, w, h, fps, toPcm16(sound)));
}

// logocard NAME title=T subtitle=S: a publisher's card for the splash.
void paintLogoCard(Job& job, const Entry& e)
{
    Canvas out(480, 240);
    cairo_t* cr = out.cr();
    TextStyle title = goldStyle(58);
    title.shadowOffset = 3;
    drawTextBlock(out, title, e.str("title"), 240, 100, Align::Centre);
    drawRule(out, 240, 150, 300);
    TextStyle sub;
    sub.face = "serif-italic";
    sub.size = 22;
    sub.fill = rgb(0xe8d8b8);
    drawTextBlock(out, sub, e.str("subtitle", ""), 240, 185, Align::Centre);
    (void)cr;
    job.out->writePicture(e.name, out);
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// The brick vault's backdrop, over the whole picture above the floor:
// arches lit by a grating and a lantern (crypts and wine cellars).
void drawVault(cairo_t* cr, double w, double floorY, uint64_t seed)
{
    Rng rng(seed);
    // Brick walls under a barrel vault, a grating high up, lantern light.
    Canvas brick = makeTexture(static_cast<int>(w), static_cast<int>(floorY), [&](double x, double y) {
        const double row = std::floor(y / 22), col = std::floor((x + (static_cast<int>(row) % 2) * 24) / 48);
        const bool joint = std::fmod(y, 22.0) < 3 || std::fmod(x + (static_cast<int>(row) % 2) * 24, 48.0) < 3;
        const double v = 0.75 + 0.35 * std::fmod(std::fabs(std::sin(row * 12.9898 + col * 78.233)) * 43758.5, 1.0);
        return joint ? rgb(0x1a1614) : shade(rgb(0x5a3a2e), v);
    });
    cairo_rectangle(cr, 0, 0, w, floorY);
    fillWithTexture(cr, brick, 0, 0);
    cairo_new_path(cr);
    const double shift = rng.range(-60, 60);
    for (int k = -1; k < 4; ++k) {
        // Arches of the vault, darker within.
        const double ax = 140 + k * 260 + shift;
        cairo_move_to(cr, ax - 100, floorY);
        cairo_line_to(cr, ax - 100, 200);
        cairo_arc(cr, ax, 200, 100, M_PI, 2 * M_PI);
        cairo_line_to(cr, ax + 100, floorY);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        cairo_arc(cr, ax, 200, 106, M_PI, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.55, 0.45, 0.38, 0.6);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    // A grating over the middle arch lets in a shaft of daylight.
    const double gx = 400 + shift;
    cairo_rectangle(cr, gx - 50, 30, 100, 50);
    cairo_set_source_rgb(cr, 0.45, 0.5, 0.62);
    cairo_fill(cr);
    for (double x = gx - 40; x < gx + 50; x += 20) {
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x, 80);
    }
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.08);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, gx - 50, 80);
    cairo_line_to(cr, gx - 160, floorY);
    cairo_line_to(cr, gx + 160, floorY);
    cairo_line_to(cr, gx + 50, 80);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.7, 0.75, 0.9, 0.12);
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, floorY - 100, 10, w * 0.5, floorY - 100, 380);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.75, 0.4, 0.3);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// A figure laid on its back along the floor, head to the left.
Canvas laidDown(const Canvas& figure)
{
    int bx = 0, by = 0, bw = figure.width(), bh = figure.height();
    figure.opaqueBounds(8, &bx, &by, &bw, &bh);
    Canvas out(bh, bw);
    cairo_t* cr = out.cr();
    cairo_translate(cr, 0, bw);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_source_surface(cr, figure.surface(), -bx, -by);
    cairo_paint(cr);
    return out;
}

// The mean lightness of a drawing's opaque part, 0 black to 1 white.
double meanLightness(Canvas& item)
{
    double sum = 0, weight = 0;
    item.forEachPixel([&](int, int, uint32_t& p) {
        const double a = (p >> 24) & 0xff;
        if (a < 16)
            return;
        // Premultiplied: the channels over alpha are the colour.
        const double l = (0.3 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff)) / a;
        sum += l * a;
        weight += a;
    });
    return weight > 0 ? sum / weight : 1.0;
}

// Recolours a dark drawing in pale brass, its darkest lines the darkest
// brass, so that its shapes keep their contrast among themselves.
void liftDark(Canvas& item)
{
    const Rgba brass = rgb(0xe0c890);
    item.forEachPixel([&](int, int, uint32_t& p) {
        const double a = ((p >> 24) & 0xff) / 255.0;
        if (a <= 0)
            return;
        const double l = (0.3 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff)) / (255.0 * a);
        const double k = 0.85 + 0.15 * std::min(1.0, l);
        const auto ch = [&](double c) { return static_cast<uint32_t>(std::lround(255 * std::min(1.0, c * k) * a)); };
        p = (p & 0xff000000u) | (ch(brass.r) << 16) | (ch(brass.g) << 8) | ch(brass.b);
    });
}

// The darkest a prop may be, on the picture, against a dark ground.
const double DARKEST_ON_DARK = 0.22;

// A small round table on a turned pedestal, 72 cm high and 60 across.
Canvas sideTable()
{
    const double h = 72 * PX_PER_CM, top = 60 * PX_PER_CM;
    Canvas out(static_cast<int>(top) + 4, static_cast<int>(h) + 2);
    cairo_t* cr = out.cr();
    const double cx = out.width() / 2.0;
    cairo_pattern_t* wood = cairo_pattern_create_linear(cx - top / 2, 0, cx + top / 2, 0);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.3, 0.18, 0.09);
    cairo_pattern_add_color_stop_rgb(wood, 0.4, 0.62, 0.42, 0.24);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.28, 0.16, 0.08);
    // Tripod feet, pedestal, then the top with its lit edge.
    cairo_move_to(cr, cx - 44, h);
    cairo_curve_to(cr, cx - 30, h - 6, cx - 10, h - 16, cx - 7, h - 34);
    cairo_line_to(cr, cx + 7, h - 34);
    cairo_curve_to(cr, cx + 10, h - 16, cx + 30, h - 6, cx + 44, h);
    cairo_line_to(cr, cx + 38, h);
    cairo_curve_to(cr, cx + 20, h - 10, cx, h - 20, cx, h - 20);
    cairo_curve_to(cr, cx, h - 20, cx - 20, h - 10, cx - 38, h);
    cairo_close_path(cr);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 6, 12, 12, h - 44);
    cairo_fill(cr);
    cairo_arc(cr, cx, h * 0.55, 10, 0, 2 * M_PI);
    cairo_fill(cr);
    roundedRect(cr, cx - top / 2, 0, top, 12, 5);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    cairo_rectangle(cr, cx - top / 2 + 3, 1, top - 6, 3);
    cairo_set_source_rgba(cr, 0.9, 0.7, 0.45, 0.35);
    cairo_fill(cr);
    return out;
}

// A plain chest of boards, 60 cm across and 45 high, for small things out
// of doors.
Canvas woodenChest()
{
    const double w = 60 * PX_PER_CM, h = 45 * PX_PER_CM;
    Canvas out(static_cast<int>(w) + 2, static_cast<int>(h) + 2);
    cairo_t* cr = out.cr();
    cairo_rectangle(cr, 1, 1, w, h);
    cairo_set_source_rgb(cr, 0.62, 0.46, 0.28);
    cairo_fill(cr);
    // Boards, their joints darker, the top edge lit.
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.07, 0.8);
    cairo_set_line_width(cr, 1.5);
    for (int k = 1; k < 4; ++k) {
        cairo_move_to(cr, 1, 1 + h * k / 4);
        cairo_line_to(cr, 1 + w, 1 + h * k / 4);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    for (double x : {4.0, w - 2}) {
        cairo_move_to(cr, x, 1);
        cairo_line_to(cr, x, 1 + h);
    }
    cairo_set_source_rgb(cr, 0.4, 0.27, 0.14);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1, 1, w, 3);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.4);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 1, w, h);
    cairo_set_source_rgb(cr, 0.22, 0.13, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return out;
}

// A prop standing on the middle of a stand's top.
Canvas onStand(const Canvas& prop, const Canvas& stand)
{
    int bx = 0, by = 0, bw = prop.width(), bh = prop.height();
    prop.opaqueBounds(24, &bx, &by, &bw, &bh);
    const int w = std::max(stand.width(), bw), h = stand.height() + bh - 2;
    Canvas out(w, h);
    out.draw(stand, (w - stand.width()) / 2.0, h - stand.height());
    out.draw(prop, (w - bw) / 2.0 - bx, h - stand.height() - bh + 2 - by);
    return out;
}

// Where a room's floor meets its wall on the picture, a little above the
// feet.
const double ROOM_FLOOR_ON_PICTURE = 424;

// A room of the searched places behind the people: the preset's empty room,
// lit as in its scene, cut to the picture about the wall and the floor's
// back so that feet stand just before the wall. Each preset is painted
// once per run and shared by the panels that show it.
Canvas roomBackdrop(const std::string& preset, Rgba* floor)
{
    struct Painted {
        Canvas room;
        Rgba floor;
    };
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Painted>> painted;
    std::shared_ptr<Painted> done;
    {
        std::lock_guard<std::mutex> guard(lock);
        done = painted[preset];
    }
    if (!done) {
        done = std::make_shared<Painted>(Painted{paintRoom(preset, Rng::seedOf(preset)), Rgba()});
        lightRoom(done->room);
        // The floor's colour: the mean of the strip just before the wall.
        double sum[3] = {0, 0, 0};
        int count = 0;
        done->room.forEachPixel([&](int, int y, uint32_t& p) {
            if (y < FLOOR_Y + 6 || y >= FLOOR_Y + 40)
                return;
            for (int c = 0; c < 3; ++c)
                sum[c] += (p >> (16 - 8 * c)) & 0xff;
            ++count;
        });
        done->floor = Rgba{sum[0] / count / 255, sum[1] / count / 255, sum[2] / count / 255, 1};
        std::lock_guard<std::mutex> guard(lock);
        painted[preset] = done;
    }
    *floor = done->floor;
    const Canvas& room = done->room;
    const double scale = 0.8, top = FLOOR_Y - ROOM_FLOOR_ON_PICTURE / scale;
    Canvas out(800, 600);
    out.draw(room, -(ROOM_W * scale - 800) / 2, -top * scale, scale);
    return out;
}

// The caption's strip stands under the Skip button, which covers x from
// SKIP_LEFT, y from SKIP_TOP down to the strip.
const int STRIP_X = 40, STRIP_Y = 504, STRIP_W = 720, STRIP_H = 88;
const double SKIP_LEFT = 702, SKIP_TOP = 464;

// A storyboard picture: a sky of the mood, a silhouette of the place (or a
// room's walls), people and clip art in front, all graded to one tone.
}  // namespace

Canvas storyboard(const Job& job, const StoryPanel& panel, uint64_t seed)
{
    const std::string& scene = panel.scene;
    const std::vector<std::string>& art = panel.art;
    const int w = 800, h = 600;
    const std::string kind = sceneKind(scene);
    for (const std::string& mismatch : {placeMismatch(panel.caption, scene), poseMismatch(panel.caption, art)})
        if (!mismatch.empty())
            throw ManifestError(mismatch);
    Rng rng(seed);
    Noise noise(seed ^ 7);
    const bool night = scene == "harbour" || scene == "alley" || scene == "cellar";
    const bool room = sceneIsRoom(scene);
    const bool inside = room || scene == "cellar";
    // The ground starts higher than the feet, so that people stand on it; a
    // room's floor starts where its wall meets it.
    const double groundY = room ? ROOM_FLOOR_ON_PICTURE : 400;
    Rgba roomFloor = rgb(0);
    // The sky, which a room covers whole.
    Canvas out = room ? Canvas(w, h) : makeTexture(w, h, [&](double x, double y) {
        const double t = y / h;
        Rgba top = night ? rgb(0x141a30) : rgb(0x5a6a8a), low = night ? rgb(0x3a3048) : rgb(0xe0b080);
        return shade(mixColour(top, low, t), 0.9 + 0.2 * noise.fbm(x / 120.0, y / 60.0, 4));
    });
    cairo_t* cr = out.cr();
    if (room) {
        out.draw(roomBackdrop(scene, &roomFloor), 0, 0);
    } else if (inside) {
        drawVault(cr, w, groundY, seed ^ 11);
    } else {
        const Rgba dark = night ? rgb(0x0a0a12) : rgb(0x2a2024);
        const double base = groundY + 40;
        cairo_move_to(cr, 0, h);
        double x = 0;
        while (x < w) {
            const double bw = rng.range(50, 120), bh = rng.range(100, 260);
            if (scene == "harbour" && rng.chance(0.5)) {
                // Masts and rigging.
                cairo_line_to(cr, x, base - 80);
                cairo_line_to(cr, x + bw * 0.45, base - 80);
                cairo_line_to(cr, x + bw * 0.45, base - 80 - bh);
                cairo_line_to(cr, x + bw * 0.55, base - 80 - bh);
                cairo_line_to(cr, x + bw * 0.55, base - 80);
                cairo_line_to(cr, x + bw, base - 80);
            } else if (scene == "townhall" && x > 300 && x < 450) {
                cairo_line_to(cr, x, base - 290);
                cairo_line_to(cr, x + 40, base - 290);
                cairo_line_to(cr, x + 40, base - 400);
                cairo_line_to(cr, x + 70, base - 440);
                cairo_line_to(cr, x + 100, base - 400);
                cairo_line_to(cr, x + 100, base - 290);
                cairo_line_to(cr, x + bw + 60, base - 290);
                x += 60;
            } else {
                cairo_line_to(cr, x, base - bh);
                cairo_line_to(cr, x + bw * 0.5, base - bh - rng.range(20, 60));
                cairo_line_to(cr, x + bw, base - bh);
            }
            x += bw;
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        out.setSource(dark);
        cairo_fill(cr);
        for (int k = 0; k < 40; ++k) {
            cairo_rectangle(cr, rng.range(0, w), rng.range(base - 240, groundY - 10), 5, 7);
            cairo_set_source_rgba(cr, 1, 0.8, 0.45, rng.range(0.3, 0.85));
            cairo_fill(cr);
        }
        if (scene == "harbour") {
            // Water with reflections and a fog bank, behind the quay.
            cairo_rectangle(cr, 0, groundY - 50, w, 50);
            cairo_set_source_rgb(cr, 0.08, 0.1, 0.16);
            cairo_fill(cr);
            for (int k = 0; k < 60; ++k) {
                cairo_rectangle(cr, rng.range(0, w), rng.range(groundY - 48, groundY - 4), rng.range(10, 40), 1.5);
                cairo_set_source_rgba(cr, 1, 0.8, 0.5, rng.range(0.1, 0.4));
                cairo_fill(cr);
            }
        }
    }
    // The ground the people stand on: quay planks, boards, flagstones or
    // cobbles.
    const int groundH = h - static_cast<int>(groundY);
    // A room's own floor gives way, below the wall, to boards or flags of
    // its colour, so that the desk or counter in front of the searched room
    // does not stand under the people's feet.
    const bool stoneRoom = kind == "cellar" || kind == "vestry" || kind == "gallery" || kind == "bakery";
    const bool wooden = room ? !stoneRoom : scene == "harbour" || scene == "townhall" || scene == "stage";
    if (wooden) {
        const Rgba wood = room                ? roomFloor
                          : scene == "harbour" ? rgb(0x4a3422)
                          : scene == "townhall" ? rgb(0x6a3a1c)
                                                : rgb(0x5a4028);
        Canvas ground = woodTexture(w, groundH, seed ^ 21, wood, false);
        cairo_rectangle(cr, 0, groundY, w, groundH);
        fillWithTexture(cr, ground, 0, groundY);
        cairo_new_path(cr);
    } else {
        // Cobbles or flagstones in rows that widen towards the viewer, each
        // stone rounded and lit from above, on dark joints.
        cairo_rectangle(cr, 0, groundY, w, groundH);
        cairo_set_source_rgb(cr, 0.12, 0.11, 0.13);
        cairo_fill(cr);
        const bool flags = inside;
        const double scale = flags ? 2.6 : 1.0;
        int row = 0;
        for (double y = groundY; y < h; ++row) {
            const double rh = (6 + (y - groundY) * 0.1) * scale, sw = rh * (flags ? 1.8 : 1.5);
            for (double x = -sw * (row % 2 ? 0.5 : 0.0); x < w; x += sw) {
                const double v = 0.7 + 0.4 * noise.at(x * 0.37 + row * 3.1, row * 1.7);
                const Rgba stone = shade(room ? roomFloor : rgb(flags ? 0x5a524a : 0x5a5662), v);
                roundedRect(cr, x + 1, y + 1, sw - 2, rh - 2, rh * (flags ? 0.15 : 0.4));
                cairo_pattern_t* lit = cairo_pattern_create_linear(0, y, 0, y + rh);
                const Rgba top = shade(stone, 1.2);
                cairo_pattern_add_color_stop_rgb(lit, 0, top.r, top.g, top.b);
                cairo_pattern_add_color_stop_rgb(lit, 1, stone.r, stone.g, stone.b);
                cairo_set_source(cr, lit);
                cairo_fill(cr);
                cairo_pattern_destroy(lit);
            }
            y += rh;
        }
    }
    cairo_rectangle(cr, 0, groundY, w, groundH);
    cairo_pattern_t* dusk = cairo_pattern_create_linear(0, groundY, 0, h);
    cairo_pattern_add_color_stop_rgba(dusk, 0, 0, 0, 0, 0.15);
    cairo_pattern_add_color_stop_rgba(dusk, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    cairo_pattern_destroy(dusk);
    if (scene == "stage") {
        // A theatre's proscenium: the house lights down, a valance and two
        // curtains drawn back in heavy folds over the town behind.
        cairo_rectangle(cr, 0, 0, w, groundY);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.04, 0.55);
        cairo_fill(cr);
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 7; ++k) {
                const double x0 = side ? w - 170 + k * 24 : k * 24, sway = side ? -k * 6 : k * 6;
                cairo_move_to(cr, x0, 0);
                cairo_curve_to(cr, x0 + sway, groundY * 0.5, x0 - sway, groundY * 0.8, x0 + sway * 0.5, groundY);
                cairo_line_to(cr, x0 + 26 + sway * 0.5, groundY);
                cairo_curve_to(cr, x0 + 26 - sway, groundY * 0.8, x0 + 26 + sway, groundY * 0.5, x0 + 26, 0);
                cairo_close_path(cr);
                const double light = 0.55 + 0.25 * ((k + side) % 2);
                cairo_set_source_rgb(cr, 0.5 * light, 0.06 * light, 0.08 * light);
                cairo_fill(cr);
            }
        }
        cairo_rectangle(cr, 0, 0, w, 70);
        cairo_set_source_rgb(cr, 0.42, 0.05, 0.07);
        cairo_fill(cr);
        for (int x = 0; x < w; x += 40) {
            cairo_arc(cr, x + 20, 70, 20, 0, M_PI);
            cairo_set_source_rgb(cr, 0.42, 0.05, 0.07);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 62, w, 6);
        cairo_set_source_rgba(cr, 0.86, 0.68, 0.3, 0.9);
        cairo_fill(cr);
        // Footlights along the stage's edge.
        for (int x = 30; x < w; x += 60) {
            cairo_pattern_t* glow = cairo_pattern_create_radial(x, groundY, 0, x, groundY, 70);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.5, 0.55);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.5, 0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, x, groundY, 70, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        }
    }
    if (scene == "clocktower") {
        // A tower whose great clock stands at five to midnight, with brass
        // gears turning in the dusk on either side.
        const auto gear = [&](double cx, double cy, double r, int teeth, double turn) {
            for (int k = 0; k < teeth * 2; ++k) {
                const double a = turn + k * M_PI / teeth, rr = k % 2 ? r : r * 1.18;
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
                cairo_line_to(cr, cx + rr * std::cos(a + M_PI / teeth), cy + rr * std::sin(a + M_PI / teeth));
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, r * 0.35, 2 * M_PI, 0);
            cairo_set_source_rgba(cr, 0.42, 0.3, 0.14, 0.9);
            cairo_fill(cr);
        };
        gear(130, 190, 80, 12, 0.1);
        gear(230, 330, 50, 9, 0.3);
        gear(670, 250, 70, 11, 0.2);
        cairo_rectangle(cr, 290, 30, 220, groundY - 30);
        cairo_set_source_rgb(cr, 0.16, 0.13, 0.14);
        cairo_fill(cr);
        cairo_arc(cr, 400, 190, 100, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.62, 0.48, 0.22);
        cairo_fill(cr);
        cairo_arc(cr, 400, 190, 88, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.93, 0.88, 0.74);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.1);
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            cairo_move_to(cr, 400 + 70 * std::cos(a), 190 + 70 * std::sin(a));
            cairo_line_to(cr, 400 + 82 * std::cos(a), 190 + 82 * std::sin(a));
        }
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Hands: the hour at twelve, the minute at five to.
        cairo_move_to(cr, 400, 190);
        cairo_line_to(cr, 400, 140);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        const double minute = -M_PI / 2 - M_PI / 6;
        cairo_move_to(cr, 400, 190);
        cairo_line_to(cr, 400 + 76 * std::cos(minute), 190 + 76 * std::sin(minute));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // People and props in the foreground, left to right as listed, spaced
    // evenly. Everything stays inside the part of the picture that the
    // push-in (6 % about the centre) keeps on screen and above the caption
    // strip and the Skip button (from y 464 on screen): feet at FEET_Y.
    const double FEET_Y = 436, LEFT = 50, RIGHT = w - 50;
    std::vector<Canvas> items;
    std::vector<bool> isPerson;
    std::vector<int> margins;
    for (size_t i = 0; i < art.size(); ++i) {
        const bool person = !art[i].empty() && art[i][0] == '@';
        Canvas item(1, 1);
        PropSize size{0, false};
        if (person) {
            // "@role", or "@role:name[:hat]": a name fixes the person's look
            // across panels. The inspector and the constable are the same men
            // throughout. "/lying" after it lays the person on the floor.
            std::string who = art[i];
            const bool lying = who.size() > 6 && who.compare(who.size() - 6, 6, "/lying") == 0;
            if (lying)
                who.erase(who.size() - 6);
            const std::vector<std::string> fields = split(who.substr(1), ':');
            const std::string role = fields.empty() ? "" : fields[0];
            if (!isFigureRole(role))
                throw ManifestError("storyboard person \"" + art[i] + "\" has no role \"" + role + "\" (figureart.h lists them)");
            if (fields.size() > 3 || who.back() == ':' || who.find("::") != std::string::npos)
                throw ManifestError("storyboard person \"" + art[i] + "\" is not @ROLE or @ROLE:NAME[:HAT][/lying]");
            const std::string hat = fields.size() > 2 ? fields[2] : "";
            if (!hat.empty() && !isFigureHat(hat))
                throw ManifestError("storyboard person \"" + art[i] + "\" has no hat \"" + hat + "\" (figureart.h lists them)");
            const uint64_t look = fields.size() > 1 ? Rng::seedOf(fields[1])
                                  : role == "inspector" || role == "constable" ? Rng::seedOf(role)
                                                        : seed + 31 * (i + 1);
            item = paintFigure(role, FIGURE_PX, look, hat);
            if (lying)
                item = laidDown(item);
        } else {
            if (!job.art->has(art[i]))
                throw ManifestError("storyboard clip art \"" + art[i] + "\" is not in the catalogue");
            if (!job.art->inPeriod(art[i]))
                throw ManifestError("storyboard clip art \"" + art[i] + "\" does not fit the game's period");
            size = propSize(*job.art, art[i]);
            // The smallest things (a ring, a die) would shrink to a few
            // pixels: they keep a size the eye finds.
            const double px = std::max(size.cm * PX_PER_CM, 26.0);
            item = job.art->render(art[i], px, px);
        }
        // Small things rest at hand height, on a side table indoors and on a
        // chest out of doors, so that they keep their size and still read.
        Canvas stand(1, 1);
        if (size.onTable) {
            stand = inside || scene == "stage" ? sideTable() : woodenChest();
            colourGrade(stand, 0.6, night ? rgb(0xa0a8d0) : rgb(0xffc890), 0.4, night ? 0.8 : 0.97);
        }
        // What a prop is seen against: the night, a room's shadows or the
        // dusk (on a stand it rises above the stand's top into them).
        const double behind = night || inside ? 0.15 : 0.3;
        // Line art drawn black (keys, ironwork) would sink into a dark ground:
        // it is drawn light, in pale brass with a dark edge.
        const bool lifted = !person && behind < 0.4 && meanLightness(item) < 0.3;
        if (lifted)
            liftDark(item);
        // People keep more of their colours, so that each stays recognisable.
        if (person)
            colourGrade(item, 0.9, night ? rgb(0xa0a8d0) : rgb(0xffc890), 0.22, night ? 0.85 : 1.0);
        else
            colourGrade(item, 0.6, night ? rgb(0xa0a8d0) : rgb(0xffc890), 0.4, night ? 0.8 : 0.97);
        if (!person && behind < 0.4 && meanLightness(item) < DARKEST_ON_DARK)
            throw ManifestError("storyboard clip art \"" + art[i] + "\" would sink into the dark behind it");
        // A thin dark edge keeps the light lines apart from a pale wall or
        // plinth behind them too.
        if (lifted)
            item = withGlow(withGlow(item, rgb(0x1a120a), 1, 1.0, 2), rgb(0x1a120a), 1, 1.0, 1);
        if (size.onTable)
            item = onStand(item, stand);
        // A prop's shadow stays short, so that it does not swallow thin lines.
        items.push_back(person ? withShadow(item, 8, 0.55, 6, 6, 10) : withShadow(item, 4, 0.4, 3, 3, 10));
        isPerson.push_back(person);
        margins.push_back(10);
    }
    // In front of the clock tower the people stand either side of it: the
    // first half of the list left of the tower, the rest right of it.
    struct Zone {
        double left, right;
        size_t from, to;
    };
    std::vector<Zone> zones;
    const size_t half = (items.size() + 1) / 2;
    if (scene == "clocktower") {
        zones.push_back({LEFT, 285, 0, half});
        zones.push_back({515, RIGHT, half, items.size()});
    } else {
        zones.push_back({LEFT, RIGHT, 0, items.size()});
    }
    for (const Zone& zone : zones) {
        double total = 0;
        for (size_t i = zone.from; i < zone.to; ++i)
            total += items[i].width();
        if (total > zone.right - zone.left)
            throw ManifestError("storyboard \"" + scene + "\" has too much in one picture to fit: " +
                                std::to_string(art.size()) + " items");
        const double gap = (zone.right - zone.left - total) / (zone.to - zone.from + 1);
        double x = zone.left + gap;
        for (size_t i = zone.from; i < zone.to; ++i) {
            // The feet (or the prop's base) sit on the line, a prop a little
            // forward of the people.
            const double bottom = FEET_Y + (isPerson[i] ? 0 : 4) + margins[i];
            const double top = bottom - items[i].height();
            // What shows of it, pushed in 6 % about the centre at the end of
            // the step, must stay on screen and clear of the caption strip
            // and the Skip button.
            int bx, by, bw, bh;
            if (items[i].opaqueBounds(24, &bx, &by, &bw, &bh)) {
                const auto zoomX = [](double v) { return 400 + (v - 400) * 1.06; };
                const auto zoomY = [](double v) { return 300 + (v - 300) * 1.06; };
                const double l = zoomX(x + bx), r = zoomX(x + bx + bw), t = zoomY(top + by), b = zoomY(top + by + bh);
                if (l < 0 || r > w || t < 0 || b > STRIP_Y || (r > SKIP_LEFT && b > SKIP_TOP))
                    throw ManifestError("storyboard item \"" + art[i] + "\" would leave the screen or stand under the caption");
            }
            out.draw(items[i], x, top);
            x += items[i].width() + gap;
        }
    }
    vignette(out, 0.75, 0.35);
    addGrain(out, seed ^ 3, 0.03);
    return out;
}

std::vector<StoryPanel> moviePanels(const Entry& movie)
{
    std::vector<StoryPanel> panels;
    for (const std::string& text : split(movie.str("panels"), ';')) {
        std::vector<std::string> parts = split(text, '|');
        for (std::string& part : parts) {
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
        }
        if (parts.size() != 3)
            movie.fail("each panel is SCENE|ART+ART|CAPTION (@ROLE for a person), found \"" + text + "\"");
        panels.push_back({text, parts[0], split(parts[1], '+'), parts[2]});
    }
    return panels;
}

namespace {

Canvas captionStrip(const std::string& text)
{
    Canvas strip(STRIP_W, STRIP_H);
    drawPanel(strip, 0, 0, STRIP_W, STRIP_H, Rng::seedOf(text));
    TextStyle style = inkStyle(22);
    style.face = "serif";
    style.size = fitSize(strip.cr(), style, text, STRIP_W - 80, STRIP_H - 28);
    drawTextBlock(strip, style, text, STRIP_W / 2.0, STRIP_H / 2.0, Align::Centre, STRIP_W - 80);
    return strip;
}

// A caption stays long enough to be read: 1.5 s and 0.3 s a word, and the
// picture's fade in and out besides.
double readingSeconds(const std::string& caption)
{
    std::istringstream in(caption);
    int words = 0;
    for (std::string word; in >> word;)
        ++words;
    return 1.5 + 0.3 * words + 0.6;
}

void paintMovie(Job& job, const Entry& e)
{
    const float rate = 12.0f;
    const double seconds = e.num("seconds", 6.0);
    MovieWriter movie(800, 600, rate);
    movie.setBackground(0x000000);
    int step = 0;
    for (const StoryPanel& panel : moviePanels(e)) {
        Canvas picture(1, 1);
        try {
            picture = storyboard(job, panel, Rng::seedOf(e.name + panel.text));
        } catch (const std::runtime_error& ex) {
            throw ManifestError("panel " + std::to_string(step + 1) + ": " + ex.what());
        }
        const std::vector<uint8_t> pixels = picture.rgba();
        const int bitmap = movie.addBitmap(800, 600, pixels.data(), MovieWriter::BITMAP_RGB24);
        const int shape = movie.addBitmapShape(bitmap, 800, 600);
        const Canvas strip = captionStrip(panel.caption);
        const std::vector<uint8_t> stripPixels = strip.rgba();
        const int stripBitmap = movie.addBitmap(strip.width(), strip.height(), stripPixels.data());
        const int stripShape = movie.addBitmapShape(stripBitmap, strip.width(), strip.height());
        const int frames = static_cast<int>(std::ceil(std::max(seconds, readingSeconds(panel.caption)) * rate));
        char label[16];
        snprintf(label, sizeof label, "step_%02d", ++step);
        for (int f = 0; f < frames; ++f) {
            const float t = static_cast<float>(f) / frames;
            // A slow push in towards the centre.
            MovieMatrix m;
            m.a = m.d = 1.0f + 0.06f * t;
            m.tx = -(m.a - 1.0f) * 400 * 20;
            m.ty = -(m.d - 1.0f) * 300 * 20;
            MovieColorTransform fade;
            // Fade in over 0.4 s and most of the way out over the last 0.3 s.
            const float in = f / (0.4f * rate), out = (frames - f) / (0.3f * rate) + 0.2f;
            const int level = static_cast<int>(256 * std::min(1.0f, std::min(in, out)));
            for (int c = 0; c < 3; ++c)
                fade.mul[c] = std::clamp(level, 0, 256);
            if (f == 0) {
                movie.label(label);
                movie.place(1, shape, &m, &fade);
                MovieMatrix at;
                at.tx = STRIP_X * 20;
                at.ty = STRIP_Y * 20;
                movie.place(2, stripShape, &at, nullptr);
            } else {
                movie.move(1, &m, &fade);
            }
            movie.showFrame();
        }
        movie.remove(1);
        movie.remove(2);
    }
    movie.stopAction();
    movie.showFrame();
    TVK::MemStream out;
    movie.save(&out, true);
    const uint8_t* data = out.getData();
    job.out->writeFile(e.name + ".swf", std::vector<uint8_t>(data, data + out.getSize()));
}

}  // namespace

void addVideoPainters(PainterTable& table)
{
    table["video"] = paintVideo;
    table["logocard"] = paintLogoCard;
    table["movie"] = paintMovie;
}
