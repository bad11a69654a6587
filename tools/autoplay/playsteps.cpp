/*
 * Drives the game through its screens by clicking, dragging and typing on the mode on top: from
 * the start-up logos to the main menu, into the case shelf, through each case, and out through the
 * quit question. Each step waits for the top that the step before it leaves, so they run in that
 * order. playCaseFromPage runs the case frame by frame and hands each frame's top to a handler:
 * dismissPopup, a scene or puzzle move, or a map click. A StuckWatch fails the case when nothing
 * moves. Pictures go through settleAndShoot and Screens, once per name, and the movie names met
 * are collected for moviesSeen.
 */
#include "playsteps.h"

#include "playscenes.h"
#include "playpuzzles.h"

#include "caseinfo.h"
#include "casemap.h"
#include "comparemode.h"
#include "cutscenemode.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "helptipmode.h"
#include "lineupmode.h"
#include "mainmenu.h"
#include "selectcase.h"
#include "shootingmode.h"
#include "splashmode.h"
#include "summarymode.h"
#include "talkmodes.h"
#include "tipmode.h"

// Complete types for the screens' inline getters.
#include "button.h"
#include "editbox.h"
#include "flashsprite.h"
#include "slider.h"
#include "videosprite.h"

#include "dialogmode.h"
#include "keycodes.h"
#include "miscdialogs.h"
#include "selectplayer.h"
#include "splashscreen.h"

#include <cstdio>

namespace {

// Shared by every case of the run and never cleared. playCaseFromPage fills it with each movie's
// file name, without its folder or extension.
std::set<std::string> s_moviesSeen;

// Pictures are taken once a screen has settled: fades and openings done.
const float SETTLE_SECONDS = 1.0f;

// Clicks the speech's button until its last page has turned.
void clickThroughSpeech(Autoplayer& player, SpeechPopup* speech)
{
    // waitUntil polls this predicate. Each poll clicks the button whenever it can be found, since
    // it may be missing between pages, and the wait ends only when the speech has left the top.
    player.waitUntil(
        [&] {
            // The top is compared before the button is looked up, so no click is sent once another
            // mode has replaced the speech.
            if (player.top() != speech)
                return true;
            if (Button* next = player.findButton(speech, SpeechPopup::BUTTON_ID))
                player.click(next);
            return false;
        },
        "the end of the speech");
}

// Runs frames until the top is no longer the mode.
void waitUntilGone(Autoplayer& player, GameMode* mode, const std::string& what)
{
    player.waitUntil([&] { return player.top() != mode; }, what);
}

// Clicks the first location, in list order, that is enabled and has a visible sprite. Each call
// makes one click, and the case loop calls again on a later frame.
void clickMapPlace(Autoplayer& player, CaseMap* map)
{
    for (TVK::ListNode<Location*>* n = map->getLocations().getHead(); n; n = n->next) {
        Location* place = n->value;
        if (place->m_bEnabled && place->m_pSprite && place->m_pSprite->isVisible()) {
            player.click(place->m_pSprite.get());
            return;
        }
    }
    throw AutoplayFailure("the city map waits for a place but offers none");
}

}  // namespace

const std::set<std::string>& moviesSeen()
{
    return s_moviesSeen;
}

void settleAndShoot(Autoplayer& player, Screens* screens, const std::string& variant)
{
    // Returns early without waiting when there are no screens or the name is already saved, so
    // repeated visits cost no settle time.
    if (!screens || screens->has(Autoplayer::screenName(player.top(), variant)))
        return;
    GameMode* mode = player.top();
    player.waitSeconds(SETTLE_SECONDS);
    // If the top changed during the wait, no picture is taken, because the name was worked out for
    // the old mode.
    if (player.top() == mode)
        screens->shoot(player, variant);
}

