// contentgen: makes the game's content from the text manifests in content/.
//
//   contentgen pack NAME CONTENT_DIR OUT_DIR   one pack's files into OUT_DIR
//   contentgen sheet PACK_DIR OUT_DIR          contact sheets of its pictures
//   contentgen cutscenes CONTENT_DIR OUT_DIR [MOVIE]
//                                              every cut-scene panel beside
//                                              its caption, or one movie's
//                                              panels at full size
//
// For a pack, every file of CONTENT_DIR/NAME is either a manifest (".pics",
// ".sounds", ".fonts", ".movies": one painter per line, named by the line's
// kind), a scene manifest (".scene": one room, its objects and its script;
// ".compare": a differences scene; ".pair": a picture pair) or copied as it
// is (themes, scripts, string tables). OUT_DIR is emptied first, so a name
// dropped from a manifest leaves the pack.
#include "contactsheet.h"
#include "storyboard.h"
#include "output.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include <sched.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// font NAME face=FACE: the face's file under the game's name for it.
// copy NAME file=PATH: any file as it is; a relative PATH is taken from the
// manifest's folder.
void paintFont(Job& job, const Entry& e)
{
    job.out->writeFile(e.name, fontBytes(e.str("face")));
}

void paintCopy(Job& job, const Entry& e)
{
    fs::path path(e.str("file"));
    if (path.is_relative())
        path = fs::path(e.file).parent_path() / path;
    job.out->writeFile(e.name, readBytes(path.string()));
}

bool isManifest(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".pics" || ext == ".sounds" || ext == ".fonts" || ext == ".movies";
}

// The cores this process may run on, which a container or taskset can make
// fewer than the machine's.
int allowedCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, (int)std::thread::hardware_concurrency());
}

// The jobs make was told to run at once, from the MAKEFLAGS it hands its
// commands: N for -jN (beside any --jobserver-auth), 1 when make runs one
// job at a time, 0 for -j without a count; -1 outside make.
int makeJobs()
{
    const char* flags = getenv("MAKEFLAGS");
    if (!flags)
        return -1;
    int jobs = 1;
    std::istringstream words(flags);
    for (std::string word; words >> word;) {
        // Variable definitions follow "--".
        if (word == "--")
            break;
        if (word.compare(0, 2, "-j") == 0)
            jobs = word.size() > 2 ? std::max(1, atoi(word.c_str() + 2)) : 0;
        else if (word.compare(0, 7, "--jobs=") == 0)
            jobs = std::max(1, atoi(word.c_str() + 7));
    }
    return jobs;
}

// Each pack is one of make's jobs: its workers stay within make's job count
// and the allowed cores, at most 4. CONTENTGEN_JOBS overrides.
int workerCount()
{
    if (const char* env = getenv("CONTENTGEN_JOBS"))
        return std::max(1, atoi(env));
    int workers = std::min(4, allowedCores());
    const int jobs = makeJobs();
    if (jobs > 0)
        workers = std::min(workers, jobs);
    return workers;
}

