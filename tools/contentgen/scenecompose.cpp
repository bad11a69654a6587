// The hidden-object scene composer: one ".scene" manifest makes the room
// picture, every object's pictures and the scene's script
// "evidence<scene>.txt", so names and places cannot drift apart.
//
//   room SCENE preset=study|harbour|bakery|cabinet seed=N [silhouette]
//   speech start|end text="speaker|words"
//   group NAME [plural=P] [speech=S] [sequential=PARENT] [puzzle=ID]
//              [puzzlespeech=S] [suspect=NAME]
//   find IMAGE art=ART x=X y=Y h=H [rot=DEG] [points=N] [glow]
//   pipes IMAGE x=X y=Y h=H                 the hint pipe (drawn, not clip art)
//   hat IMAGE art=ART x=X y=Y h=H           the case's hat
//   prop ART x=X y=Y h=H [rot=DEG] [front]  clutter
//   pile LABEL arts=A,B,.. x=X y=Y w=W h=LO:HI count=N [rows=R] [front]
//
// (x, y) is the bottom centre of a drawing on the room's canvas (twice the
// screen); h its height. Clutter is baked into the room picture; "front"
// clutter is drawn over the objects, which therefore lose those pixels from
// their "_p" (as it lies) picture, while "_f" is the whole object. The build
// fails when an object shows less than half of itself, when its hit
// rectangle is under 16 screen pixels, when it reaches down under the
// suspects row, when two objects overlap, when clutter
// repeats a findable's drawing, or when a list name does not fit its column.
#include "paint.h"
#include "sceneparts.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

