/*
 * Draws the clip art that stands in a painted room and heaps a manifest's prop and pile clutter
 * onto it. drawClutter walks the lines in order and expands each pile into items with a seeded
 * Rng. It picks each item's drawing within the maxCopies limit, then draws it onto the background
 * or front canvas. renderArt sizes a drawing by its opaque pixels, and place turns, shadows,
 * grades and positions it. suspectSpeech reads the case's lineup texts beside the manifest and
 * passes its text through quoteFree.
 */
#include "sceneparts.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <filesystem>
#include <sstream>

namespace {

// Margin handed to withShadow; place subtracts it from both corner coordinates so the drawing
// inside the shadowed canvas still lands at the entry's point.
const int SHADOW_MARGIN = 12;

}  // namespace

Canvas rotated(Canvas source, double degrees)
{
    // Zero degrees returns the source untouched, skipping a filtered resample.
    if (degrees == 0)
        return source;
    const double a = degrees * M_PI / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // The turned rectangle's bounding box plus 2 pixels; a 100 x 50 drawing at 30 degrees gives
    // ceil(86.6 + 25) + 2 = 114 wide and ceil(50 + 43.3) + 2 = 96 high.
    const int w = int(std::ceil(source.width() * c + source.height() * s)) + 2;
    const int h = int(std::ceil(source.width() * s + source.height() * c)) + 2;
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    // Rotates about the new canvas's centre, with the source centred on it, so no corner is
    // clipped.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, a);
    cairo_set_source_surface(cr, source.surface(), -source.width() / 2.0, -source.height() / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return out;
}

Canvas mirrored(const Canvas& source)
{
    Canvas out(source.width(), source.height());
    cairo_t* cr = out.cr();
    // Translating by the width, then scaling x by -1, maps x to width - x, flipping left to right
    // within the same size.
    cairo_translate(cr, source.width(), 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    cairo_paint(cr);
    return out;
}

Canvas drawPipe(int h)
{
    // Three times as wide as high, leaving room for the stem that runs right from the bowl.
    const int w = h * 3;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The stem is stroked first so the bowl's fill covers its left end.
    cairo_move_to(cr, h * 0.75, h * 0.55);
    cairo_curve_to(cr, w * 0.5, h * 0.75, w * 0.75, h * 0.5, w - 4, h * 0.2);
    cairo_set_line_width(cr, h * 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.12, 0.07, 0.04);
    cairo_stroke(cr);
    cairo_move_to(cr, h * 0.1, h * 0.08);
    cairo_line_to(cr, h * 0.85, h * 0.08);
    cairo_curve_to(cr, h * 0.9, h * 0.7, h * 0.7, h * 0.98, h * 0.48, h * 0.98);
    cairo_curve_to(cr, h * 0.25, h * 0.98, h * 0.05, h * 0.7, h * 0.1, h * 0.08);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, h, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.18, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.62, 0.34, 0.14);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.14, 0.06);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.15, 0.08, 0.03);
    cairo_stroke(cr);
    cairo_save(cr);
    // Squashing y by 0.3 turns the circle into the bowl's oval mouth; the centre's y is divided by
    // 0.3 so it lands at h * 0.08 after scaling.
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, h * 0.475, h * 0.08 / 0.3, h * 0.35, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.08, 0.04, 0.02);
    cairo_fill(cr);
    return c;
}

Placed place(Canvas art, const Entry& e, double rot, const RoomLayout& layout)
{
    Canvas turned = rotated(std::move(art), rot);
    Canvas shadowed = withShadow(turned, 6, 0.5, 7, 5, SHADOW_MARGIN);
    // Centres the turned drawing on the entry's x and stands its bottom on y; x = 400 and a width
    // of 60 give 370, then 358 after the margin.
    const int x = int(std::lround(e.num("x") - turned.width() / 2.0)) - SHADOW_MARGIN;
    const int y = int(std::lround(e.num("y") - turned.height())) - SHADOW_MARGIN;
    gradeItem(shadowed, x, y, layout);
    return Placed{std::move(shadowed), x, y};
}

