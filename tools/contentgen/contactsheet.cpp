/*
 * Builds review images out of finished packs. drawContactSheets tiles every PNG and JPEG of a pack
 * folder into 200 x 150 cells, 64 to a 1600 x 1200 page, then previews each scene named by an
 * "evidence*.txt" file. drawRoomSheets collects the room line of every case's .scene and .compare
 * manifest and paints two matching pages: the bare room, and the room as built in the work folder.
 * loadJpeg, checker, drawScenePreview and drawRoomCell are helpers; any surface they return
 * belongs to the caller, who destroys it.
 */
#include "contactsheet.h"

#include "canvas.h"
#include "manifest.h"
#include "paint.h"
#include "room.h"
#include "text.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 1600 / 200 and 1200 / 150 give an 8 x 8 grid; cell 10 sits at column 2, row 1, so its top-left
// corner is (400, 150). LABEL_H is the strip kept free for the caption under each picture.
const int SHEET_W = 1600, SHEET_H = 1200, CELL_W = 200, CELL_H = 150, LABEL_H = 18;

// Decodes a JPEG into an opaque cairo image surface. It returns nullptr only when the file cannot
// be opened; otherwise the caller owns the surface.
cairo_surface_t* loadJpeg(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Asks libjpeg to convert any source colour space, such as greyscale or YCbCr, to three bytes
    // per pixel, which the packing loop below assumes.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = cinfo.output_width, h = cinfo.output_height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The row index is read before jpeg_read_scanlines, because that call advances
        // output_scanline.
        const int y = cinfo.output_scanline;
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        uint32_t* out = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            out[x] = 0xff000000u | (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
    }
    // Cairo must be told about pixels written straight into its buffer before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(f);
    return s;
}

// Fills the rectangle with 8-pixel squares in two greys. The last column and row are cut with min,
// so a 20-pixel width gives squares 8, 8 and 4 wide and nothing spills past the picture.
void checker(cairo_t* cr, double x, double y, double w, double h)
{
    for (int cy = 0; cy * 8 < h; ++cy)
        for (int cx = 0; cx * 8 < w; ++cx) {
            const double v = (cx + cy) % 2 ? 0.78 : 0.9;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + cx * 8, y + cy * 8, std::min(8.0, w - cx * 8), std::min(8.0, h - cy * 8));
            cairo_fill(cr);
        }
}

