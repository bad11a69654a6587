// Times the game's cold start to the first frame of its main menu against a
// program that only opens an SDL window, and prints the ratio (game time /
// window time, medians of a few runs). Each run is a new process: the game
// is dravonik-autoplay's "startup" (the real start-up on the real packs, the
// logos and the video clicked away at once on its manual clock), the window
// is this program again with --window-only. Both run under SDL's dummy video
// and audio drivers and report the time from just before their own start.
//
//   bench_startup [RUNS]
#include "SDL.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const int DEFAULT_RUNS = 7;

int64_t monotonicNanos()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// What the baseline does: an 800 x 600 window with one frame shown.
int windowOnly(int64_t startNanos)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
    if (!screen) {
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Flip(screen);
    printf("window %.3f ms\n", (monotonicNanos() - startNanos) / 1e6);
    SDL_Quit();
    return 0;
}

// Runs the program with the start time as its last argument; the
// milliseconds it reports after the word, or a negative value on failure.
double timedRun(std::vector<std::string> args, const char* word)
{
    int out[2];
    if (pipe(out) != 0)
        return -1.0;
    args.push_back(std::to_string(monotonicNanos()));
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t at = text.find(word);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        fprintf(stderr, "bench_startup: %s failed: %s\n", args[0].c_str(), text.c_str());
        return -1.0;
    }
    return atof(text.c_str() + at + strlen(word));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--window-only") == 0)
        return windowOnly(strtoll(argv[2], nullptr, 10));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : DEFAULT_RUNS;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = 0;

    std::vector<double> window;
    std::vector<double> game;
    // Alternated, so that a slow spell of the machine hits both.
    for (int i = 0; i < runs; ++i) {
        const double w = timedRun({self, "--window-only"}, "window ");
        const double g = timedRun({DRAVONIK_AUTOPLAY, "startup"}, "startup ");
        if (w < 0 || g < 0)
            return 1;
        window.push_back(w);
        game.push_back(g);
    }
    const double w = median(window);
    const double g = median(game);
    printf("cold start, median of %d runs (SDL dummy drivers)\n", runs);
    printf("  window only:                 %8.1f ms\n", w);
    printf("  game to its main menu:       %8.1f ms\n", g);
    printf("  ratio game / window:         %8.2f\n", g / w);
    return 0;
}