bool Screens::shoot(Autoplayer& player, const std::string& variant)
{
    const std::string name = Autoplayer::screenName(player.top(), variant);
    // The name is recorded before anything is saved, so a repeated name returns false whether an
    // observer is set or not.
    if (m_names.count(name))
        return false;
    m_names.insert(name);
    // With an observer, no file is written and no line is printed.
    if (m_observer) {
        m_observer(player, name);
        return true;
    }
    player.saveScreen(m_sFolder, name);
    // The name is padded to 34 columns, followed by the top's class name and the game time, for
    // example "HelpTipMode.png ... at 12.3 s".
    printf("%-34s %s at %.1f s\n", (name + ".png").c_str(), Autoplayer::className(player.top()).c_str(),
           player.getGameSeconds());
    fflush(stdout);
    return true;
}

namespace {

// Tips come one after another, each with a text of its own: each is kept,
// numbered in the order shown after the first.
std::string popupVariant(Screens* screens, GameMode* top)
{
    // The first shot of a kind gets no variant, and each later one gets the lowest unused number
    // from 2 up. For example, with base and base-2 already saved, the result is "3".
    const std::string base = Autoplayer::screenName(top, "");
    if (!screens || !screens->has(base))
        return "";
    for (int32_t n = 2;; ++n)
        if (!screens->has(base + "-" + std::to_string(n)))
            return std::to_string(n);
}

}  // namespace

bool dismissPopup(Autoplayer& player, Screens* screens)
{
    // The top is kept so that waitUntilGone can tell when this popup has left.
    GameMode* top = player.top();
    // Named now: the mode may be gone once it is answered.
    const std::string what = "the end of " + Autoplayer::className(top);
    if (HelpTipMode* help = dynamic_cast<HelpTipMode*>(top)) {
        // Each arrow points at the target it waits for; that click goes on
        // to the scene below.
        settleAndShoot(player, screens, popupVariant(screens, top));
        // The loop stops once the tip is off the top, so later arrow points are never clicked on
        // the screen that follows.
        for (const TVK::ListNode<Point>* n = help->getArrowPoints().getHead(); n && player.top() == help; n = n->next)
            player.clickAt(static_cast<int32_t>(n->value.x), static_cast<int32_t>(n->value.y));
        // An arrow may point beside its target (at an item over a suspect):
        // the target's centre then.
        for (int32_t left = help->getTargets().size(); left > 0 && player.top() == help; --left) {
            // The first target is clicked on each pass, and the number of passes is the target
            // count taken when the loop starts.
            const Point centre = help->getTargets().first().getCenter();
            player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
        }
    } else if (dynamic_cast<TipMode*>(top)) {
        settleAndShoot(player, screens, popupVariant(screens, top));
        player.clickButton(TipMode::BUTTON_ID);
    } else if (SpeechPopup* speech = dynamic_cast<SpeechPopup*>(top)) {
        // A speech has no variant, so only its first page is photographed.
        settleAndShoot(player, screens);
        clickThroughSpeech(player, speech);
    } else if (dynamic_cast<TalkModeBase*>(top)) {
        // Any left click turns its page.
        settleAndShoot(player, screens);
        // The click repeats until the talk mode leaves the top.
        while (player.top() == top)
            player.clickAt(400, 300);
    } else if (dynamic_cast<DVAbortMessage*>(top)) {
        // The abort message is never answered: it fails the run.
        throw AutoplayFailure("the game asks to end: DVAbortMessage");
    } else if (dynamic_cast<CommonDialog*>(top)) {
        settleAndShoot(player, screens, "message");
        player.pressKey(Key::RETURN, Key::RETURN);
    } else {
        return false;
    }
    // Every branch that handled the popup ends here, with the name saved above used in the wait's
    // message.
    waitUntilGone(player, top, what);
    return true;
}

