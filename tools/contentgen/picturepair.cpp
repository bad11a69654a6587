// The picture-pair composer: one ".pair" manifest makes the two pictures of a
// picture-pair scene, "SCENE_a" and "SCENE_b", and its script "SCENE.txt".
//
//   pair SCENE ground=guncase|seascape|sketchsheet seed=N [light] [oils=BORDER]
//        [paper] [KEY=VALUE]
//   speech end text="speaker|words"
//   finalpuzzle ID                      the puzzle opened once all is found
//   item ID art=ART|draw=SHAPE x=X y=Y h=H [rot=DEG] [flat] [recess] [inked]
//        [KEY=VALUE]
//   diff ID desc=TEXT change=remove|recolour|mirror|redraw|move|add
//        [item=ITEM] [hue=DEG] [saturation=S] [brightness=B] [dx=DX] [dy=DY]
//        [art=ART|draw=SHAPE x=X y=Y h=H rot=DEG] [under=ITEM] [KEY=VALUE]
//
// Both pictures are 1224 x 526, drawn at half size; items are layered in
// order with (x, y) the bottom centre of each drawing, shadowed unless
// "flat", in a hollow of the ground fitted to it with "recess", lit like a
// room with "light", with an ink contour and washed colours with "inked";
// "paper" shows the paper's fibre through everything; "oils" paints the
// whole in oils in a gilt frame BORDER wide. Each "diff" changes one item (recolour, mirror,
// redraw it with its keys replaced by the diff's, move it by dx, dy), takes
// it away, or adds a drawing over every item or under the item named. The
// change's rectangle is every pixel it alters, with a margin, out to the
// 8 x 8 blocks of the JPEG; picture B is A with each change copied in
// within its rectangle. The build fails when a change alters fewer than
// MIN_CHANGED pixels visibly, when two rectangles overlap, when the written
// pictures differ anywhere outside the rectangles or differ in fewer than
// MIN_CHANGED pixels inside one, or when a description does not fit the list.
#include "differences.h"
#include "paint.h"
#include "stilllife.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

const int PAIR_W = 1224, PAIR_H = 526;
const int SHADOW_MARGIN = 12;
const int INK_MARGIN = 3;
const int MARGIN = 6, BLOCK = 8;
const double LIST_WIDTH = 110, LIST_MIN_SIZE = 12;

Canvas rawDrawing(const Job& job, const Entry& e)
{
    if (e.has("draw"))
        return drawObject(e, e.num("h"));
    return renderArt(job, e.str("art"), e.num("h"));
}

bool hasWord(const Entry& e, const char* word)
{
    return std::find(e.words.begin(), e.words.end(), word) != e.words.end();
}

Placed placeDrawing(Canvas raw, const Entry& e, bool light)
{
    Canvas turned = rotated(std::move(raw), e.num("rot", 0));
    // "inked": painted on paper with an ink contour around it.
    const int ink = hasWord(e, "inked") ? INK_MARGIN : 0;
    if (ink)
        turned = inkOutlined(turned, ink);
    const int margin = hasWord(e, "flat") ? 0 : SHADOW_MARGIN;
    Canvas shadowed = margin ? withShadow(turned, 5, 0.55, 6, 5, margin) : std::move(turned);
    const int x = int(std::lround(e.num("x") - (shadowed.width() - 2 * margin - 2 * ink) / 2.0)) - margin - ink;
    const int y = int(std::lround(e.num("y") - (shadowed.height() - 2 * margin - 2 * ink))) - margin - ink;
    if (light)
        gradeItem(shadowed, x, y, WIDE_ROOM);
    return Placed{std::move(shadowed), x, y};
}

// The item's line with the diff's keys over its own.
Entry redrawn(const Entry& item, const Entry& diff)
{
    Entry e = item;
    for (const auto& kv : diff.values)
        if (kv.first != "desc" && kv.first != "change" && kv.first != "item")
            e.values[kv.first] = kv.second;
    return e;
}

PixelRect blockRect(const PixelRect& r)
{
    const auto down = [](int v) { return std::max(0, v / BLOCK * BLOCK); };
    const auto up = [](int v, int limit) { return std::min(limit, (v + BLOCK - 1) / BLOCK * BLOCK); };
    return PixelRect{down(r.x0 - MARGIN), down(r.y0 - MARGIN), up(r.x1 + MARGIN, PAIR_W), up(r.y1 + MARGIN, PAIR_H)};
}

