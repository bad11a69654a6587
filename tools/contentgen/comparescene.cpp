// The differences scene composer: one ".compare" manifest makes the scene's
// picture, every difference's patches and the script "compare<scene>.txt",
// so a difference lies exactly where its patch and its script line say.
//
//   room SCENE preset=study|harbour|bakery|office seed=N
//   speech start|end text="speaker|words"
//   prop ... / pile ...                      clutter (sceneparts.h)
//   diff IMAGE name=NAME change=add|remove|recolour|mirror art=ART|draw=SHAPE x=X y=Y h=H
//        [rot=DEG] [hue=DEG] [saturation=S] [brightness=B] [plural=P]
//        [points=N] [in=upper|lower] [vanish=fade] [speech=S] [puzzle=ID]
//        [puzzlespeech=S] [suspect=NAME]
//   pipes IMAGE x=X y=Y h=H                  the hint pipe, added
//   hat IMAGE art=ART x=X y=Y h=H            the case's hat, added
//
// The picture is a wide room (WIDE_ROOM in room.h, 1224 x 526, drawn at half
// size); (x, y) is the bottom centre of a drawing on it. A removed,
// recoloured or mirrored object stands in the picture; an added one does
// not. Both pictures of the scene show that one picture; each difference is
// a patch, "IMAGE_b_1_p" over the upper picture and "IMAGE_a_2_p" over the
// lower one (only one of them with in=), drawn from the picture with the
// change made; its "_f" is the changed object (the removed one for a
// removal), which flies to the list when found. The build fails when a change
// alters fewer than MIN_CHANGED pixels visibly, when a patch is under 16
// screen pixels, lies under the frame or overlaps another, or when a name
// does not fit the list.
#include "differences.h"
#include "paint.h"
#include "stilllife.h"
#include "text.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

// The frame drawn over each picture ("comparison_frames", border 16) and a
// margin inside it.
const int FRAME = 20;
const int MIN_HIT = 32;
// Patches of two differences keep this far apart.
const int SPACING = 4;
// The list's column and the smallest size its font is fitted down to.
const double LIST_WIDTH = 110, LIST_MIN_SIZE = 12;

Canvas copyOf(const Canvas& c)
{
    Canvas out(c.width(), c.height());
    out.draw(c, 0, 0);
    return out;
}

struct SceneDiff {
    const Entry* line;
    std::string kind;  // "object", "pipes" or "hat"
    std::string change;
    int layer = -1;
    Change made;
    Canvas patch{1, 1};
    PixelRect bounds;
};

Canvas drawingOf(const Job& job, const Entry& e)
{
    if (e.kind == "pipes")
        return drawPipe(e.integer("h"));
    if (e.has("draw"))
        return drawObject(e, e.num("h"));
    return renderArt(job, e.str("art"), e.num("h"));
}

// The object as the change leaves it, placed; null for a removal.
std::unique_ptr<Placed> changedDrawing(const Job& job, const Entry& e, const std::string& change)
{
    if (change == "remove")
        return nullptr;
    Canvas raw = drawingOf(job, e);
    if (change == "recolour") {
        if (!e.has("hue") && !e.has("saturation") && !e.has("brightness"))
            e.fail("a recolour needs hue=, saturation= or brightness=");
        recolour(raw, e.num("hue", 0), e.num("saturation", 1), e.num("brightness", 1));
    } else if (change == "mirror") {
        raw = mirrored(raw);
    } else if (change != "add") {
        e.fail("change must be add, remove, recolour or mirror, not \"" + change + "\"");
    }
    return std::unique_ptr<Placed>(new Placed(place(std::move(raw), e, e.num("rot", 0), WIDE_ROOM)));
}

void writeLayer(Job& job, const std::string& name, const Canvas& drawing, int x, int y, uint64_t seed)
{
    Canvas finished = copyOf(drawing);
    finishAt(finished, seed, WIDE_ROOM.w, WIDE_ROOM.h, x, y);
    Canvas whole(WIDE_ROOM.w, WIDE_ROOM.h);
    whole.draw(finished, x, y);
    PictureFormat trimmed;
    trimmed.trim = true;
    job.out->writePicture(name, whole, trimmed);
}

