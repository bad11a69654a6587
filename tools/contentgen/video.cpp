// The start-up video (an AVI of Motion-JPEG frames with PCM sound, which
// FFmpeg reads), the publisher logo cards, and the cut-scene movies written
// with the engine's movie writer in the subset our player draws: one
// storyboard picture per step, slowly pushed in, with its caption.
//
//   video NAME.avi w=W h=H fps=N seconds=S title=T
//   logocard NAME title=T [subtitle=S]
//   movie NAME panels=SCENE|ART+ART|CAPTION;...  (one step per panel; an
//                                                 ART of @ROLE is a person)
#include "moviewriter.h"
#include "output.h"
#include "paint.h"
#include "sound.h"
#include "figureart.h"
#include "widgets.h"

#include "tvk2/memstream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A storyboard picture: a sky of the mood, a silhouette of the place, clip
// art in front, all graded to one sepia-warm tone.
Canvas storyboard(const Job& job, const std::string& scene, const std::vector<std::string>& art, uint64_t seed)
{
    const int w = 800, h = 600;
    Rng rng(seed);
    Noise noise(seed ^ 7);
    const bool night = scene == "harbour" || scene == "alley";
    Canvas out = makeTexture(w, h, [&](double x, double y) {
        const double t = y / h;
        Rgba top = night ? rgb(0x141a30) : rgb(0x5a6a8a), low = night ? rgb(0x3a3048) : rgb(0xe0b080);
        return shade(mixColour(top, low, t), 0.9 + 0.2 * noise.fbm(x / 120.0, y / 60.0, 4));
    });
    cairo_t* cr = out.cr();
    const Rgba dark = night ? rgb(0x0a0a12) : rgb(0x2a2024);
    cairo_move_to(cr, 0, h);
    double x = 0;
    while (x < w) {
        const double bw = rng.range(50, 120), bh = rng.range(140, 300);
        if (scene == "harbour" && rng.chance(0.5)) {
            // Masts and rigging.
            cairo_line_to(cr, x, h - 120);
            cairo_line_to(cr, x + bw * 0.45, h - 120);
            cairo_line_to(cr, x + bw * 0.45, h - 120 - bh);
            cairo_line_to(cr, x + bw * 0.55, h - 120 - bh);
            cairo_line_to(cr, x + bw * 0.55, h - 120);
            cairo_line_to(cr, x + bw, h - 120);
        } else if (scene == "townhall" && x > 300 && x < 450) {
            cairo_line_to(cr, x, h - 330);
            cairo_line_to(cr, x + 40, h - 330);
            cairo_line_to(cr, x + 40, h - 470);
            cairo_line_to(cr, x + 70, h - 520);
            cairo_line_to(cr, x + 100, h - 470);
            cairo_line_to(cr, x + 100, h - 330);
            cairo_line_to(cr, x + bw + 60, h - 330);
            x += 60;
        } else {
            cairo_line_to(cr, x, h - bh);
            cairo_line_to(cr, x + bw * 0.5, h - bh - rng.range(20, 60));
            cairo_line_to(cr, x + bw, h - bh);
        }
        x += bw;
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    out.setSource(dark);
    cairo_fill(cr);
    for (int k = 0; k < 40; ++k) {
        cairo_rectangle(cr, rng.range(0, w), rng.range(h - 300, h - 130), 5, 7);
        cairo_set_source_rgba(cr, 1, 0.8, 0.45, rng.range(0.3, 0.85));
        cairo_fill(cr);
    }
    if (scene == "harbour") {
        // Water with reflections and a fog bank, behind the quay.
        cairo_rectangle(cr, 0, h - 200, w, 60);
        cairo_set_source_rgb(cr, 0.08, 0.1, 0.16);
        cairo_fill(cr);
        for (int k = 0; k < 60; ++k) {
            cairo_rectangle(cr, rng.range(0, w), rng.range(h - 198, h - 150), rng.range(10, 40), 1.5);
            cairo_set_source_rgba(cr, 1, 0.8, 0.5, rng.range(0.1, 0.4));
            cairo_fill(cr);
        }
    }
    // The ground the props stand on: quay planks, cobbles or a table top.
    const double groundY = h - 150;
    Canvas ground = scene == "harbour" ? woodTexture(w, 150, seed ^ 21, rgb(0x4a3422), false)
                    : scene == "townhall" ? woodTexture(w, 150, seed ^ 21, rgb(0x6a3a1c), false)
                    : scene == "stage"    ? woodTexture(w, 150, seed ^ 21, rgb(0x5a4028), false)
                                          : makeTexture(w, 150, [&](double gx, double gy) {
                                                const double row = std::floor(gy / (6 + gy * 0.08));
                                                const double v = noise.at(std::floor(gx / 18 + row * 0.5) * 1.3, row * 2.1);
                                                return shade(rgb(0x4a4652), 0.7 + 0.4 * v);
                                            });
    cairo_rectangle(cr, 0, groundY, w, 150);
    fillWithTexture(cr, ground, 0, groundY);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, groundY, w, 150);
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
    // People and props in the foreground, graded to the scene, spread over
    // the picture's middle so that the push-in never cuts them.
    std::vector<Canvas> items;
    for (size_t i = 0; i < art.size(); ++i) {
        const bool person = !art[i].empty() && art[i][0] == '@';
        if (!person && !job.art->has(art[i]))
            throw ManifestError("storyboard clip art \"" + art[i] + "\" is not in the catalogue");
        if (!person && !job.art->inPeriod(art[i]))
            throw ManifestError("storyboard clip art \"" + art[i] + "\" does not fit the game's period");
        Canvas item = person ? paintFigure(art[i].substr(1), 300, seed + 31 * (i + 1)) : job.art->render(art[i], 200, 200);
        colourGrade(item, 0.55, night ? rgb(0xa0a8d0) : rgb(0xffc890), 0.45, night ? 0.75 : 0.95);
        items.push_back(withShadow(item, 8, 0.55, 6, 6, 10));
    }
    const double left = 70, right = w - 70;
    for (size_t i = 0; i < items.size(); ++i) {
        const double slot = (right - left) / items.size();
        const double centre = left + slot * (i + 0.5);
        out.draw(items[i], centre - items[i].width() / 2.0, groundY + 24 - items[i].height());
    }
    vignette(out, 0.75, 0.35);
    addGrain(out, seed ^ 3, 0.03);
    return out;
}