struct PairDiff {
    const Entry* line;
    PixelRect rect;
};

void paintPair(Job& job, const Entry& pairFile)
{
    const std::vector<Entry> lines = readManifest(pairFile.file);
    if (lines.empty() || lines[0].kind != "pair")
        pairFile.fail("a picture-pair manifest starts with a \"pair\" line");
    const Entry& head = lines[0];
    const std::string id = head.name;
    const uint64_t seed = Rng::seedOf(id) + head.integer("seed", 0);
    const bool light = hasWord(head, "light");
    const int oils = head.integer("oils", 0);
    const bool paper = hasWord(head, "paper");
    const auto fail = [&](const Entry& e, const std::string& what) {
        e.fail("scene " + id + ", difference \"" + e.name + "\": " + what);
    };

    Canvas ground = drawGround(head, PAIR_W, PAIR_H, seed);
    // Items with "recess" lie in a hollow fitted to them.
    for (const Entry& e : lines)
        if (e.kind == "item" && hasWord(e, "recess")) {
            Canvas turned = rotated(rawDrawing(job, e), e.num("rot", 0));
            Canvas hollow(PAIR_W, PAIR_H);
            const double x = e.num("x") - turned.width() / 2.0, y = e.num("y") - turned.height();
            for (int dx = -3; dx <= 3; dx += 3)
                for (int dy = -3; dy <= 3; dy += 3)
                    hollow.draw(turned, x + dx, y + dy);
            blur(hollow, 9);
            cairo_set_source_rgba(ground.cr(), 0.02, 0.04, 0.02, 0.75);
            cairo_mask_surface(ground.cr(), hollow.surface(), 0, 0);
        }
    if (light)
        lightRoom(ground, WIDE_ROOM);
    LayeredPicture picture(std::move(ground), Canvas(PAIR_W, PAIR_H), [seed, oils, paper](Canvas& c) {
        if (oils)
            paintInOils(c, seed, oils);
        else if (paper)
            paintOnPaper(c, seed);
        else
            finishAt(c, seed, c.width(), c.height(), 0, 0);
    });
    std::vector<const Entry*> items;
    std::string endSpeech;
    std::vector<std::string> finalPuzzles;
    for (const Entry& e : lines) {
        if (e.kind == "item") {
            if (picture.indexOf(e.name) >= 0)
                e.fail("the item \"" + e.name + "\" is named twice");
            picture.add(e.name, placeDrawing(rawDrawing(job, e), e, light));
            items.push_back(&e);
        } else if (e.kind == "speech") {
            if (e.name != "end")
                e.fail("a picture pair has only an end speech");
            endSpeech = quoteFree(e, e.str("text"));
        } else if (e.kind == "finalpuzzle") {
            finalPuzzles.push_back(e.name);
        } else if (e.kind != "pair" && e.kind != "diff") {
            e.fail("unknown picture-pair line \"" + e.kind + "\"");
        }
    }

    const Canvas a = picture.render();
    Canvas b(PAIR_W, PAIR_H);
    b.draw(a, 0, 0);
    std::vector<PairDiff> diffs;
    for (const Entry& e : lines) {
        if (e.kind != "diff")
            continue;
        const std::string change = e.str("change");
        Change made;
        if (change == "add") {
            made.depth = e.has("under") ? picture.indexOf(e.str("under")) : picture.layerCount();
            if (made.depth < 0)
                fail(e, "no item \"" + e.str("under") + "\" to add under");
            made.extra.reset(new Placed(placeDrawing(rawDrawing(job, e), e, light)));
        } else {
            const int index = picture.indexOf(e.str("item"));
            if (index < 0)
                fail(e, "no item \"" + e.str("item") + "\"");
            made.skip = made.depth = index;
            const Entry& item = *items[index];
            Entry changed = redrawn(item, e);
            if (change == "recolour") {
                Canvas raw = rawDrawing(job, item);
                recolour(raw, e.num("hue", 0), e.num("saturation", 1), e.num("brightness", 1));
                made.extra.reset(new Placed(placeDrawing(std::move(raw), item, light)));
            } else if (change == "mirror") {
                made.extra.reset(new Placed(placeDrawing(mirrored(rawDrawing(job, item)), item, light)));
            } else if (change == "redraw") {
                made.extra.reset(new Placed(placeDrawing(rawDrawing(job, changed), changed, light)));
            } else if (change == "move") {
                changed.values["x"] = std::to_string(item.num("x") + e.num("dx", 0));
                changed.values["y"] = std::to_string(item.num("y") + e.num("dy", 0));
                made.extra.reset(new Placed(placeDrawing(rawDrawing(job, changed), changed, light)));
            } else if (change != "remove") {
                fail(e, "change must be remove, recolour, mirror, redraw, move or add");
            }
        }
        const Canvas c = picture.render(made);
        const Difference d = compare(a, c);
        if (d.visible < MIN_CHANGED)
            fail(e, "the change alters only " + std::to_string(d.visible) + " pixels visibly (at least " +
                        std::to_string(MIN_CHANGED) + ")");
        PairDiff pd{&e, blockRect(d.bounds)};
        for (const PairDiff& other : diffs)
            if (pd.rect.overlaps(other.rect))
                fail(e, "its rectangle " + pd.rect.text() + " overlaps that of \"" + other.line->name + "\"");
        cairo_t* cr = b.cr();
        cairo_save(cr);
        cairo_rectangle(cr, pd.rect.x0, pd.rect.y0, pd.rect.width(), pd.rect.height());
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, c.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        diffs.push_back(pd);
    }
    if (diffs.empty())
        pairFile.fail("scene " + id + " has no differences");

    // The check on the pictures as the game will decode them.
    const std::vector<uint8_t> jpegA = encodeJpegBytes(a, 90, true), jpegB = encodeJpegBytes(b, 90, true);
    int w, h;
    const std::vector<uint8_t> pixelsA = decodeJpegRgb(jpegA, &w, &h), pixelsB = decodeJpegRgb(jpegB, &w, &h);
    for (int y = 0; y < PAIR_H; ++y)
        for (int x = 0; x < PAIR_W; ++x) {
            if (std::any_of(diffs.begin(), diffs.end(), [&](const PairDiff& d) { return d.rect.contains(x, y); }))
                continue;
            const size_t i = (static_cast<size_t>(y) * PAIR_W + x) * 3;
            if (!std::equal(&pixelsA[i], &pixelsA[i] + 3, &pixelsB[i]))
                pairFile.fail("scene " + id + ": the pictures differ at (" + std::to_string(x) + ", " +
                              std::to_string(y) + "), outside every difference's rectangle");
        }
    for (const PairDiff& d : diffs) {
        const int visible = compareRgb(pixelsA, pixelsB, PAIR_W, d.rect).visible;
        if (visible < MIN_CHANGED)
            fail(*d.line, "its rectangle " + d.rect.text() + " differs in only " + std::to_string(visible) +
                              " pixels in the written pictures");
    }
    job.out->writeFile(id + "_a.jpg", jpegA);
    job.out->writeFile(id + "_b.jpg", jpegB);

    Canvas probe(8, 8);
    TextStyle label;
    label.face = "sans";
    label.size = LIST_MIN_SIZE;
    std::ostringstream s;
    s << "# " << id << ": written by contentgen from " << std::filesystem::path(pairFile.file).filename().string()
      << "\npictures " << id << "_a " << id << "_b\n";
    for (const PairDiff& d : diffs) {
        const std::string desc = quoteFree(*d.line, d.line->str("desc"));
        if (textWidth(probe.cr(), label, desc) > LIST_WIDTH)
            fail(*d.line, "\"" + desc + "\" does not fit the list");
        // Name -1: the brush circle; picture 0: the rectangle is given for
        // the upper picture, the same place in the lower.
        s << "diff -1 0 " << d.rect.x0 << " " << d.rect.y0 << " " << d.rect.x1 << " " << d.rect.y1 << "\ndesc " << desc
          << "\n";
    }
    for (const std::string& puzzle : finalPuzzles)
        s << "finalpuzzle " << puzzle << "\n";
    if (!endSpeech.empty())
        s << "endspeech " << endSpeech << "\n";
    job.out->writeText(id + ".txt", s.str());
}

}  // namespace

void addPairPainters(PainterTable& table)
{
    table["pair"] = paintPair;
}
