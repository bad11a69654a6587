// A contact sheet of the cut-scenes: every panel of every movie, its
// picture beside its caption, eight to a sheet, in the order the movies'
// manifests list them.
#include "storyboard.h"

#include "paint.h"
#include "text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Two cells fit across a sheet (1600 / 800) and four down (1240 / 310), so eight per sheet; each
// cell holds a 400 x 300 picture on its left and its text on its right.
const int SHEET_W = 1600, SHEET_H = 1240, CELL_W = 800, CELL_H = 310, PIC_W = 400, PIC_H = 300;

// One panel queued for a sheet, with its label and the seed its picture is drawn from.
struct Cell {
    std::string label;
    StoryPanel panel;
    uint64_t seed;
};

}  // namespace

int drawCutsceneSheets(const std::string& contentDir, const std::string& outDir, const std::string& movie)
{
    Catalogue catalogue;
    catalogue.load((fs::path(contentDir) / "clipart.txt").string());
    PackOutput none(outDir);
    const Job job{&none, &catalogue, contentDir};
    std::vector<fs::path> files;
    for (const fs::directory_entry& f : fs::directory_iterator(fs::path(contentDir) / "cutscenes"))
        if (f.path().extension() == ".movies")
            files.push_back(f.path());
    // Sorting fixes the movies' order from run to run, since the directory listing itself has no
    // set order.
    std::sort(files.begin(), files.end());
    std::vector<Cell> cells;
    for (const fs::path& file : files)
        for (const Entry& e : readManifest(file.string())) {
            if (e.kind != "movie" || (!movie.empty() && e.name != movie))
                continue;
            const std::vector<StoryPanel> panels = moviePanels(e);
            // Given a movie, the first match is written panel by panel and the function returns 0;
            // a panel storyboard refuses throws out of here uncaught.
            if (!movie.empty()) {
                // One movie's panels at their full size.
                fs::create_directories(outDir);
                for (size_t i = 0; i < panels.size(); ++i) {
                    // Seeding from the movie's name plus the panel's text gives the panel the same
                    // picture here as on the contact sheet.
                    const Canvas picture = storyboard(job, panels[i], Rng::seedOf(e.name + panels[i].text));
                    const std::vector<uint8_t> bytes = encodePngBytes(picture);
                    std::ofstream out(outDir + "/" + e.name + "-" + std::to_string(i + 1) + ".png", std::ios::binary);
                    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                }
                return 0;
            }
            for (size_t i = 0; i < panels.size(); ++i)
                cells.push_back({e.name + " " + std::to_string(i + 1) + "/" + std::to_string(panels.size()) + "  [" +
                                     panels[i].scene + "]",
                                 panels[i], Rng::seedOf(e.name + panels[i].text)});
        }
    fs::create_directories(outDir);
    // Here 2 * 4 = 8.
    const int perSheet = (SHEET_W / CELL_W) * (SHEET_H / CELL_H);
    TextStyle label;
    label.face = "sans-bold";
    label.size = 17;
    label.fill = rgb(0x202020);
    TextStyle caption;
    caption.face = "serif";
    caption.size = 18;
    caption.fill = rgb(0x202020);
    int sheets = 0, faults = 0;
    // With no cells no sheet is written and the count stays 0.
    for (size_t first = 0; first < cells.size(); first += perSheet) {
        Canvas page(SHEET_W, SHEET_H);
        cairo_t* cr = page.cr();
        cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
        cairo_paint(cr);
        for (size_t i = first; i < cells.size() && i < first + perSheet; ++i) {
            const int cell = static_cast<int>(i - first);
            // Cells fill row by row: cell 5 sits at x = 800, y = 2 * 310 + 5 = 625.
            const double x = (cell % 2) * CELL_W, y = (cell / 2) * CELL_H + 5;
            // A panel the movie would refuse shows on the sheet as its
            // complaint, so that one sheet run lists every fault.
            Canvas picture(PIC_W, PIC_H);
            // On a refusal the picture stays 400 x 300, is filled dark red, and the fault is
            // printed with the cell's label and counted.
            try {
                picture = storyboard(job, cells[i].panel, cells[i].seed);
            } catch (const std::exception& ex) {
                fprintf(stderr, "%s: %s\n", cells[i].label.c_str(), ex.what());
                cairo_set_source_rgb(picture.cr(), 0.5, 0.1, 0.1);
                cairo_paint(picture.cr());
                ++faults;
            }
            // The factor is 400 / 800 = 0.5 for an 800-wide storyboard and 1 for the 400-wide
            // refusal, so both take the same slot.
            page.draw(picture, x + 5, y, static_cast<double>(PIC_W) / picture.width(), 1.0);
            // The text column starts 18 px right of the picture and is 800 - 400 - 30 = 370 px
            // wide.
            const double tx = x + PIC_W + 18, tw = CELL_W - PIC_W - 30;
            drawTextLine(page, label, cells[i].label, tx, y + 20, Align::Left);
            // The caption is centred in the column, its middle at y + 30 + 135 = y + 165.
            drawTextBlock(page, caption, cells[i].panel.caption, tx + tw / 2, y + 30 + (PIC_H - 30) / 2.0,
                          Align::Centre, tw);
        }
        char name[64];
        // Sheets are numbered from 01 upward.
        snprintf(name, sizeof name, "/cutscenes-%02d.png", ++sheets);
        const std::vector<uint8_t> bytes = encodePngBytes(page);
        std::ofstream out(outDir + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A matching movie returns at the earlier return, so reaching this point with a movie named
    // means none matched.
    if (!movie.empty())
        throw std::runtime_error("no movie \"" + movie + "\" under " + contentDir + "/cutscenes");
    printf("cutscenes: %zu panels on %d sheets, %d refused\n", cells.size(), sheets, faults);
    // Any refused panel makes the result 1.
    return faults ? 1 : 0;
}
