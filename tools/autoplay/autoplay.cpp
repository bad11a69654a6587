// dravonik-autoplay: plays the real game, headless, through its input path.
//
//   dravonik-autoplay [OPTIONS] tour DIR     every screen, one PNG each in DIR
//   dravonik-autoplay [OPTIONS] case N [DIR] plays case N from the main menu;
//                                            with DIR, one PNG per screen there
//   dravonik-autoplay [OPTIONS] game [DIR]   plays the sixteen cases in order
//   dravonik-autoplay [OPTIONS] puzzle ID [DIR]  opens the puzzle of the
//                                            launcher id as its case's step
//                                            would and solves it; with DIR,
//                                            one PNG per screen there
//   dravonik-autoplay [OPTIONS] startup [T0] start-up to the main menu's first
//                                            frame; prints the real time it
//                                            took since T0 (CLOCK_MONOTONIC
//                                            nanoseconds), else since main
//
// Options: --packs DIR (the packs' folder; default the build's), --window (a
// real window instead of SDL's dummy driver), --keep (keep the data folder),
// --check-redraw (every frame drawn, only where it changed as the game draws
// it, is also drawn whole and compared; the first difference fails, naming
// the screen, the frame and the rectangles).
//
// A fresh profile lives in a temporary data folder. Time runs on a manual
// clock: frames follow each other as fast as the machine allows. "case N"
// gives the fresh profile case N unlocked, as the cases before it would
// have, so each case is played on its own; "game" earns every case. "case"
// and "game" fail unless every movie their case scripts name was played,
// and print the count ("movies: 76 of 76 seen"). Exit 0
// when the command reached its end; else 1, naming the screen the game
// stopped on.
#include "autoplayer.h"
#include "playpuzzles.h"
#include "playsteps.h"
#include "tour.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "highscores.h"
#include "label.h"
#include "mainmenu.h"
#include "playmastermind.h"

// Complete types for the screens' inline getters.
#include "button.h"
#include "editbox.h"
#include "flashsprite.h"
#include "slider.h"
#include "videosprite.h"
#include "selectplayer.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/tokenfilereader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <set>
#include <string>

namespace {

int usage()
{
    fprintf(stderr, "usage: dravonik-autoplay [--packs DIR] [--window] [--keep] [--check-redraw] tour DIR | case N [DIR] | game [DIR] | puzzle ID [DIR] | startup [T0]\n");
    return 2;
}

int64_t monotonicNanos()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// After the last case: every hat was found, so the shelf opens the
// code-breaking game, which is won; then the high-score table must list the
// profile with the total of its best case scores.
void finishGame(Autoplayer& player, Screens* screens)
{
    DravonikPlayer* profile = g_pCurrentPlayer;
    int32_t total = 0;
    for (int32_t i = 0; i < DravonikPlayer::CASE_COUNT; ++i) {
        if (!profile->m_lHatFound.at(i))
            throw AutoplayFailure("the hat of case " + std::to_string(i + 1) + " was not found");
        if (profile->m_nBestScore[i] <= 0)
            throw AutoplayFailure("case " + std::to_string(i + 1) + " has no best score");
        total += profile->m_nBestScore[i];
    }
    if (profile->m_nTotalScore != total)
        throw AutoplayFailure("the profile's total " + std::to_string(profile->m_nTotalScore) +
                              " is not the sum of its best scores, " + std::to_string(total));
    playCodeBreakingGame(player, screens);
    leaveShelf(player);

    player.clickButton(MainMenu::CMD_SCORES);
    DVHighScores* table = player.waitForTop<DVHighScores>();
    settleAndShoot(player, screens);
    const std::string name = profile->m_sName.c_str();
    const std::string shown = TVK::String::formatNumber(total, ",").c_str();
    // The only profile: its name and its total are the table's one row.
    std::set<std::string> texts;
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = table->getSprites();
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        if (const Label* label = dynamic_cast<const Label*>(n->value.get()))
            texts.insert(label->getText().c_str());
    if (!texts.count(name) || !texts.count(shown)) {
        std::string seen;
        for (const std::string& text : texts)
            seen += " \"" + text + "\"";
        throw AutoplayFailure("the high-score table does not list " + name + " with " + shown + "; it shows" + seen);
    }
    printf("high scores: %s %s\n", name.c_str(), shown.c_str());
    player.clickButton(1);
    player.waitUntil([&] { return player.top() != table; }, "the high-score table to close");
    player.waitForTop<MainMenu>();
}

// The movies the scripts of cases FIRST to LAST name: each step's opening
// "cutscene" and each place enabled as a "cutscene".
std::set<std::string> moviesNamed(int32_t first, int32_t last)
{
    std::set<std::string> movies;
    GameApp* app = GameApp::getApp();
    for (int32_t id = first; id <= last; ++id) {
        const TVK::String name = TVK::String::format("case%02d.txt", id);
        TVK::TokenFileReader reader(app->getResource(name)->asText(name), name);
        while (reader.nextLine()) {
            const TVK::List<TVK::String>& tokens = reader.getTokens();
            if (tokens.size() >= 2 && tokens.at(0).toLower() == "cutscene")
                movies.insert(tokens.at(1).c_str());
            else if (tokens.size() >= 4 && tokens.at(0).toLower() == "enable" && tokens.at(2).toLower() == "cutscene")
                movies.insert(tokens.at(3).c_str());
        }
    }
    return movies;
}

// Every movie the cases' scripts name was played: a step that names one
// but never shows it tells its case with a gap.
void checkMovies(int32_t first, int32_t last)
{
    const std::set<std::string> named = moviesNamed(first, last);
    const std::set<std::string>& seen = moviesSeen();
    std::string missing;
    std::string extra;
    int32_t played = 0;
    for (const std::string& movie : named) {
        if (seen.count(movie))
            ++played;
        else
            missing += " " + movie;
    }
    for (const std::string& movie : seen)
        if (!named.count(movie))
            extra += " " + movie;
    printf("movies: %d of %d seen\n", played, static_cast<int>(named.size()));
    fflush(stdout);
    if (!missing.empty() || !extra.empty())
        throw AutoplayFailure("the movies seen differ from the movies the scripts name:" +
                              (missing.empty() ? std::string() : " never played" + missing) +
                              (extra.empty() ? std::string() : " not named" + extra));
}

// Cases FIRST to LAST in order; the first of them is unlocked directly.
int runCases(Autoplayer& player, int32_t first, int32_t last, Screens* screens)
{
    startToMainMenu(player, nullptr, "Player");
    g_pCurrentPlayer->m_lCaseUnlocked.set(first - 1, true);
    enterShelf(player, nullptr);
    for (int32_t id = first; id <= last; ++id) {
        const CaseResult result = playCase(player, id, screens);
        printf("case %d solved: score %d, time %d s, steps %d\n", id, result.score, result.seconds, result.steps);
        fflush(stdout);
        // The last scene that can hide the hat always does, so a case
        // played alone finds its hat too.
        if (!g_pCurrentPlayer->m_lHatFound.at(id - 1))
            throw AutoplayFailure("the hat of case " + std::to_string(id) + " was not found");
    }
    checkMovies(first, last);
    if (first == 1 && last == DravonikPlayer::CASE_COUNT)
        finishGame(player, screens);
    else
        leaveShelf(player);
    quitFromMainMenu(player, nullptr);
    printf("autoplay: %.1f s of game time in %d frames\n", player.getGameSeconds(), player.getFrameCount());
    return 0;
}

// The first frame drawn with the main menu on top, or under the new-profile
// question it asks first; the logos and the video are clicked away.
int runStartup(Autoplayer& player, int64_t startNanos)
{
    player.frame();
    for (int32_t i = 0; i < 600 && !player.topAs<MainMenu>() && !player.topAs<CreatePlayerDialog>(); ++i)
        player.clickAt(400, 300);
    if (!player.topAs<MainMenu>() && !player.topAs<CreatePlayerDialog>())
        throw AutoplayFailure("no main menu after the start-up");
    player.frame();
    const double ms = (monotonicNanos() - startNanos) / 1e6;
    printf("startup %.3f ms, %d frames\n", ms, player.getFrameCount());
    return 0;
}

void reportException(const TVK::Exception& e)
{
    fprintf(stderr, "M: ** EXC **\nM: Exception : %s '%s' at %s : %d\n", e.className(), e.getMessage(), e.getFile(),
            e.getLine());
    const TVK::TraceSnapshot& trace = e.getSnapshot();
    for (int32_t i = 0; i < trace.getCount(); ++i)
        fprintf(stderr, "M: %s [%s : %d]\n", trace.formatName(i), trace.getFile(i) ? trace.getFile(i) : "?",
                trace.getLine(i));
}

}  // namespace

