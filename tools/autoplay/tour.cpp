// The tour: every screen there is, one picture each.
#include "tour.h"

#include "playmastermind.h"
#include "playpuzzles.h"
#include "playsteps.h"

#include "caseinfo.h"
#include "casemap.h"
#include "credits.h"
#include "dvplayer.h"
#include "cutscenemode.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayerdialogs.h"
#include "helpmode.h"
#include "highscores.h"
#include "mainmenu.h"
#include "playmode.h"
#include "selectcase.h"
#include "tipmode.h"

// Complete types for the screens' inline getters.
#include "button.h"
#include "editbox.h"
#include "flashsprite.h"
#include "slider.h"
#include "videosprite.h"

#include "ingamemenu.h"
#include "selectplayer.h"

namespace {

const float SETTLE_SECONDS = 1.0f;
// The credits rise slowly: let a few sections in.
const float CREDITS_SECONDS = 14.0f;
// The commands of the screens that keep theirs private.
const int32_t CREDITS_OK = 1;
const int32_t HIGH_SCORES_OK = 1;
const int32_t HELP_CLOSE = 0;
const int32_t CUTSCENE_SKIP = 1;

// variant: for a class that shows several screens.
template <class T>
T* visit(Autoplayer& player, Screens& screens, float seconds = SETTLE_SECONDS, const std::string& variant = "")
{
    T* mode = player.waitForTop<T>();
    player.waitSeconds(seconds);
    screens.shoot(player, variant);
    return mode;
}

void closeWith(Autoplayer& player, int32_t id)
{
    // Named now: the mode may be gone once the button is up.
    GameMode* mode = player.top();
    const std::string what = "the end of " + Autoplayer::className(mode);
    player.clickButton(id);
    player.waitUntil([&] { return player.top() != mode; }, what);
}

void menuScreens(Autoplayer& player, Screens& screens)
{
    player.clickButton(MainMenu::CMD_OPTIONS);
    visit<DVGameOptionsDialog>(player, screens);
    player.clickButton(DVGameOptionsDialog::CMD_CREDITS);
    visit<DVCreditsMode>(player, screens, CREDITS_SECONDS);
    closeWith(player, CREDITS_OK);
    player.waitForTop<DVGameOptionsDialog>();
    closeWith(player, DVGameOptionsDialog::CMD_OK);

    player.waitForTop<MainMenu>();
    player.clickButton(MainMenu::CMD_SCORES);
    visit<DVHighScores>(player, screens);
    closeWith(player, HIGH_SCORES_OK);

    player.waitForTop<MainMenu>();
    player.clickButton(MainMenu::CMD_CHANGE_PLAYER);
    visit<DVSelectPlayerDialog>(player, screens);
    // The list's own questions, each answered no.
    player.clickButton(SelectPlayerDialog::CMD_CREATE);
    visit<DVCreatePlayerDialog>(player, screens);
    closeWith(player, CreatePlayerDialog::CMD_CANCEL);
    player.waitForTop<DVSelectPlayerDialog>();
    player.clickButton(SelectPlayerDialog::CMD_DELETE);
    visit<DVDeletePlayerDialog>(player, screens);
    closeWith(player, DeletePlayerDialog::CMD_CANCEL);
    player.waitForTop<DVSelectPlayerDialog>();
    closeWith(player, SelectPlayerDialog::CMD_SELECT);
    player.waitForTop<MainMenu>();
}

// The first case's book, its first cut-scene, the city map and its in-game
// menu; leaving the case from there returns to the main menu.
void caseScreens(Autoplayer& player, Screens& screens)
{
    SelectCase* shelf = player.waitForTop<SelectCase>();
    player.clickButton(SelectCase::CMD_HELP);
    visit<HelpMode>(player, screens, SETTLE_SECONDS, "gt_selectcase");
    closeWith(player, HELP_CLOSE);

    shelf = player.waitForTop<SelectCase>();
    const CaseBook* book = shelf->findBook(1);
    if (!book)
        throw AutoplayFailure("the shelf has no case 1");
    player.clickAt((book->m_rect.left + book->m_rect.right) / 2, (book->m_rect.top + book->m_rect.bottom) / 2);
    visit<CaseInfo>(player, screens);
    player.clickButton(CaseInfo::CMD_START);

    player.waitUntil([&] { return player.topAs<CaseMap>() || player.topAs<FlashCutsceneMode>(); }, "the city map");
    if (player.topAs<FlashCutsceneMode>()) {
        visit<FlashCutsceneMode>(player, screens);
        closeWith(player, CUTSCENE_SKIP);
    }
    player.waitUntil([&] { return player.topAs<CaseMap>() || player.topAs<TipMode>(); }, "the city map");
    while (dismissPopup(player, &screens)) {
    }
    CaseMap* map = visit<CaseMap>(player, screens);
    player.waitUntil([&] { return map->isAwaitingLocations(); }, "the map's places");
    player.clickButton(PlayMode::CMD_HELP);
    visit<HelpMode>(player, screens, SETTLE_SECONDS, "gt_casemap");
    closeWith(player, HELP_CLOSE);
    player.waitForTop<CaseMap>();

    player.clickButton(PlayMode::CMD_MENU);
    visit<DVInGameMenu>(player, screens);
    player.clickButton(InGameMenu::CMD_QUIT);
    // Leaving the case leaves the page and the shelf behind it too.
    player.waitUntil([&] { return player.topAs<MainMenu>() || player.topAs<SelectCase>(); }, "the way out of the case");
    if (player.topAs<SelectCase>())
        leaveShelf(player);
}

// The last case, played from its book: its shooting scene and the bomb.
// The tour plays only the first and the last case (the game command earns
// every case): the profile is given the last case unlocked before play is
// pressed, so that the shelf opens its book.
void lastCaseScreens(Autoplayer& player, Screens& screens)
{
    player.waitForTop<MainMenu>();
    g_pCurrentPlayer->m_lCaseUnlocked.set(DravonikPlayer::CASE_COUNT - 1, true);
    enterShelf(player, &screens);
    playCase(player, DravonikPlayer::CASE_COUNT, &screens);
    if (!screens.has("shootingmode"))
        throw AutoplayFailure("the last case ended without showing its shooting scene");
    leaveShelf(player);
}

}  // namespace

