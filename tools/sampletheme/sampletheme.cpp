// sampletheme: draws the sample user-interface theme into a folder: the
// ".theme" file, its frame, button, cursor, separator, slider and radio
// pictures, two glyph sheets of a dot font and two short click sounds.
//
//   sampletheme OUTPUT-FOLDER
//
// The tests and demos mount the folder as a resource folder and load
// "sample.theme". Every picture is drawn here, so nothing binary lives in the
// source tree. The TrueType face "sample_sans.ttf" is copied in by the build.
#include "picture.h"
#include "pngwrite.h"
#include "samplefont.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const THEME_TEXT = R"(# sample.theme: the engine's sample theme for tests and demos.

# Frame style "": dialog frames with a 12-pixel border; every edge is free,
# so a frame keeps any size.
frame ul frm_ul
frame ur frm_ur
frame ll frm_ll
frame lr frm_lr
frame top frm_top
frame bottom frm_bottom
frame left frm_left
frame right frm_right
frame back frm_back

# Button style "": the stock dialog buttons, built to any width.
buttonimage normal btn_normal
buttonimage pushed btn_pushed
buttonimage highlight btn_high
buttonimage disabled btn_disabled
resizebuttons true
buttoncap 10
buttonsound clicked sfx_ui_click
buttonsound highlighted sfx_ui_hover

buttonstyle PlayerListboxItem
buttonimage normal list_normal
buttonimage pushed list_pushed
buttonimage highlight list_high
buttonimage disabled list_normal
resizebuttons false
buttontextoffset pushed 0 0

# Frame style "Ornate": fixed edges of whole pieces, one middle piece (in two
# variants) between runs of side pieces, and corner decorations.
framestyle Ornate
frame ul orn_ul
frame ur orn_ur
frame ll orn_ll
frame lr orn_lr
frame top orn_hmid fixed
frame top orn_hmid2 fixed
frame bottom orn_hmid fixed
frame tl orn_hside fixed
frame tr orn_hside fixed
frame bl orn_hside fixed
frame br orn_hside fixed
frame left orn_vmid fixed
frame right orn_vmid fixed
frame lt orn_vside fixed
frame lb orn_vside fixed
frame rt orn_vside fixed
frame rb orn_vside fixed
frame back orn_back
decoration ul orn_deco_big
decoration ul orn_deco
decoration lr orn_deco

# Frame style "Plain": a back without edges.
framestyle Plain
frame back orn_back

defaultcursor cursor_default 3 6
longseparator separator_long
sliderimages slider_empty slider_full slider_thumb
sliderstyle emptyfull
sliderrange 8 192
sliderscale 1.0 1.25
radiobuttonimages radio_off radio_on

font Theme::Default
{
class SimpleFont sample_font
textcolor 255 255 255
shadowcolor 0 0 0
shadowoffset 1
drawshadow true
textalign left top
}

font Theme::Button
{
copy Theme::Default
textalign hcenter vcenter
}

font Theme::DialogTitle
{
class BitmapFont sample_font_gold
textalign hcenter
}

font Sample::Sans
{
class TrueType sample_sans.ttf 16
textcolor 40 30 20
drawshadow false
}
)";

const Rgba WOOD{122, 78, 44, 255};
const Rgba SLATE{40, 48, 64, 255};
const Rgba GOLD{214, 170, 72, 255};

// Edge pieces: a band of wood with a bevel, vertical or horizontal.
Picture woodPiece(int width, int height)
{
    Picture p(width, height);
    p.fill(WOOD);
    p.bevel(2);
    return p;
}

// A corner of the dialog frame, rounded on its outer corner and marked with a
// gem of its own colour, so that a corner in the wrong place shows.
Picture frameCorner(int outerX, int outerY, Rgba gem)
{
    const int size = 12;
    Picture p(size, size);
    p.fill(WOOD);
    p.bevel(2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (outerX ? x + 0.5f : size - x - 0.5f);
            const float dy = (outerY ? y + 0.5f : size - y - 0.5f);
            // Outside the quarter circle around the inner corner.
            if (dx * dx + dy * dy > size * size)
                p.set(x, y, Rgba{0, 0, 0, 0});
        }
    p.disc(size / 2.0f, size / 2.0f, 2.6f, gem);
    return p;
}

Picture frameBack()
{
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            p.set(x, y, ((x / 4 + y / 4) % 2) ? SLATE : mix(SLATE, Rgba{0, 0, 0, 255}, 0.15f));
    return p;
}

Picture button(int width, int height, Rgba top, Rgba bottom)
{
    Picture p(width, height);
    p.verticalGradient(top, bottom);
    p.bevel(1);
    p.roundCorners(6);
    return p;
}

Picture listRow(Rgba color)
{
    Picture p(300, 36);
    p.fill(color);
    p.fillRect(0, 35, 300, 36, mix(color, Rgba{0, 0, 0, 255}, 0.4f));
    return p;
}

// An arrow with its tip at (3, 6), white with a black outline.
Picture cursor()
{
    Picture p(24, 24);
    for (int y = 6; y < 24; ++y) {
        const int reach = (y - 6) * 2 / 3;
        for (int x = 3; x <= 3 + reach && x < 24; ++x) {
            const bool edge = x == 3 || x == 3 + reach || y == 23;
            p.set(x, y, edge ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255});
        }
    }
    return p;
}