// A hidden-object room as the player first sees it: "<scene>_bg" with
// every object's "_p" picture at its ".spec" place, at screen size.
void drawScenePreview(const fs::path& packDir, const std::string& scene, const std::string& outPath)
{
    // Without the background JPEG nothing is written to outPath; drawRoomSheets then gets an error
    // surface from the missing PNG, and drawRoomCell draws only its label.
    cairo_surface_t* bg = loadJpeg((packDir / (scene + "_bg.jpg")).string());
    if (!bg)
        return;
    const int w = cairo_image_surface_get_width(bg), h = cairo_image_surface_get_height(bg);
    // The page is half the background's size and the context is scaled by 0.5, so .spec
    // coordinates stay in the background's full-size pixels.
    Canvas page(w / 2, h / 2);
    cairo_t* cr = page.cr();
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, bg, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(bg);
    std::vector<fs::path> parts;
    for (const fs::directory_entry& f : fs::directory_iterator(packDir)) {
        const std::string name = f.path().filename().string();
        // Keeps files that start with the scene name and an underscore and end in "_p.png"; the
        // size test keeps substr from reading before the start of a short name.
        if (name.rfind(scene + "_", 0) == 0 && name.size() > 6 && name.substr(name.size() - 6) == "_p.png")
            parts.push_back(f.path());
    }
    // Sorting fixes the paint order, so a later name is drawn over an earlier one on every run.
    std::sort(parts.begin(), parts.end());
    for (const fs::path& part : parts) {
        std::ifstream placement(part.parent_path() / (part.stem().string() + ".spec"));
        std::string word;
        int cw, ch, x = 0, y = 0;
        // A missing or short .spec file leaves x and y at 0, so that part is drawn at the top-left
        // corner.
        placement >> word >> cw >> ch >> x >> y;
        cairo_surface_t* s = cairo_image_surface_create_from_png(part.string().c_str());
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }
    const std::vector<uint8_t> bytes = encodePngBytes(page);
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writePng(const Canvas& page, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodePngBytes(page);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One labelled cell of a room sheet: the picture scaled into it.
void drawRoomCell(Canvas& page, int cell, cairo_surface_t* s, const std::string& text)
{
    // Lays one picture into a cell the way drawContactSheets does, but without the checkerboard.
    // Here the scale is not capped at 1, so small pictures are enlarged to fill the 192 x 126 box.
    const int cols = SHEET_W / CELL_W;
    const double cx = (cell % cols) * CELL_W, cy = (cell / cols) * CELL_H;
    const double boxW = CELL_W - 8, boxH = CELL_H - LABEL_H - 6;
    cairo_t* cr = page.cr();
    // A null or failed surface leaves the cell empty apart from its label.
    if (s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // The smaller ratio fits the whole picture, and the offsets centre it: a 612 x 263 room
        // gives k = min(192 / 612, 126 / 263), about 0.314.
        const double k = std::min(boxW / w, boxH / h);
        cairo_save(cr);
        cairo_translate(cr, cx + 4 + (boxW - w * k) / 2, cy + 3 + (boxH - h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    TextStyle label;
    label.face = "sans";
    label.size = 11;
    label.fill = rgb(0x202020);
    drawTextLine(page, label, text, cx + CELL_W / 2.0, cy + CELL_H - 5, Align::Centre);
}

}  // namespace

// Always returns 0; both page sets are written even when some finished pictures are missing.
int drawRoomSheets(const std::string& contentDir, const std::string& workDir, const std::string& outDir)
{
    struct Room {
        int caseNumber;
        std::string id, preset, pack;
        bool wide;
        uint64_t seed;
    };
    std::vector<Room> rooms;
    for (const fs::directory_entry& folder : fs::directory_iterator(contentDir)) {
        const std::string pack = folder.path().filename().string();
        // Only folders whose names start with "case_" are read; the digits after the prefix give
        // the case number.
        if (pack.rfind("case_", 0) != 0)
            continue;
        for (const fs::directory_entry& f : fs::directory_iterator(folder.path())) {
            const std::string ext = f.path().extension().string();
            if (ext != ".scene" && ext != ".compare")
                continue;
            const std::vector<Entry> lines = readManifest(f.path().string());
            if (lines.empty() || lines[0].kind != "room")
                continue;
            const Entry& room = lines[0];
            // The case number comes from stoi, so "case_2" sorts before "case_10", which plain
            // string order would reverse. The seed is formed as paintCompareScene forms it, so the
            // empty room matches the painted one.
            rooms.push_back({std::stoi(pack.substr(5)), room.name, room.str("preset"), pack, ext == ".compare",
                             Rng::seedOf(room.name) + room.integer("seed", 0)});
        }
    }
    std::sort(rooms.begin(), rooms.end(), [](const Room& a, const Room& b) {
        return a.caseNumber != b.caseNumber ? a.caseNumber < b.caseNumber : a.id < b.id;
    });
    fs::create_directories(outDir);
    // 64 rooms fit a sheet; pages are cut in steps of that size, and the same cell index is used
    // on the empty and the finished page.
    const int perSheet = (SHEET_W / CELL_W) * (SHEET_H / CELL_H);
    for (size_t first = 0; first < rooms.size(); first += perSheet) {
        Canvas empty(SHEET_W, SHEET_H), finished(SHEET_W, SHEET_H);
        for (Canvas* page : {&empty, &finished}) {
            cairo_set_source_rgb(page->cr(), 0.97, 0.96, 0.93);
            cairo_paint(page->cr());
        }
        for (size_t i = first; i < rooms.size() && i < first + perSheet; ++i) {
            const Room& r = rooms[i];
            const int cell = static_cast<int>(i - first);
            const std::string label = r.id + " " + r.preset + " (" + roomArchitecture(r.preset) + ")";
            // .compare rooms use the wide layout and .scene rooms the hidden-object one, matching
            // the size of the picture found in the pack.
            const RoomLayout& layout = r.wide ? WIDE_ROOM : HIDDEN_ROOM;
            Canvas room = paintRoom(r.preset, r.seed, layout);
            lightRoom(room, layout);
            drawRoomCell(empty, cell, room.surface(), label);
            const fs::path packDir = fs::path(workDir) / r.pack;
            cairo_surface_t* done = nullptr;
            if (r.wide) {
                done = loadJpeg((packDir / (r.id + "_pic.jpg")).string());
            } else {
                // The scene preview is written beside the sheets only to be read back as a
                // surface, then removed at once.
                const std::string preview = (fs::path(outDir) / (r.id + "-finished.png")).string();
                drawScenePreview(packDir, r.id, preview);
                done = cairo_image_surface_create_from_png(preview.c_str());
                fs::remove(preview);
            }
            drawRoomCell(finished, cell, done, label);
            if (done)
                cairo_surface_destroy(done);
        }
        // Sheet numbers appear only when more than 64 rooms need several pages; otherwise the
        // names are plain "rooms-empty.png" and "rooms-finished.png".
        const std::string suffix = rooms.size() > static_cast<size_t>(perSheet)
                                       ? "-" + std::to_string(first / perSheet + 1) + ".png"
                                       : ".png";
        writePng(empty, outDir + "/rooms-empty" + suffix);
        writePng(finished, outDir + "/rooms-finished" + suffix);
    }
    printf("rooms: %zu on the sheets rooms-empty and rooms-finished\n", rooms.size());
    return 0;
}

int drawContactSheets(const std::string& packDir, const std::string& outDir)
{
    std::vector<fs::path> pictures;
    // Every PNG and JPEG of the folder is listed, and the sort puts them in path order across the
    // sheets.
    for (const fs::directory_entry& f : fs::directory_iterator(packDir)) {
        const std::string ext = f.path().extension().string();
        if (ext == ".png" || ext == ".jpg")
            pictures.push_back(f.path());
    }
    std::sort(pictures.begin(), pictures.end());
    fs::create_directories(outDir);
    const std::string base = fs::path(packDir).filename().string();
    const int cols = SHEET_W / CELL_W, rows = SHEET_H / CELL_H;
    TextStyle label;
    label.face = "sans";
    label.size = 11;
    label.fill = rgb(0x202020);
    int sheet = 0;
    // Each pass fills one page of up to 64 cells; an empty folder writes no sheet and reports 0
    // sheets.
    for (size_t first = 0; first < pictures.size(); first += cols * rows) {
        Canvas page(SHEET_W, SHEET_H);
        cairo_t* cr = page.cr();
        cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
        cairo_paint(cr);
        for (size_t i = first; i < pictures.size() && i < first + cols * rows; ++i) {
            const int cell = static_cast<int>(i - first);
            const double cx = (cell % cols) * CELL_W, cy = (cell / cols) * CELL_H;
            const std::string path = pictures[i].string();
            cairo_surface_t* s = pictures[i].extension() == ".png" ? cairo_image_surface_create_from_png(path.c_str())
                                                                   : loadJpeg(path);
            const double boxW = CELL_W - 8, boxH = CELL_H - LABEL_H - 6;
            if (s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
                const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
                // Capped at 1 so small pictures keep their true pixel size, while larger ones
                // shrink to fit the 192 x 126 box.
                const double k = std::min(1.0, std::min(boxW / w, boxH / h));
                const double dx = cx + 4 + (boxW - w * k) / 2, dy = cy + 3 + (boxH - h * k) / 2;
                // The checkerboard lies only under the picture's area, so transparent pixels show
                // against it rather than against the page colour.
                checker(cr, dx, dy, w * k, h * k);
                cairo_save(cr);
                cairo_translate(cr, dx, dy);
                cairo_scale(cr, k, k);
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                // The label gives the file stem and the picture's own size before scaling.
                const std::string text = pictures[i].stem().string() + " " + std::to_string(w) + "x" +
                                         std::to_string(h);
                drawTextLine(page, label, text, cx + CELL_W / 2.0, cy + CELL_H - 5, Align::Centre);
            }
            if (s)
                cairo_surface_destroy(s);
        }
        char name[64];
        // Pages are numbered from 1 with two digits, as in "-01.png".
        snprintf(name, sizeof name, "-%02d.png", ++sheet);
        const std::vector<uint8_t> bytes = encodePngBytes(page);
        std::ofstream out(outDir + "/" + base + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    for (const fs::directory_entry& f : fs::directory_iterator(packDir)) {
        const std::string name = f.path().filename().string();
        if (name.rfind("evidence", 0) == 0 && f.path().extension() == ".txt") {
            // The scene name follows the eight letters of "evidence": "evidencelibrary.txt" gives
            // "library".
            const std::string scene = f.path().stem().string().substr(8);
            drawScenePreview(packDir, scene, outDir + "/" + base + "-scene-" + scene + ".png");
        }
    }
    printf("%s: %zu pictures on %d sheets\n", base.c_str(), pictures.size(), sheet);
    return 0;
}