void runTour(Autoplayer& player, const std::string& folder)
{
    Screens screens(folder);
    startToMainMenu(player, &screens, "Tour");
    menuScreens(player, screens);
    enterShelf(player, &screens);
    visit<SelectCase>(player, screens);
    caseScreens(player, screens);
    // The case played through: its scenes, puzzle and summaries. The case
    // left from its map is still in progress: play opens its page.
    player.clickButton(MainMenu::CMD_PLAY);
    player.waitUntil([&] { return player.topAs<SelectCase>() || player.topAs<CaseInfo>() || player.topAs<TipMode>(); },
                     "the case shelf or the case's page");
    while (dismissPopup(player, &screens)) {
    }
    if (player.topAs<CaseInfo>())
        playCaseFromPage(player, 1, &screens);
    else
        playCase(player, 1, &screens);
    // As if every case were solved: all sixteen hats found, so that the
    // shelf's tubes open the code-breaking game.
    for (int32_t i = 0; i < DravonikPlayer::CASE_COUNT; ++i)
        g_pCurrentPlayer->m_lHatFound.set(i, true);
    playCodeBreakingGame(player, &screens);
    leaveShelf(player);
    lastCaseScreens(player, screens);
    // The two kinds of scene the first and the last case do not have: a
    // picture pair, as the revolver's step opens it, and the case-11 sheet.
    playPictureStep(player, "c03revolver", &screens);
    playSheetStep(player, 11, "c11sheet", &screens);
    if (!screens.has("comparepicture-c03revolver") || !screens.has("puzzledifferencecase11"))
        throw AutoplayFailure("the picture pair or the sheet was not photographed");
    // The puzzles of the cases the tour does not play, each as its own step.
    playUnseenPuzzles(player, screens);
    quitFromMainMenu(player, &screens);
    printf("tour: %d screens in %.1f s of game time\n", screens.count(), player.getGameSeconds());
}