Canvas renderArt(const Job& job, const std::string& art, double h)
{
    // The rooms stand in a Victorian city: nothing modern, festive or comic.
    if (!job.art->inPeriod(art))
        throw ManifestError("clip art \"" + art + "\" does not fit the game's period (see its period= in the catalogue)");
    // The first render fills a box 2.2h wide and h high; a drawing with no pixels above the alpha
    // threshold of 8 is returned uncropped.
    Canvas first = job.art->render(art, h * 2.2, h);
    int x, y, w, ht;
    if (!first.opaqueBounds(8, &x, &y, &w, &ht))
        return first;
    // Scales up by page height over opaque height, at most 4 times; a 100-pixel render whose
    // opaque part is 50 high is drawn again at 220 x 200. Growth under 5% keeps the first render.
    const double grow = std::min(4.0, double(first.height()) / ht);
    Canvas fitted = grow > 1.05 ? job.art->render(art, h * 2.2 * grow, h * grow) : std::move(first);
    if (!fitted.opaqueBounds(8, &x, &y, &w, &ht))
        return fitted;
    return fitted.crop(x, y, w, ht);
}

double alphaSum(const Canvas& c)
{
    double sum = 0;
    // forEachPixel takes a mutable pixel, hence the const_cast; the lambda only reads the top byte
    // of each pixel.
    const_cast<Canvas&>(c).forEachPixel([&](int, int, uint32_t& p) { sum += p >> 24; });
    return sum;
}

std::string quoteFree(const Entry& e, const std::string& text)
{
    if (text.find('#') != std::string::npos)
        e.fail("a scene text cannot hold \"#\"");
    return text;
}

std::string suspectSpeech(const Entry& e, const std::string& suspect)
{
    namespace fs = std::filesystem;
    // The lineup texts live in a texts directory beside the manifest's own file.
    const fs::path texts = fs::path(e.file).parent_path() / "texts";
    std::vector<fs::path> lineups;
    if (fs::is_directory(texts))
        for (const fs::directory_entry& f : fs::directory_iterator(texts))
            if (f.path().filename().string().rfind("lineup", 0) == 0)
                lineups.push_back(f.path());
    // Sorting fixes the order, so the first lineup file holding the suspect wins whatever order
    // the directory lists them in.
    std::sort(lineups.begin(), lineups.end());
    for (const fs::path& lineup : lineups) {
        std::ifstream in(lineup);
        std::string name, desc;
        bool inBlock = false;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string key, id;
            words >> key;
            // A suspect or culprit line opens a block, which counts only when its id matches; the
            // next such line ends a matching block.
            if (key == "suspect" || key == "culprit") {
                if (inBlock)
                    break;
                words >> id;
                inBlock = id == suspect;
            } else if (inBlock && (key == "name" || key == "desc")) {
                std::string rest;
                std::getline(words, rest);
                // Drops the spaces left between the key and its value.
                rest.erase(0, rest.find_first_not_of(' '));
                (key == "name" ? name : desc) = rest;
            }
        }
        // inBlock is still true only when a matching block was found, whether the loop broke or
        // the file ended.
        if (!inBlock)
            continue;
        if (name.empty() || desc.empty())
            e.fail("the suspect \"" + suspect + "\" has no name or desc line in " + lineup.string());
        // Each literal backslash-n in the text becomes a space; the search resumes at the replaced
        // character.
        for (size_t at = desc.find("\\n"); at != std::string::npos; at = desc.find("\\n", at))
            desc.replace(at, 2, " ");
        // The speech is prefixed with the inspector's speaker tag.
        return quoteFree(e, "inspector|" + name + ". " + desc);
    }
    e.fail("the suspect \"" + suspect + "\" is in no lineup text of the case (texts/lineup*.txt)");
    return "";
}