void startToMainMenu(Autoplayer& player, Screens* screens, const std::string& profileName)
{
    // One frame first, so the first start-up screen is on top before it is checked.
    player.frame();
    // The logos, each skipped once it has shown.
    while (SplashScreen* logos = player.topAs<SplashScreen>()) {
        settleAndShoot(player, screens);
        // Settling may already have ended the logo, and clicking only while it is still on top
        // keeps the click off the next screen.
        if (player.top() == logos)
            player.clickAt(400, 300);
        player.frame();
    }
    if (SplashMode* video = player.topAs<SplashMode>()) {
        settleAndShoot(player, screens);
        if (player.top() == video)
            player.clickAt(400, 300);
        waitUntilGone(player, video, "the end of the start-up video");
    }
    // A fresh profile: the menu asks for a name first.
    if (CreatePlayerDialog* create = player.waitForTop<CreatePlayerDialog>()) {
        // Half a second passes before the name is typed.
        player.waitSeconds(0.5f);
        player.typeText(profileName);
        settleAndShoot(player, screens);
        player.pressKey(Key::RETURN, Key::RETURN);
        waitUntilGone(player, create, "the new profile");
    }
    MainMenu* menu = player.waitForTop<MainMenu>();
    // The menu is ready only once its logo pointer is null.
    player.waitUntil([&] { return !menu->getLogo(); }, "the end of the logo sequence");
    settleAndShoot(player, screens);
}

void enterShelf(Autoplayer& player, Screens* screens)
{
    player.clickButton(MainMenu::CMD_PLAY);
    player.waitUntil(
        [&] { return player.topAs<SelectCase>() || player.topAs<TipMode>(); }, "the case shelf");
    // Popups are closed one after another until the top is none of them, and then the shelf must
    // be on top.
    while (dismissPopup(player, screens)) {
    }
    player.waitForTop<SelectCase>();
}

CaseResult playCase(Autoplayer& player, int32_t caseId, Screens* screens)
{
    SelectCase* shelf = player.waitForTop<SelectCase>();
    CaseBook* book = shelf->findBook(caseId);
    if (!book)
        throw AutoplayFailure("the shelf has no case " + std::to_string(caseId));
    if (!book->m_bUnlocked)
        throw AutoplayFailure("case " + std::to_string(caseId) + " is locked on the shelf");
    // Clicks the middle of the book's rectangle. For example, left 100 and right 180 give x 140.
    player.clickAt((book->m_rect.left + book->m_rect.right) / 2, (book->m_rect.top + book->m_rect.bottom) / 2);
    return playCaseFromPage(player, caseId, screens);
}