int main(int argc, char** argv)
{
    const int64_t startNanos = monotonicNanos();
    Autoplayer::Options options;
#ifdef DRAVONIK_CONTENT_DIR
    options.packs = DRAVONIK_CONTENT_DIR;
#endif
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string arg = argv[i];
        if (arg == "--packs" && i + 1 < argc)
            options.packs = argv[++i];
        else if (arg == "--window")
            options.window = true;
        else if (arg == "--keep")
            options.keepData = true;
        else if (arg == "--check-redraw")
            options.checkRedraw = true;
        else
            return usage();
    }
    if (i >= argc || options.packs.empty())
        return usage();
    const std::string command = argv[i];
    const char* argument = i + 1 < argc ? argv[i + 1] : nullptr;
    if ((command == "tour" || command == "case" || command == "puzzle") && !argument)
        return usage();
    const int32_t caseId = command == "case" ? atoi(argument) : 0;
    if (command == "case" && (caseId < 1 || caseId > 16))
        return usage();
    if (command != "tour" && command != "case" && command != "game" && command != "puzzle" && command != "startup")
        return usage();

    // The game works from the packs' folder: the pictures' folder is taken
    // from where the command was given.
    const int32_t folderArg = command == "tour" ? i + 1 : command == "game" ? i + 1 : i + 2;
    const char* folder = command != "startup" && folderArg < argc ? argv[folderArg] : nullptr;
    const std::string pictures = folder ? std::filesystem::absolute(folder).string() : "";
    Autoplayer player(options);
    try {
        player.start();
        if (command == "tour") {
            runTour(player, pictures);
            return 0;
        }
        Screens screens(pictures);
        Screens* shots = pictures.empty() ? nullptr : &screens;
        if (command == "case")
            return runCases(player, caseId, caseId, shots);
        if (command == "game")
            return runCases(player, 1, DravonikPlayer::CASE_COUNT, shots);
        if (command == "puzzle")
            return runPuzzle(player, argument, shots);
        return runStartup(player, argument ? strtoll(argument, nullptr, 10) : startNanos);
    } catch (const TVK::Exception& e) {
        reportException(e);
        player.abandonGame();
    } catch (const AutoplayFailure& e) {
        fprintf(stderr, "autoplay: %s (after %.1f s of game time)\n", e.what(), player.getGameSeconds());
    }
    player.keepDataFolder();
    fprintf(stderr, "autoplay: the game's log: %s\n", player.getLogPath().c_str());
    return 1;
}