int makePack(const std::string& name, const std::string& contentDir, const std::string& outDir)
{
    const fs::path source = fs::path(contentDir) / name;
    fs::remove_all(outDir);
    fs::create_directories(outDir);
    // Packs the start-up needs but that hold nothing yet stay empty.
    if (!fs::is_directory(source))
        return 0;

    Catalogue catalogue;
    catalogue.load((fs::path(contentDir) / "clipart.txt").string());
    PainterTable painters;
    painters["font"] = paintFont;
    painters["copy"] = paintCopy;
    addWidgetPainters(painters);
    addMenuPainters(painters);
    addCasePainters(painters);
    addMapPainters(painters);
    addHudPainters(painters);
    addSoundPainters(painters);
    addVideoPainters(painters);
    addScenePainters(painters);
    addPackingPainters(painters);
    addBombPainters(painters);
    addGearPainters(painters);
    addCabinetPainters(painters);
    addRoomPainters(painters);
    addPortraitPainters(painters);
    addComparePainters(painters);
    addPairPainters(painters);
    addStreetPainters(painters);
    addTubePainters(painters);
    addLineupPainters(painters);
    addMorsePainters(painters);
    addBombHubPainters(painters);
    addSliderPainters(painters);
    addPianoPainters(painters);
    addQuillsPainters(painters);
    addBilliardPainters(painters);
    addTarotPainters(painters);
    addTreePainters(painters);
    addTileBoxPainters(painters);
    addMemoryPainters(painters);
    addArrowsPainters(painters);
    addDragPainters(painters);
    addLetterPainters(painters);
    addBlowgunPainters(painters);
    addRingBoxPainters(painters);
    addHankyPainters(painters);
    addJournalPainters(painters);
    addTrianglePainters(painters);
    addThornPainters(painters);
    addMahjongPainters(painters);
    addScramblePainters(painters);
    addTableItemsPainters(painters);
    addScriptPainters(painters);

    PackOutput out(outDir);
    Job job{&out, &catalogue, contentDir};

    std::vector<fs::path> files;
    for (const fs::directory_entry& f : fs::directory_iterator(source))
        if (f.is_regular_file())
            files.push_back(f.path());
    std::sort(files.begin(), files.end());

    std::vector<Entry> entries;
    for (const fs::path& file : files) {
        // A scene manifest is painted whole by one job: its lines depend on
        // each other.
        const std::string ext = file.extension().string();
        if (ext == ".scene" || ext == ".compare" || ext == ".pair") {
            Entry scene;
            scene.file = file.string();
            scene.kind = ext.substr(1);
            scene.name = file.stem().string();
            entries.push_back(scene);
            continue;
        }
        if (!isManifest(file)) {
            std::string lower = file.filename().string();
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            out.writeFile(lower, readBytes(file.string()));
            continue;
        }
        for (const Entry& e : readManifest(file.string())) {
            if (!painters.find(e.kind))
                e.fail("unknown kind \"" + e.kind + "\"");
            entries.push_back(e);
        }
    }

    // Entries write disjoint files, so their order across threads does not
    // change the output.
    std::atomic<size_t> nextEntry(0);
    std::mutex failLock;
    std::string failure;
    auto work = [&]() {
        for (;;) {
            const size_t i = nextEntry++;
            if (i >= entries.size())
                return;
            try {
                painters.find(entries[i].kind)(job, entries[i]);
            } catch (const std::exception& ex) {
                std::lock_guard<std::mutex> guard(failLock);
                if (failure.empty())
                    failure = entries[i].file + " line " + std::to_string(entries[i].line) + " (" + entries[i].kind +
                              " " + entries[i].name + "): " + ex.what();
                nextEntry = entries.size();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workerCount(); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    if (!failure.empty())
        throw std::runtime_error(failure);
    return 0;
}

int usage()
{
    fprintf(stderr,
            "usage: contentgen pack NAME CONTENT_DIR OUT_DIR\n"
            "       contentgen sheet PACK_DIR OUT_DIR\n"
            "       contentgen rooms CONTENT_DIR WORK_DIR OUT_DIR\n"
            "       contentgen cutscenes CONTENT_DIR OUT_DIR [MOVIE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 5 && std::string(argv[1]) == "pack")
            return makePack(argv[2], argv[3], argv[4]);
        if (argc == 4 && std::string(argv[1]) == "sheet")
            return drawContactSheets(argv[2], argv[3]);
        if (argc == 5 && std::string(argv[1]) == "rooms")
            return drawRoomSheets(argv[2], argv[3], argv[4]);
        if ((argc == 4 || argc == 5) && std::string(argv[1]) == "cutscenes")
            return drawCutsceneSheets(argv[2], argv[3], argc == 5 ? argv[4] : "");
        return usage();
    } catch (const std::exception& e) {
        fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
}