namespace {

const double MIN_VISIBLE = 0.5;
const int MIN_HIT = 32;
// The suspects row stands over the room's bottom (screen y 529 on); what
// lies there could not be seen or clicked.
const int SUSPECT_ROW_TOP = (529 - 17) * 2;
// An outline that fills this share of its rectangle or ellipse is plain.
const double PLAIN_FILL = 0.86;
// Clutter repeats a drawing at most this often in one room.
const int MAX_COPIES = 2;
const double LABEL_WIDTH = 150, LABEL_MIN_SIZE = 14;
// Silhouettes are drawn at half size in the left panel's card, which holds
// two, centred on (88, 219) and (88, 339): the card's top (186) leaves the
// first 33 pixels above its centre.
const int SILHOUETTE_W = 260, SILHOUETTE_H = 132, SILHOUETTE_SLOTS = 2;

// A silhouette a player cannot name: an outline that fills the rectangle
// around it, at any turn (a letter, an envelope), or matches the ellipse
// inside that rectangle (a ball, a plate). Returns "rectangle", "circle" or
// "" for an outline of its own.
std::string plainOutline(const Canvas& art)
{
    const std::vector<uint8_t> px = art.rgba();
    std::vector<std::pair<double, double>> points;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (px[(y * art.width() + x) * 4 + 3] >= 128)
                points.push_back({x + 0.5, y + 0.5});
    if (points.empty())
        return "";
    double bestFill = 0, bestOval = 0;
    for (int degrees = 0; degrees < 90; degrees += 2) {
        const double a = degrees * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
        for (const auto& p : points) {
            const double u = p.first * c + p.second * sn, v = -p.first * sn + p.second * c;
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        const double ru = (u1 - u0 + 1) / 2, rv = (v1 - v0 + 1) / 2, cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
        long inOval = 0;
        for (const auto& p : points) {
            const double du = (p.first * c + p.second * sn - cu) / ru, dv = (-p.first * sn + p.second * c - cv) / rv;
            inOval += du * du + dv * dv <= 1;
        }
        const double n = double(points.size()), oval = M_PI * ru * rv;
        bestFill = std::max(bestFill, n / (4 * ru * rv));
        bestOval = std::max(bestOval, inOval / (n + oval - inOval));
    }
    return bestFill >= PLAIN_FILL ? "rectangle" : bestOval >= PLAIN_FILL ? "circle" : "";
}

struct Findable {
    const Entry* line;
    std::string image, art, kind;
    int points = 100;
    bool glow = false;
    std::unique_ptr<Placed> placed;
};

struct Group {
    const Entry* line;
    std::vector<Findable*> items;
};

void paintScene(Job& job, const Entry& sceneFile)
{
    const std::vector<Entry> lines = readManifest(sceneFile.file);
    if (lines.empty() || lines[0].kind != "room")
        sceneFile.fail("a scene manifest starts with a \"room\" line");
    const Entry& room = lines[0];
    const std::string id = room.name;
    const bool silhouette = std::find(room.words.begin(), room.words.end(), "silhouette") != room.words.end();
    const uint64_t seed = Rng::seedOf(id) + room.integer("seed", 0);

    // Objects first, so that the clutter can be checked against them.
    std::vector<Group> groups;
    std::vector<std::unique_ptr<Findable>> findables;
    std::set<std::string> findArts;
    std::string startSpeech, endSpeech;
    for (const Entry& e : lines) {
        if (e.kind == "group") {
            groups.push_back(Group{&e, {}});
        } else if (e.kind == "find" || e.kind == "pipes" || e.kind == "hat") {
            std::unique_ptr<Findable> f(new Findable());
            f->line = &e;
            f->image = e.name;
            f->kind = e.kind;
            f->points = e.integer("points", 100);
            f->glow = std::find(e.words.begin(), e.words.end(), "glow") != e.words.end();
            f->art = e.kind == "pipes" ? "pipe" : e.str("art");
            if (!findArts.insert(f->art).second)
                e.fail("the drawing \"" + f->art + "\" is found twice in one scene");
            const double h = e.num("h");
            f->placed.reset(
                new Placed(place(e.kind == "pipes" ? drawPipe(int(h)) : renderArt(job, f->art, h), e, e.num("rot", 0))));
            if (e.kind == "find") {
                if (groups.empty())
                    e.fail("\"find\" before any \"group\"");
                groups.back().items.push_back(f.get());
            }
            findables.push_back(std::move(f));
        } else if (e.kind == "speech") {
            (e.name == "start" ? startSpeech : endSpeech) = quoteFree(e, e.str("text"));
        } else if (e.kind != "room" && e.kind != "prop" && e.kind != "pile") {
            e.fail("unknown scene line \"" + e.kind + "\"");
        }
    }

    // The room and its clutter, back to front.
    Canvas background = paintRoom(room.str("preset"), seed);
    lightRoom(background);
    Canvas front(ROOM_W, ROOM_H);
    drawClutter(job, lines, seed, findArts, HIDDEN_ROOM, background, front, MAX_COPIES);
    background.draw(front, 0, 0);
    addGrain(background, seed, 0.025);
    vignette(background, 0.45, 0.6);
    job.out->writePicture(id + "_bg", background, PictureFormat{true, 86, false});

    // Each object whole and as it lies under the front clutter.
    const std::vector<uint8_t> frontPixels = front.rgba();
    std::vector<std::pair<std::array<int, 4>, std::string>> hits;
    for (const auto& f : findables) {
        Canvas whole(ROOM_W, ROOM_H);
        whole.draw(f->placed->canvas, f->placed->x, f->placed->y);
        if (f->placed->x < 0 || f->placed->y < 0 || f->placed->x + f->placed->canvas.width() > ROOM_W ||
            f->placed->y + f->placed->canvas.height() > ROOM_H)
            sceneFile.fail("\"" + f->image + "\" reaches outside the room");
        std::vector<uint8_t> lying = whole.rgba();
        for (size_t i = 3; i < lying.size(); i += 4)
            lying[i] = uint8_t(lying[i] * (255 - frontPixels[i]) / 255);
        Canvas lyingCanvas(ROOM_W, ROOM_H);
        lyingCanvas.setRgba(lying);
        const double visible = alphaSum(lyingCanvas) / std::max(1.0, alphaSum(whole));
        if (visible < MIN_VISIBLE)
            sceneFile.fail("\"" + f->image + "\" shows only " + std::to_string(int(visible * 100)) + " % of itself");
        int x, y, w, h;
        if (!lyingCanvas.opaqueBounds(0, &x, &y, &w, &h) || w < MIN_HIT || h < MIN_HIT)
            sceneFile.fail("\"" + f->image + "\" is too small to find");
        if (y + h > SUSPECT_ROW_TOP)
            sceneFile.fail("\"" + f->image + "\" lies under the suspects row");
        for (const auto& hit : hits) {
            const std::array<int, 4>& other = hit.first;
            if (x < other[2] && other[0] < x + w && y < other[3] && other[1] < y + h)
                sceneFile.fail("\"" + f->image + "\" overlaps \"" + hit.second + "\"");
        }
        hits.push_back({{x, y, x + w, y + h}, f->image});
        PictureFormat trimmed;
        trimmed.trim = true;
        job.out->writePicture(f->image + "_1_f", whole, trimmed);
        job.out->writePicture(f->image + "_1_p", lyingCanvas, trimmed);
    }

    // The list's names must fit their column at a readable size.
    Canvas probe(8, 8);
    TextStyle label;
    label.face = "sans";
    label.size = LABEL_MIN_SIZE;
    for (const Group& g : groups)
        if (textWidth(probe.cr(), label, g.line->name) > LABEL_WIDTH)
            g.line->fail("the name \"" + g.line->name + "\" does not fit the list");
    // Each group's outline stands in the list: every findable of a silhouette
    // room must be one a player can name from its shape.
    if (silhouette)
        for (const Group& g : groups)
            for (const Findable* f : g.items) {
                const std::string plain = plainOutline(renderArt(job, f->art, SILHOUETTE_H - 12));
                if (!plain.empty())
                    f->line->fail("in the silhouette room " + id + ", the outline of \"" + f->image + "\" (" +
                                  f->art + ") is a plain " + plain + ", which a player cannot recognise");
            }
    // A group that follows another takes the next slot when it appears.
    if (silhouette && groups.size() > SILHOUETTE_SLOTS)
        room.fail("a silhouette room shows at most " + std::to_string(SILHOUETTE_SLOTS) +
                  " outlines in the list panel, and this one has " + std::to_string(groups.size()) + " groups");

    // The script, from the same lines.
    std::ostringstream s;
    s << "# " << id << ": written by contentgen from " << std::filesystem::path(sceneFile.file).filename().string()
      << "\nbackground " << id << "_bg\n";
    if (!startSpeech.empty())
        s << "startspeech " << startSpeech << "\n";
    int k = 0;
    for (const Group& g : groups) {
        const Entry& e = *g.line;
        if (g.items.empty())
            e.fail("a group without objects");
        const bool sequential = e.has("sequential");
        if (sequential)
            s << "sequentialevidence " << e.str("sequential") << "%" << e.name << "\n";
        else
            s << "evidence " << e.name << "\n";
        if (e.has("plural"))
            s << "plural " << quoteFree(e, e.str("plural")) << "\n";
        if (e.has("speech"))
            s << "speech " << quoteFree(e, e.str("speech")) << "\n";
        for (const Findable* f : g.items)
            s << (sequential ? "sequentialitem " : "item ") << f->points << " " << f->image
              << (f->glow ? " AddGlow" : "") << "\n";
        if (e.has("suspect"))
            s << "suspect " << e.str("suspect") << "\nsuspectspeech " << e.str("suspect") << " "
              << suspectSpeech(e, e.str("suspect")) << "\n";
        if (e.has("puzzle"))
            s << "puzzle " << e.str("puzzle") << " " << quoteFree(e, e.str("puzzlespeech", "")) << "\n";
        ++k;
        if (silhouette) {
            const std::string name = id + "_sil" + std::to_string(k);
            Canvas art = renderArt(job, g.items[0]->art, SILHOUETTE_H - 12);
            Canvas shape(SILHOUETTE_W, SILHOUETTE_H);
            const double scale = std::min(1.0, (SILHOUETTE_W - 20.0) / art.width());
            const double ox = (SILHOUETTE_W - art.width() * scale) / 2, oy = (SILHOUETTE_H - art.height() * scale) / 2;
            cairo_t* cr = shape.cr();
            cairo_translate(cr, ox, oy);
            cairo_scale(cr, scale, scale);
            cairo_set_source_rgba(cr, 0.95, 0.85, 0.6, 0.9);
            for (int dx = -2; dx <= 2; dx += 4)
                cairo_mask_surface(cr, art.surface(), dx, dx);
            cairo_set_source_rgba(cr, 0.16, 0.1, 0.05, 1);
            cairo_mask_surface(cr, art.surface(), 0, 0);
            job.out->writePicture(name, shape);
            s << "silhouette " << name << "\n";
        }
    }
    for (const auto& f : findables) {
        if (f->kind == "pipes")
            s << "pipes " << f->image << "\n";
        else if (f->kind == "hat")
            s << "deerstalkerhat " << f->image << "\n";
    }
    if (!endSpeech.empty())
        s << "endspeech " << endSpeech << "\n";
    job.out->writeText("evidence" + id + ".txt", s.str());
}

}  // namespace

void addRoomPainters(PainterTable& table)
{
    table["scene"] = paintScene;
}
