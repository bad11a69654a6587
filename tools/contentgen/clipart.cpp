/*
 * Loads the clip-art manifest into two maps keyed by name: one holds each line, the other its
 * resolved SVG path. A line is stored only after its file exists, its path lies outside the logo,
 * flag and computer folders, its file holds no text or image tags, its name is new and its period
 * is known. Queries reach a line through entry(), which throws for unknown names. aspect() and
 * render() open the SVG afresh on each call through Handle, which releases the librsvg handle when
 * it goes out of scope.
 */
#include "clipart.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// Root that svg= paths are joined to; own= drawings are looked up beside the manifest instead.
const char* const SVG_ROOT = "/usr/share/openclipart/svg/";

// Opens one SVG with librsvg and measures it in pixels; the constructor throws ManifestError when
// the file cannot be read, so a constructed Handle holds a non-null handle.
struct Handle {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;

    explicit Handle(const std::string& path)
    {
        GError* error = nullptr;
        handle = rsvg_handle_new_from_file(path.c_str(), &error);
        if (!handle) {
            // The message is copied into a std::string before g_error_free releases the GError
            // that owns it.
            const std::string why = error ? error->message : "unknown error";
            if (error)
                g_error_free(error);
            throw ManifestError("clip art " + path + " cannot be read: " + why);
        }
        // Fixes the resolution used to turn physical units into pixels, so a length of 1in
        // measures 90 pixels.
        rsvg_handle_set_dpi(handle, 90);
        gboolean ok = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
        // The intrinsic size can be unavailable or zero, for instance for percentage sizes; the
        // fallback takes the logical rectangle of the whole document, which a null element id
        // selects.
        if (!ok || width <= 0 || height <= 0) {
            RsvgRectangle ink, logical;
            rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr);
            width = logical.width;
            height = logical.height;
        }
    }
    ~Handle()
    {
        if (handle)
            g_object_unref(handle);
    }
};

}  // namespace

void Catalogue::load(const std::string& path)
{
    // Each line passes the checks below before the end of the loop body stores it.
    for (const Entry& e : readManifest(path)) {
        if (e.kind != "art")
            e.fail("expected \"art\", found \"" + e.kind + "\"");
        struct stat st;
        const bool own = e.has("own");
        const std::string svg = own ? e.str("own") : e.str("svg");
        // Directory of the manifest with its trailing slash: "content/clipart.txt" gives
        // "content/", and a path without '/' gives an empty string because npos + 1 wraps to 0.
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        const std::string file = own ? folder + "art/" + svg : SVG_ROOT + svg;
        if (stat(file.c_str(), &st) != 0)
            e.fail("clip art " + file + (own ? " does not exist" : " is not installed (package openclipart-svg)"));
        // Brands and flags stay out, and so do drawings whose look depends
        // on installed fonts or embedded bitmaps.
        if (svg.rfind("logos/", 0) == 0 || svg.rfind("computer/", 0) == 0 || svg.find("flags/") != std::string::npos)
            e.fail("clip art " + svg + " is a logo, a flag or a computer icon");
        // The whole file is read as text and searched for tag openings; "<text" also matches
        // longer tag names that begin with it, such as <textPath.
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("<text") != std::string::npos || text.find("<svg:text") != std::string::npos ||
            text.find("<image") != std::string::npos)
            e.fail("clip art " + svg + " holds text or an embedded picture");
        // The duplicate check runs after the file checks, so a repeated name whose file is also
        // bad is reported for the file.
        if (m_art.count(e.name))
            e.fail("clip art \"" + e.name + "\" is listed twice");
        const std::string period = e.str("period");
        if (period != "victorian" && period != "modern" && period != "holiday" && period != "cartoon")
            e.fail("period \"" + period + "\" is none of victorian, modern, holiday, cartoon");
        // Both maps are filled under the same name, which lets fileOf() use at() once entry() has
        // found the name.
        m_art[e.name] = e;
        m_files[e.name] = file;
    }
}

bool Catalogue::inPeriod(const std::string& name) const
{
    return entry(name).str("period") == "victorian";
}

std::string Catalogue::sizeClass(const std::string& name) const
{
    return entry(name).str("size");
}

std::vector<std::string> Catalogue::kin(const std::string& name) const
{
    const Entry& self = entry(name);
    const std::vector<std::string> tags = self.list("tags");
    std::vector<std::string> out;
    // m_art is a std::map, so the result comes out sorted by name. A candidate needs the Victorian
    // period and exactly the same size string. The break adds it once even when it shares several
    // tags.
    for (const auto& art : m_art) {
        if (art.first == name || art.second.str("period") != "victorian" ||
            art.second.str("size") != self.str("size"))
            continue;
        for (const std::string& tag : art.second.list("tags"))
            if (std::find(tags.begin(), tags.end(), tag) != tags.end()) {
                out.push_back(art.first);
                break;
            }
    }
    return out;
}

const std::string& Catalogue::fileOf(const std::string& name) const
{
    // Called only for its throw, so an unknown name gives ManifestError rather than
    // std::out_of_range from at().
    entry(name);
    return m_files.at(name);
}

const Entry& Catalogue::entry(const std::string& name) const
{
    auto it = m_art.find(name);
    if (it == m_art.end())
        throw ManifestError("clip art \"" + name + "\" is not in the catalogue");
    return it->second;
}

double Catalogue::aspect(const std::string& name) const
{
    // The file is opened and parsed again on every call; nothing is cached.
    Handle h(fileOf(name));
    return h.width / h.height;
}

Canvas Catalogue::render(const std::string& name, double maxW, double maxH) const
{
    Handle h(fileOf(name));
    // The smaller ratio keeps the aspect: a 200 x 100 drawing in a 50 x 50 box scales by min(0.25,
    // 0.5) = 0.25 to 50 x 25.
    const double scale = std::min(maxW / h.width, maxH / h.height);
    // Rounded to whole pixels and never below 1, so a very thin drawing still gets a canvas with
    // pixels.
    const int w = std::max(1, static_cast<int>(std::lround(h.width * scale)));
    const int ht = std::max(1, static_cast<int>(std::lround(h.height * scale)));
    Canvas out(w, ht);
    // The viewport is the whole canvas, so the document is drawn at the size just computed.
    RsvgRectangle viewport = {0, 0, static_cast<double>(w), static_cast<double>(ht)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(h.handle, out.cr(), &viewport, &error)) {
        const std::string why = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw ManifestError("clip art \"" + name + "\" does not render: " + why);
    }
    return out;
}