CaseResult playCaseFromPage(Autoplayer& player, int32_t caseId, Screens* screens)
{
    CaseInfo* page = player.waitForTop<CaseInfo>();
    settleAndShoot(player, screens);
    // The start button may appear after the page, so the wait is for the button itself.
    player.waitUntil([&] { return player.findButton(page, CaseInfo::CMD_START) != nullptr; }, "the start button", 600);
    // The longest frame from the press to the first one drawn without the
    // page on top (the map, or the movie it opens with).
    player.startFrameTiming();
    player.clickButton(CaseInfo::CMD_START);
    player.waitUntil([&] { return player.top() != page; }, "the city map");
    // One more frame is run, so the first frame drawn without the page is part of the timing.
    player.frame();
    const double longest = player.stopFrameTiming();
    printf("case %d start: longest frame %.1f ms in %d frames from Start to the map\n", caseId, longest,
           player.getTimedFrames());
    fflush(stdout);

    CaseResult result;
    SceneChoices choices;
    std::string lastPlace;
    GameMode* lastTop = nullptr;
    StuckWatch still(player);
    for (;;) {
        player.frame();
        // A place launched from the map is remembered in the profile.
        const std::string place = g_pCurrentPlayer ? g_pCurrentPlayer->m_sLocName.c_str() : "";
        // A step is counted whenever the profile's location name changes to a non-empty one. The
        // same name over many frames counts once, and going back to a place after another counts
        // again.
        if (!place.empty() && place != lastPlace)
            ++result.steps;
        lastPlace = place;

        GameMode* top = player.top();
        // True only on the first frame a mode is on top, and passed on to each move function.
        const bool arrived = top != lastTop;
        if (arrived)
            still.moved();
        lastTop = top;
        // Every handled move calls still.moved(). When stillOneMore answers true, the case fails
        // with the top's class name.
        if (still.stillOneMore())
            throw AutoplayFailure("case " + std::to_string(caseId) + " stopped moving on the screen " +
                                  Autoplayer::className(top));
        // The page coming back on top is the case's end. Signing or signed leaves the loop, and
        // any other state just runs more frames.
        if (top == page) {
            if (page->getState() == CaseInfo::STATE_SIGNING || page->getState() == CaseInfo::STATE_SIGNED)
                break;
            continue;
        }
        // Getting back to the shelf without the page signing means the case was lost.
        if (dynamic_cast<SelectCase*>(top))
            throw AutoplayFailure("case " + std::to_string(caseId) + " ended unsolved");
        // Popups are tried before the scene handlers, so a tip over a scene is closed first.
        if (dismissPopup(player, screens)) {
            still.moved();
        } else if (FlashCutsceneMode* cutscene = dynamic_cast<FlashCutsceneMode*>(top)) {
            // Each movie once, by its name.
            std::string movie = cutscene->getMovieFile().c_str();
            // A folder path is cut away: "dir/name.ext" gives "name". With no slash, npos plus one
            // wraps to 0 and the whole string is kept.
            movie = movie.substr(movie.find_last_of('/') + 1);
            movie = movie.substr(0, movie.find('.'));
            s_moviesSeen.insert(movie);
            settleAndShoot(player, screens, movie);
            // The button is clicked only if settling did not already end the movie.
            if (player.top() == top)
                player.clickButton(1);
            still.moved();
        } else if (ShootingMode* shooting = dynamic_cast<ShootingMode*>(top)) {
            // Each move function returns true when it acted, and only then is progress marked.
            if (playShootingMove(player, shooting, arrived, screens))
                still.moved();
        } else if (EvidenceMode* scene = dynamic_cast<EvidenceMode*>(top)) {
            if (playEvidenceMove(player, scene, arrived, screens, choices))
                still.moved();
        } else if (SuspectsMode* scene = dynamic_cast<SuspectsMode*>(top)) {
            if (playSuspectsMove(player, scene, arrived, screens))
                still.moved();
        } else if (CompareMode* scene = dynamic_cast<CompareMode*>(top)) {
            if (playCompareMove(player, scene, arrived, screens))
                still.moved();
        } else if (solvePuzzleOnTop(player, screens, choices)) {
            still.moved();
        } else if (SummaryMode* summary = dynamic_cast<SummaryMode*>(top)) {
            closeSummary(player, summary, screens);
            still.moved();
        } else if (CaseMap* map = dynamic_cast<CaseMap*>(top)) {
            // The map is clicked only while it waits for a location, and otherwise frames keep
            // running.
            if (map->isAwaitingLocations()) {
                settleAndShoot(player, screens);
                clickMapPlace(player, map);
                still.moved();
            }
        }
    }

    // Case ids start at 1, so case 1 reads slot 0 of the best score and best time.
    const int32_t index = caseId - 1;
    result.score = g_pCurrentPlayer->m_nBestScore[index];
    result.seconds = g_pCurrentPlayer->m_nBestTime[index];
    // The score is read first, and then the page must finish signing before its close button is
    // pressed.
    player.waitUntil([&] { return page->getState() == CaseInfo::STATE_SIGNED; }, "the signature");
    player.waitSeconds(SETTLE_SECONDS);
    player.clickButton(CaseInfo::CMD_CLOSE);
    waitUntilGone(player, page, "the case book to close");
    player.waitForTop<SelectCase>();
    return result;
}

void leaveShelf(Autoplayer& player)
{
    SelectCase* shelf = player.waitForTop<SelectCase>();
    player.clickButton(SelectCase::CMD_MENU);
    // The shelf must leave the top before the main menu is looked for.
    waitUntilGone(player, shelf, "the way back to the main menu");
    player.waitForTop<MainMenu>();
}

void quitFromMainMenu(Autoplayer& player, Screens* screens)
{
    player.waitForTop<MainMenu>();
    player.clickButton(MainMenu::CMD_QUIT);
    // The confirm click goes to the exit question found here, after its picture.
    player.waitForTop<DVExitConfirmMode>();
    settleAndShoot(player, screens);
    player.clickButton(ExitConfirmMode::CMD_CONFIRM);
    // The run ends only when the game reports that it is quitting.
    player.waitUntil([&] { return player.isQuitting(); }, "the game to quit");
}