Picture ornatePiece(int width, int height, bool dotted)
{
    Picture p(width, height);
    p.fill(GOLD);
    p.bevel(1);
    if (dotted)
        p.disc(width / 2.0f, height / 2.0f, 2.0f, Rgba{120, 30, 30, 255});
    return p;
}

Picture ornateDecoration(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            if (d > size * 0.55f && d < size * 0.75f)
                p.set(x, y, Rgba{GOLD.r, GOLD.g, GOLD.b, 200});
        }
    return p;
}

Picture circle(int size, Rgba ring, Rgba dot)
{
    Picture p(size, size);
    p.disc(size / 2.0f, size / 2.0f, size / 2.0f, ring);
    p.disc(size / 2.0f, size / 2.0f, size / 2.0f - 2, Rgba{245, 240, 225, 255});
    if (dot.a)
        p.disc(size / 2.0f, size / 2.0f, size / 4.0f, dot);
    return p;
}

Rgba whiteInk(int, int)
{
    return Rgba{255, 255, 255, 255};
}

Rgba goldInk(int, int line)
{
    return mix(Rgba{255, 232, 150, 255}, Rgba{176, 120, 32, 255}, line / 8.0f);
}

// A short 16-bit mono tone that fades out.
std::vector<uint8_t> blip(float hertz)
{
    const int rate = 22050;
    const int count = rate / 20;
    std::vector<uint8_t> wav;
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    put(36 + count * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);              // PCM
    put(1, 2);              // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(count * 2, 4);
    for (int i = 0; i < count; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / count;
        const double s = 6000.0 * fade * std::sin(2.0 * M_PI * hertz * i / rate);
        put(static_cast<uint16_t>(static_cast<int16_t>(s)), 2);
    }
    return wav;
}

void writeTheme(const std::string& folder)
{
    auto save = [&folder](const Picture& p, const char* name) { p.save(folder + "/" + name + ".png"); };

    save(frameCorner(0, 0, Rgba{200, 40, 40, 255}), "frm_ul");
    save(frameCorner(1, 0, Rgba{40, 180, 60, 255}), "frm_ur");
    save(frameCorner(0, 1, Rgba{50, 90, 220, 255}), "frm_ll");
    save(frameCorner(1, 1, Rgba{230, 210, 40, 255}), "frm_lr");
    save(woodPiece(32, 12), "frm_top");
    save(woodPiece(32, 12), "frm_bottom");
    save(woodPiece(12, 32), "frm_left");
    save(woodPiece(12, 32), "frm_right");
    save(frameBack(), "frm_back");

    save(button(120, 32, Rgba{96, 128, 176, 255}, Rgba{48, 72, 112, 255}), "btn_normal");
    save(button(120, 32, Rgba{40, 60, 96, 255}, Rgba{72, 100, 150, 255}), "btn_pushed");
    save(button(120, 32, Rgba{130, 164, 210, 255}, Rgba{72, 100, 150, 255}), "btn_high");
    save(button(120, 32, Rgba{128, 128, 128, 255}, Rgba{96, 96, 96, 255}), "btn_disabled");
    save(listRow(Rgba{60, 60, 72, 255}), "list_normal");
    save(listRow(Rgba{140, 110, 60, 255}), "list_pushed");
    save(listRow(Rgba{84, 84, 100, 255}), "list_high");

    save(ornatePiece(10, 10, true), "orn_ul");
    save(ornatePiece(10, 10, true), "orn_ur");
    save(ornatePiece(10, 10, true), "orn_ll");
    save(ornatePiece(10, 10, true), "orn_lr");
    save(ornatePiece(24, 10, false), "orn_hmid");
    save(ornatePiece(24, 10, true), "orn_hmid2");
    save(ornatePiece(6, 10, false), "orn_hside");
    save(ornatePiece(10, 24, false), "orn_vmid");
    save(ornatePiece(10, 6, false), "orn_vside");
    Picture back(16, 16);
    back.fill(Rgba{236, 222, 188, 220});
    save(back, "orn_back");
    save(ornateDecoration(28), "orn_deco");
    save(ornateDecoration(400), "orn_deco_big");

    save(cursor(), "cursor_default");
    Picture separator(300, 4);
    separator.verticalGradient(GOLD, WOOD);
    save(separator, "separator_long");
    Picture empty(200, 16);
    empty.verticalGradient(Rgba{30, 30, 30, 255}, Rgba{70, 70, 70, 255});
    save(empty, "slider_empty");
    Picture full(200, 16);
    full.verticalGradient(GOLD, WOOD);
    save(full, "slider_full");
    save(ornatePiece(16, 24, true), "slider_thumb");
    save(circle(20, WOOD, Rgba{0, 0, 0, 0}), "radio_off");
    save(circle(20, WOOD, Rgba{120, 30, 30, 255}), "radio_on");

    save(drawSampleFontSheet(whiteInk), "sample_font");
    save(drawSampleFontSheet(goldInk), "sample_font_gold");

    writeBinaryFile(folder + "/sfx_ui_click.wav", blip(1200.0f));
    writeBinaryFile(folder + "/sfx_ui_hover.wav", blip(600.0f));
    const std::string text = THEME_TEXT;
    writeBinaryFile(folder + "/sample.theme", std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: sampletheme OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        writeTheme(argv[1]);
    } catch (const std::exception& e) {
        fprintf(stderr, "sampletheme: %s\n", e.what());
        return 1;
    }
    return 0;
}
