// Where a pack's files go, and the table of painters that the manifests'
// kinds name.
#ifndef CONTENTGEN_OUTPUT_H
#define CONTENTGEN_OUTPUT_H

#include "canvas.h"
#include "clipart.h"
#include "manifest.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// How a picture is stored. Trimmed pictures keep their place in the full
// canvas through a ".spec" ("vcanvas W H X Y"), so sprites drawn at the
// canvas origin land where they were painted.
struct PictureFormat {
    bool jpeg = false;
    int quality = 88;
    bool trim = false;
    bool fullChroma = false;
};

// One pack's output folder. Names are resource names (lower case, no
// extension for pictures); writing a name twice is an error.
class PackOutput {
public:
    explicit PackOutput(const std::string& folder) : m_folder(folder) {}

    void writePicture(const std::string& name, const Canvas& canvas, const PictureFormat& format = PictureFormat());
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void writeText(const std::string& name, const std::string& text);
    const std::string& folder() const { return m_folder; }

private:
    void claim(const std::string& name);

    std::string m_folder;
    std::mutex m_lock;
    std::set<std::string> m_names;
};

// What a painter gets besides its manifest entry.
struct Job {
    PackOutput* out;
    const Catalogue* art;
    std::string contentDir;
};

typedef void (*Painter)(Job& job, const Entry& entry);
typedef std::map<std::string, Painter> PainterTable;

// Each art file adds its kinds.
void addWidgetPainters(PainterTable& table);
void addMenuPainters(PainterTable& table);
void addCasePainters(PainterTable& table);
void addMapPainters(PainterTable& table);
void addHudPainters(PainterTable& table);
void addSoundPainters(PainterTable& table);
void addVideoPainters(PainterTable& table);
void addScenePainters(PainterTable& table);
void addPackingPainters(PainterTable& table);
void addRoomPainters(PainterTable& table);
void addPortraitPainters(PainterTable& table);
void addComparePainters(PainterTable& table);
void addPairPainters(PainterTable& table);
void addStreetPainters(PainterTable& table);
void addTubePainters(PainterTable& table);
void addLineupPainters(PainterTable& table);

// "_07" for ("_", 7): the numbering of animation frames.
std::string frameSuffix(const std::string& prefix, int number);

// The format a manifest entry asks for: format=jpg|png, quality=N, trim.
PictureFormat formatOf(const Entry& entry, bool jpegByDefault = false);

#endif