// The caption's strip stands under the Skip button (702, 464 to 500).
const int STRIP_X = 40, STRIP_Y = 504, STRIP_W = 720, STRIP_H = 88;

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

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

void paintMovie(Job& job, const Entry& e)
{
    const float rate = 12.0f;
    const double seconds = e.num("seconds", 6.0);
    MovieWriter movie(800, 600, rate);
    movie.setBackground(0x000000);
    int step = 0;
    for (const std::string& panel : split(e.str("panels"), ';')) {
        std::vector<std::string> parts = split(panel, '|');
        for (std::string& part : parts) {
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
        }
        if (parts.size() != 3)
            e.fail("each panel is SCENE|ART+ART|CAPTION (@ROLE for a person), found \"" + panel + "\"");
        const std::vector<std::string> art = split(parts[1], '+');
        const Canvas picture = storyboard(job, parts[0], art, Rng::seedOf(e.name + panel));
        const std::vector<uint8_t> pixels = picture.rgba();
        const int bitmap = movie.addBitmap(800, 600, pixels.data(), MovieWriter::BITMAP_RGB24);
        const int shape = movie.addBitmapShape(bitmap, 800, 600);
        const Canvas strip = captionStrip(parts[2]);
        const std::vector<uint8_t> stripPixels = strip.rgba();
        const int stripBitmap = movie.addBitmap(strip.width(), strip.height(), stripPixels.data());
        const int stripShape = movie.addBitmapShape(stripBitmap, strip.width(), strip.height());
        const int frames = static_cast<int>(std::ceil(std::max(seconds, readingSeconds(parts[2])) * rate));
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
