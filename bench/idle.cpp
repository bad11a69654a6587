// The game's CPU use while the player sits still on a screen, per screen, at
// the game's own pacing (real time, its frame cap, every frame drawn, the
// default render threads). The automatic player drives the real game to each
// screen on its manual clock, then lets it run in real time for a few
// seconds untouched and reads the process's CPU time. The baseline, measured
// first in the same run: copying one 800 x 600 32-bit frame per frame at 60
// fps for as long. Prints a table: CPU seconds per second of play as a
// percentage of one core, and as a ratio to the baseline.
//
//   bench_idle [--packs DIR] [--puzzle ID]... [SECONDS]
//
// SECONDS on each screen, default 3. With --puzzle, only puzzles: each
// launcher id opened from the main menu as its single-puzzle step and
// played through, its own puzzle measured (not the stages it opens: their
// solvers keep time with what they watch). Not c16_morse: its tune plays
// while it is measured, and its solver misses it.
#include "autoplayer.h"
#include "playpuzzles.h"
#include "playsteps.h"

#include "caseinfo.h"
#include "casemap.h"
#include "comparemode.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "lineupmode.h"
#include "mainmenu.h"
#include "puzzlelauncher.h"
#include "pzmode.h"
#include "selectcase.h"

// Complete types for the screens' inline getters.
#include "button.h"
#include "editbox.h"
#include "flashsprite.h"
#include "selectplayer.h"
#include "slider.h"
#include "videosprite.h"

#include "tvk2/error.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const double DEFAULT_SECONDS = 3.0;
// Not counted: the first frames after the switch to real time.
const double WARM_UP_SECONDS = 0.5;
const int32_t PUZZLES = 3;
// Main menu, shelf, case page, map, hidden-object and differences scenes,
// lineup.
const size_t OTHER_SCREENS = 7;
const int32_t FRAME_WIDTH = 800;
const int32_t FRAME_HEIGHT = 600;
const int32_t BASELINE_FPS = 60;

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double wallSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// CPU seconds per second of copying one frame per frame at 60 fps.
double baselineLoad(double seconds)
{
    std::vector<uint32_t> from(static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT, 0x00808080u);
    std::vector<uint32_t> to(from.size());
    const auto interval = std::chrono::microseconds(1000000 / BASELINE_FPS);
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    auto next = std::chrono::steady_clock::now();
    uint32_t check = 0;
    for (int32_t frame = 0; wallSeconds() - wall0 < seconds; ++frame) {
        from[static_cast<size_t>(frame) % from.size()] = static_cast<uint32_t>(frame);
        memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        check += to[static_cast<size_t>(frame * 7919) % to.size()];
        next += interval;
        std::this_thread::sleep_until(next);
    }
    const double load = (cpuSeconds() - cpu0) / (wallSeconds() - wall0);
    // Keeps the copies from being optimised away.
    if (check == 1)
        printf(" ");
    return load;
}

struct Row {
    std::string screen;
    std::string mode;
    double load = 0.0;
    bool left = false;  // the game moved on by itself meanwhile
};

// The screen's kind in the table, or "" for one not measured.
std::string kindOf(GameMode* top)
{
    if (dynamic_cast<MainMenu*>(top))
        return "main menu";
    if (dynamic_cast<SelectCase*>(top))
        return "case shelf";
    if (dynamic_cast<CaseInfo*>(top))
        return "case page";
    if (dynamic_cast<CaseMap*>(top))
        return "city map";
    if (dynamic_cast<EvidenceMode*>(top))
        return "hidden-object scene";
    if (dynamic_cast<CompareMode*>(top))
        return "differences scene";
    if (dynamic_cast<SuspectsMode*>(top))
        return "lineup";
    if (dynamic_cast<PuzzleMode*>(top))
        return "puzzle";
    return "";
}

class IdleMeter {
public:
    IdleMeter(double seconds, bool puzzlesOnly) : m_fSeconds(seconds), m_bPuzzlesOnly(puzzlesOnly) {}

    void onScreen(Autoplayer& player, const std::string&)
    {
        GameMode* top = player.top();
        const std::string kind = kindOf(top);
        const std::string mode = Autoplayer::className(top);
        // Puzzles by their class: one shows several screens.
        if (kind.empty() || measured(kind == "puzzle" ? mode : kind))
            return;
        if (m_bPuzzlesOnly ? mode != m_sPuzzle : kind == "puzzle" && m_nPuzzles >= PUZZLES)
            return;
        if (kind == "puzzle")
            ++m_nPuzzles;
        Row row;
        row.screen = kind;
        row.mode = mode;
        // The menu's opening is not idle: its logo sequence decodes a picture
        // a tenth of a second for six seconds, then the walkers' animations
        // load in the background.
        if (MainMenu* menu = dynamic_cast<MainMenu*>(top))
            player.waitUntil([&] {
                GameApp& app = player.getApp();
                return menu->getLogo().isNull() && app.isAnimationLoaded("mm_couple.anim") &&
                       app.isAnimationLoaded("mm_carriage.anim");
            },
                             "the menu's logo and loading to end");
        player.setRealTime(true);
        for (const double warm = wallSeconds(); wallSeconds() - warm < WARM_UP_SECONDS;)
            player.frame();
        const double cpu0 = cpuSeconds();
        const double wall0 = wallSeconds();
        while (wallSeconds() - wall0 < m_fSeconds)
            player.frame();
        row.load = (cpuSeconds() - cpu0) / (wallSeconds() - wall0);
        row.left = player.top() != top;
        player.setRealTime(false);
        m_rows.push_back(row);
        printf("  measured %-20s %s\n", row.screen.c_str(), row.mode.c_str());
        fflush(stdout);
        if (!m_bPuzzlesOnly && done())
            throw Finished();
    }