void paintCompareScene(Job& job, const Entry& sceneFile)
{
    const std::vector<Entry> lines = readManifest(sceneFile.file);
    if (lines.empty() || lines[0].kind != "room")
        sceneFile.fail("a differences manifest starts with a \"room\" line");
    const Entry& room = lines[0];
    const std::string id = room.name;
    const uint64_t seed = Rng::seedOf(id) + room.integer("seed", 0);
    const auto fail = [&](const Entry& e, const std::string& what) {
        e.fail("scene " + id + ", difference \"" + e.name + "\": " + what);
    };

    Canvas ground = paintRoom(room.str("preset"), seed, WIDE_ROOM);
    lightRoom(ground, WIDE_ROOM);
    Canvas cover(WIDE_ROOM.w, WIDE_ROOM.h);
    drawClutter(job, lines, seed, {}, WIDE_ROOM, ground, cover);
    LayeredPicture picture(std::move(ground), std::move(cover),
                           [seed](Canvas& c) { finishAt(c, seed, c.width(), c.height(), 0, 0); });

    std::vector<SceneDiff> diffs;
    std::string startSpeech, endSpeech;
    for (const Entry& e : lines) {
        if (e.kind == "speech") {
            (e.name == "start" ? startSpeech : endSpeech) = quoteFree(e, e.str("text"));
            continue;
        }
        if (e.kind != "diff" && e.kind != "pipes" && e.kind != "hat") {
            if (e.kind != "room" && e.kind != "prop" && e.kind != "pile")
                e.fail("unknown differences line \"" + e.kind + "\"");
            continue;
        }
        SceneDiff d;
        d.line = &e;
        d.kind = e.kind == "diff" ? "object" : e.kind;
        d.change = e.kind == "diff" ? e.str("change") : "add";
        if (d.change != "add") {
            d.layer = picture.layerCount();
            picture.add(e.name, place(drawingOf(job, e), e, e.num("rot", 0), WIDE_ROOM));
        }
        d.made.extra = changedDrawing(job, e, d.change);
        diffs.push_back(std::move(d));
    }
    for (SceneDiff& d : diffs) {
        d.made.skip = d.layer;
        d.made.depth = d.layer >= 0 ? d.layer : picture.layerCount();
    }

    const Canvas base = picture.render();
    const PixelRect inside{FRAME, FRAME, WIDE_ROOM.w - FRAME, WIDE_ROOM.h - FRAME};
    for (SceneDiff& d : diffs) {
        const Entry& e = *d.line;
        const Canvas changed = picture.render(d.made);
        const Difference diff = compare(base, changed);
        if (diff.visible < MIN_CHANGED)
            fail(e, "the change alters only " + std::to_string(diff.visible) + " pixels visibly (at least " +
                        std::to_string(MIN_CHANGED) + ")");
        d.patch = patchOf(base, changed);
        int x, y, w, h;
        d.patch.opaqueBounds(0, &x, &y, &w, &h);
        d.bounds = PixelRect{x, y, x + w, y + h};
        if (w < MIN_HIT || h < MIN_HIT)
            fail(e, "its patch " + d.bounds.text() + " is too small to find");
        if (!d.bounds.inside(inside))
            fail(e, "its patch " + d.bounds.text() + " reaches under the frame");
        for (const SceneDiff& other : diffs) {
            if (&other == &d)
                break;
            if (d.bounds.grown(SPACING).overlaps(other.bounds))
                fail(e, "its patch " + d.bounds.text() + " overlaps that of \"" + other.line->name + "\"");
        }
    }

    PictureFormat photo;
    photo.jpeg = true;
    photo.quality = 90;
    photo.fullChroma = true;
    job.out->writePicture(id + "_pic", base, photo);
    PictureFormat trimmed;
    trimmed.trim = true;
    for (const SceneDiff& d : diffs) {
        const Entry& e = *d.line;
        const std::string where = e.str("in", "both");
        if (where != "both" && where != "upper" && where != "lower")
            fail(e, "in must be upper or lower");
        // "_b_" patches lie over the upper picture, "_a_" over the lower.
        std::vector<std::string> variants;
        if (where == "both")
            variants = {"_b_1", "_a_2"};
        else
            variants = {where == "upper" ? "_b_1" : "_a_1"};
        const Placed& flier = d.made.extra ? *d.made.extra : picture.layer(d.layer);
        for (const std::string& v : variants) {
            job.out->writePicture(e.name + v + "_p", d.patch, trimmed);
            writeLayer(job, e.name + v + "_f", flier.canvas, flier.x, flier.y, seed);
        }
    }

    // The list's names fit its column.
    Canvas probe(8, 8);
    TextStyle label;
    label.face = "sans";
    label.size = LIST_MIN_SIZE;
    for (const SceneDiff& d : diffs) {
        if (d.kind != "object")
            continue;
        const Entry& e = *d.line;
        const std::string name = quoteFree(e, e.str("name"));
        if (name.find('%') != std::string::npos)
            fail(e, "a name cannot hold \"%\"");
        const std::string longest = e.has("plural") ? "2 of 2 " + e.str("plural") : name;
        if (textWidth(probe.cr(), label, longest) > LIST_WIDTH)
            fail(e, "\"" + longest + "\" does not fit the list");
    }

    std::ostringstream s;
    s << "# " << id << ": written by contentgen from " << std::filesystem::path(sceneFile.file).filename().string()
      << "\npictures " << id << "_pic " << id << "_pic\n";
    if (!startSpeech.empty())
        s << "startspeech " << startSpeech << "\n";
    for (const SceneDiff& d : diffs) {
        const Entry& e = *d.line;
        const std::string pattern = e.name + "_%c";
        if (d.kind == "pipes") {
            s << "pipes " << pattern << "\n";
            continue;
        }
        if (d.kind == "hat") {
            s << "deerstalkerhat " << pattern << "\n";
            continue;
        }
        s << "object " << e.integer("points", 100) << " " << pattern << " " << e.str("name");
        if (e.has("plural"))
            s << "%" << quoteFree(e, e.str("plural"));
        s << "\n";
        if (e.str("vanish", "fly") == "fade")
            s << "vanishmode 1\n";
        if (e.has("speech"))
            s << "speech " << quoteFree(e, e.str("speech")) << "\n";
        if (e.has("puzzle"))
            s << "puzzle " << e.str("puzzle") << " " << quoteFree(e, e.str("puzzlespeech", "")) << "\n";
        if (e.has("suspect"))
            s << "suspect " << e.str("suspect") << "\nsuspectspeech " << e.str("suspect") << " "
              << suspectSpeech(e, e.str("suspect")) << "\n";
    }
    if (!endSpeech.empty())
        s << "endspeech " << endSpeech << "\n";
    job.out->writeText("compare" + id + ".txt", s.str());
}

}  // namespace

void addComparePainters(PainterTable& table)
{
    table["compare"] = paintCompareScene;
}