void drawClutter(const Job& job, const std::vector<Entry>& lines, uint64_t seed, const std::set<std::string>& avoid,
                 const RoomLayout& layout, Canvas& background, Canvas& front, int maxCopies)
{
    Rng rng(seed);
    // Copies of each drawing in the room so far: a pile takes the next of
    // its drawings that has room, else a kindred drawing, or leaves the
    // place empty, so the heap keeps its spacing.
    std::map<std::string, int> copies;
    // Only a positive maxCopies limits anything; operator[] starts an unseen drawing at zero.
    auto full = [&](const std::string& art) { return maxCopies > 0 && copies[art] >= maxCopies; };
    // Every drawing any prop or pile line names, gathered before drawing starts, so a kindred
    // substitute never takes one of them.
    std::set<std::string> named;
    for (const Entry& e : lines) {
        if (e.kind == "prop")
            named.insert(e.name);
        else if (e.kind == "pile")
            for (const std::string& art : e.list("arts"))
                named.insert(art);
    }
    for (const Entry& e : lines) {
        if (e.kind != "prop" && e.kind != "pile")
            continue;
        const bool inFront = std::find(e.words.begin(), e.words.end(), "front") != e.words.end();
        std::vector<std::pair<std::string, Entry>> items;
        if (e.kind == "prop") {
            // A prop over the limit fails the entry, unlike a pile item, which can be replaced or
            // dropped.
            if (full(e.name))
                e.fail("the room already shows the drawing \"" + e.name + "\" " + std::to_string(maxCopies) +
                       " times, and a room shows at most " + std::to_string(maxCopies) + " copies of one drawing");
            ++copies[e.name];
            items.push_back({e.name, e});
        } else {
            const std::vector<std::string> arts = e.list("arts");
            // h holds a height range such as 40:60, read as two numbers around one separator.
            std::istringstream range(e.str("h"));
            double lo = 0, hi = 0;
            char sep;
            if (!(range >> lo >> sep >> hi))
                e.fail("h must be LOW:HIGH");
            const int count = e.integer("count"), rows = e.integer("rows", 1);
            const double w = e.num("w");
            for (int row = 0; row < rows; ++row)
                for (int k = 0; k < count; ++k) {
                    Entry item = e;
                    // Each item gets an equal slot with 30% jitter, odd rows shifted half a slot;
                    // w = 300 and count = 5 give slots of 60, so item 2 sits at x + 150 plus or
                    // minus 18.
                    const double slot = w / count;
                    item.values["x"] = std::to_string(e.num("x") + slot * (k + 0.5) + rng.range(-slot * 0.3, slot * 0.3) +
                                                      (row % 2) * slot * 0.5);
                    // Later rows stand nearer the viewer.
                    item.values["y"] = std::to_string(e.num("y") + row * e.num("rowstep", 26));
                    item.values["h"] = std::to_string(rng.range(lo, hi));
                    item.values["rot"] = std::to_string(rng.chance(0.3) ? rng.range(-12, 12) : 0.0);
                    // Starts at a random drawing and steps round the list to the first not yet
                    // full.
                    const int drawn = rng.between(0, int(arts.size()) - 1);
                    std::string art;
                    for (size_t step = 0; step < arts.size() && art.empty(); ++step)
                        if (!full(arts[(drawn + step) % arts.size()]))
                            art = arts[(drawn + step) % arts.size()];
                    // Front piles never substitute; with no room left the place stays empty.
                    if (art.empty() && !inFront) {
                        // Its own drawings used up, a pile behind the objects
                        // takes a kindred one from the catalogue that no other
                        // line names and nothing to find looks like.
                        std::vector<std::string> kin;
                        for (const std::string& other : job.art->kin(arts[drawn]))
                            if (!full(other) && !avoid.count(other) && !named.count(other))
                                kin.push_back(other);
                        if (!kin.empty())
                            art = kin[rng.between(0, int(kin.size()) - 1)];
                    }
                    if (!art.empty()) {
                        ++copies[art];
                        items.push_back({art, item});
                    }
                }
        }
        // Items are drawn in line order, so later lines cover earlier ones on the same canvas.
        for (auto& item : items) {
            if (avoid.count(item.first))
                e.fail("clutter \"" + item.first + "\" looks like a findable of this scene");
            Placed p = place(renderArt(job, item.first, item.second.num("h")), item.second,
                             item.second.num("rot", 0), layout);
            (inFront ? front : background).draw(p.canvas, p.x, p.y);
        }
    }
}