    // With puzzles only: the class of the step being played.
    void setPuzzle(const std::string& className) { m_sPuzzle = className; }

    // Thrown out of the game's play once every screen was measured.
    struct Finished {};

    bool done() const { return m_nPuzzles >= PUZZLES && m_rows.size() >= OTHER_SCREENS + PUZZLES; }
    int32_t puzzles() const { return m_nPuzzles; }
    const std::vector<Row>& rows() const { return m_rows; }

private:
    bool measured(const std::string& kind) const
    {
        for (const Row& row : m_rows)
            if (row.screen == kind || row.mode == kind)
                return true;
        return false;
    }

    double m_fSeconds;
    bool m_bPuzzlesOnly;
    std::string m_sPuzzle;
    int32_t m_nPuzzles = 0;
    std::vector<Row> m_rows;
};

// The screens measured, also those before a failure.
void printTable(const std::vector<Row>& rows, double baseline, int32_t frameRate)
{
    printf("\nidle CPU per screen (CPU seconds per second, %% of one core; frame cap %d fps)\n", frameRate);
    printf("  %-22s %-22s %10s %10s\n", "screen", "mode", "CPU %", "x baseline");
    printf("  %-22s %-22s %10.2f %10.2f\n", "baseline", "800x600 copy, 60 fps", baseline * 100.0, 1.0);
    for (const Row& row : rows)
        printf("  %-22s %-22s %10.2f %10.2f%s\n", row.screen.c_str(), row.mode.c_str(), row.load * 100.0,
               baseline > 0.0 ? row.load / baseline : 0.0, row.left ? "  (moved on meanwhile)" : "");
}

int usage()
{
    fprintf(stderr, "usage: bench_idle [--packs DIR] [--puzzle ID]... [SECONDS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Autoplayer::Options options;
    options.packs = DRAVONIK_CONTENT_DIR;
    double seconds = DEFAULT_SECONDS;
    std::vector<std::string> puzzleIds;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--packs") == 0 && i + 1 < argc)
            options.packs = argv[++i];
        else if (strcmp(argv[i], "--puzzle") == 0 && i + 1 < argc)
            puzzleIds.push_back(argv[++i]);
        else if (atof(argv[i]) > 0.0)
            seconds = atof(argv[i]);
        else
            return usage();
    }

    printf("bench_idle: %.1f s still on each screen (after %.1f s settling), the game's own pacing\n", seconds,
           WARM_UP_SECONDS);
    const double baseline = baselineLoad(seconds);

    IdleMeter meter(seconds, !puzzleIds.empty());
    Autoplayer player(options);
    int32_t frameRate = 0;
    try {
        player.start();
        frameRate = player.getApp().getFrameRate();
        Screens screens("");
        screens.setObserver([&](Autoplayer& p, const std::string& name) { meter.onScreen(p, name); });
        startToMainMenu(player, &screens, "Player");
        for (const std::string& id : puzzleIds) {
            const PuzzleLaunch* row = findPuzzleLaunch(id.c_str());
            meter.setPuzzle(row ? row->className : "");
            // Fresh: an earlier step may have shown this puzzle as a stage.
            Screens stepScreens("");
            stepScreens.setObserver([&](Autoplayer& p, const std::string& name) { meter.onScreen(p, name); });
            playPuzzleStep(player, id, &stepScreens);
        }
        if (puzzleIds.empty()) {
            // Cases in order until three puzzles were seen; each solved
            // case opens the next.
            g_pCurrentPlayer->m_lCaseUnlocked.set(0, true);
            enterShelf(player, &screens);
            settleAndShoot(player, &screens);
            for (int32_t id = 1; id <= DravonikPlayer::CASE_COUNT && !meter.done(); ++id)
                playCase(player, id, &screens);
        }
    } catch (const IdleMeter::Finished&) {
    } catch (const TVK::Exception& e) {
        fprintf(stderr, "bench_idle: %s '%s' at %s : %d\n", e.className(), e.getMessage(), e.getFile(), e.getLine());
        printTable(meter.rows(), baseline, frameRate);
        player.abandonGame();
        return 1;
    } catch (const AutoplayFailure& e) {
        fprintf(stderr, "bench_idle: %s\n", e.what());
        printTable(meter.rows(), baseline, frameRate);
        player.keepDataFolder();
        return 1;
    }

    printTable(meter.rows(), baseline, frameRate);
    return 0;
}
