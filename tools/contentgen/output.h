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
#include <stdexcept>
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
    // A layer cut to its opaque part, keeping its canvas (the picture's place).
    void writeTrimmed(const std::string& name, const Canvas& canvas);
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

// The kinds the manifests name. Each art file registers its own; a kind
// registered twice would silently take another file's pictures, so it stops
// the generator instead.
class PainterTable {
public:
    class Slot {
    public:
        Slot(PainterTable& table, const std::string& kind) : m_table(table), m_kind(kind) {}
        Slot& operator=(Painter painter)
        {
            if (!m_table.m_painters.emplace(m_kind, painter).second)
                throw std::runtime_error("painter kind \"" + m_kind + "\" registered twice");
            return *this;
        }

    private:
        PainterTable& m_table;
        std::string m_kind;
    };

    Slot operator[](const std::string& kind) { return Slot(*this, kind); }
    // Null for a kind nobody registered.
    Painter find(const std::string& kind) const
    {
        auto it = m_painters.find(kind);
        return it == m_painters.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, Painter> m_painters;
};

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
void addBombPainters(PainterTable& table);
void addGearPainters(PainterTable& table);
void addCabinetPainters(PainterTable& table);
void addRoomPainters(PainterTable& table);
void addPortraitPainters(PainterTable& table);
void addComparePainters(PainterTable& table);
void addPairPainters(PainterTable& table);
void addStreetPainters(PainterTable& table);
void addTubePainters(PainterTable& table);
void addLineupPainters(PainterTable& table);
void addMorsePainters(PainterTable& table);
void addBombHubPainters(PainterTable& table);
void addSliderPainters(PainterTable& table);
void addPianoPainters(PainterTable& table);
void addQuillsPainters(PainterTable& table);
void addBilliardPainters(PainterTable& table);
void addTarotPainters(PainterTable& table);
void addTreePainters(PainterTable& table);
void addTileBoxPainters(PainterTable& table);
void addMemoryPainters(PainterTable& table);
void addArrowsPainters(PainterTable& table);
void addDragPainters(PainterTable& table);
void addLetterPainters(PainterTable& table);
void addBlowgunPainters(PainterTable& table);
void addRingBoxPainters(PainterTable& table);
void addHankyPainters(PainterTable& table);
void addJournalPainters(PainterTable& table);
void addTrianglePainters(PainterTable& table);
void addThornPainters(PainterTable& table);
void addMahjongPainters(PainterTable& table);
void addScramblePainters(PainterTable& table);
void addTableItemsPainters(PainterTable& table);
void addScriptPainters(PainterTable& table);

// "_07" for ("_", 7): the numbering of animation frames.
std::string frameSuffix(const std::string& prefix, int number);

// The format a manifest entry asks for: format=jpg|png, quality=N, trim.
PictureFormat formatOf(const Entry& entry, bool jpegByDefault = false);

#endif
