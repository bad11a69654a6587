/*
 * Builds and runs the main menu mode. On begin it checks for the movie player, creates the
 * process-wide player manager and its hooks, and lays out the still pictures, clouds, glows,
 * buttons and player name. Each update steps the clouds, the logo sequence that plays once, and
 * two walkers, a couple and a carriage, whose animations load a step at a time only after the logo
 * is gone. A walker starts when its timer runs out and its animation is loaded; when its
 * controllers finish they notify the menu, which removes the walker and rearms its timer. Becoming
 * top again re-reads the current profile, and the buttons' commands lead to the other modes.
 */
#include "mainmenu.h"

#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "dvplayerdialogs.h"
#include "highscores.h"
#include "selectcase.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "editbox.h"
#include "flashsprite.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "modetransition.h"
#include "playermanager.h"
#include "slider.h"
#include "spritecontroller.h"
#include "theme.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <algorithm>

// With 60 logo frames, numbered 0 to LOGO_LAST_FRAME, at 0.1 s each, the logo plays for about 6 s.
const float MainMenu::LOGO_FRAME_SECONDS = 0.1f;
// A 0.25 s hitch is over this limit, so it leaves the clouds, walkers and logo where they were;
// only the loading steps run on such a frame.
const float MainMenu::LONG_FRAME_SECONDS = 0.1f;

namespace {

// Each name is used to queue, test and fetch its animation, so the same string must serve in all
// three places.
const char* const COUPLE_ANIMATION = "mm_couple.anim";
const char* const CARRIAGE_ANIMATION = "mm_carriage.anim";
// Set again each time the menu becomes top.
const int32_t MENU_FPS = 60;

// The depths stack the picture: the clouds at 1 lie above the background still at 0, the couple at
// 3 walks between the mask (2) and the posts (4), and the carriage at 5 passes in front of the
// posts but behind the signpost (6).
const int32_t LOGO_DEPTH = 6;
const int32_t COUPLE_DEPTH = 3;
const int32_t CARRIAGE_DEPTH = 5;
const int32_t BUTTON_DEPTH = 6;
const int32_t CHANGE_PLAYER_DEPTH = 7;
const int32_t NAME_DEPTH = 7;
const int32_t CLOUD_DEPTH = 1;
// Both walkers are placed here; their paths move them at once.
const int32_t WALKER_X = 400;
const int32_t WALKER_Y = 300;
// Steps of 0.1 s that fill the sky before the menu first shows.
const int32_t CLOUD_WARMUP_STEPS = 100;

// Full-screen pictures placed at 0,0, each at its own depth.
const struct {
    const char* name;
    int32_t depth;
} STILLS[] = {
    {"mainmenu", 0}, {"mm_mask", 2}, {"post1", 4}, {"post2", 4}, {"post3", 4}, {"y-post", 6}, {"changeplayer_sign", 6},
};

// One picture button per command: the id is what onCustomMessage receives, the prefix names the
// button's pictures, and all four share x, so they form a column.
const struct {
    int32_t id;
    const char* prefix;
    int32_t x;
    int32_t y;
} COMMAND_BUTTONS[] = {
    {MainMenu::CMD_PLAY, "btn_play_", 524, 191},
    {MainMenu::CMD_OPTIONS, "btn_options_", 524, 263},
    {MainMenu::CMD_SCORES, "btn_scores_", 524, 334},
    {MainMenu::CMD_QUIT, "btn_quit_", 524, 402},
};

// The couple walks away down the street, shrinking as it goes.
const struct {
    // Each leg starts where the previous one ended and takes up its end scale, so the walk has no
    // jumps. The seven legs take 25.6 s in all, the scale goes from 0.99 to 0.36, and each leg
    // covers about the same distance in more time than the one before.
    Point from;
    Point to;
    float seconds;
    float scaleFrom;
    float scaleTo;
} COUPLE_LEGS[] = {
    {Point(-60, 609), Point(80, 598), 2.0f, 0.99f, 0.9f},  {Point(80, 598), Point(220, 587), 2.4f, 0.9f, 0.81f},
    {Point(220, 587), Point(360, 576), 2.9f, 0.81f, 0.72f}, {Point(360, 576), Point(500, 565), 3.4f, 0.72f, 0.63f},
    {Point(500, 565), Point(650, 554), 4.1f, 0.63f, 0.54f}, {Point(650, 554), Point(780, 543), 4.9f, 0.54f, 0.45f},
    {Point(780, 543), Point(920, 532), 5.9f, 0.45f, 0.36f},
};

// The carriage drives from x 1050 to x -480 in this time while its scale grows from 0.6 to 1.4.
const float CARRIAGE_SECONDS = 20.0f;

// True when the word is an entry of the program's argument list.
bool hasArgument(const char* word)
{
    return GameApp::getApp()->getArgs().indexOf(word) >= 0;
}

}  // namespace

// ---- Player hooks

DVPM::DVPM(PlayerManager* manager) : MainMenuPlayerManager(manager)
{
    TVK_TRACE();
}

CreatePlayerDialog* DVPM::createCreatePlayerDialog()
{
    TVK_TRACE();
    // The dialog is built on the same borrowed manager the hooks were built with.
    return new DVCreatePlayerDialog(getPlayerManager(), nullptr);
}

SelectPlayerDialog* DVPM::createSelectPlayerDialog()
{
    TVK_TRACE();
    return new DVSelectPlayerDialog(getPlayerManager(), false);
}

// ---- The menu

MainMenu::MainMenu()
    : GameMode(GameApp::MODE_SEE_THROUGH | GameApp::MODE_UPDATE_BELOW | GameApp::MODE_INPUT_BELOW),
      m_pPlayerHooks(nullptr), m_nCoupleLoadToggle(0), m_nCarriageLoadToggle(0), m_nLogoFrame(-1),
      m_fLogoCountdown(0.0f)
{
    TVK_TRACE();
    // Cleared here so that the destructor and onSaveSettings see null when onBeginMode stops at
    // the Flash message and never builds the manager.
    g_pPlayerManager = nullptr;
}

MainMenu::~MainMenu()
{
    TVK_TRACE();
    // The hooks only borrow the manager, so they are deleted before it.
    delete m_pPlayerHooks;
    m_pPlayerHooks = nullptr;
    // The profiles are saved by the manager's destructor.
    delete g_pPlayerManager;
    g_pPlayerManager = nullptr;
    g_pCurrentPlayer = nullptr;
}

void MainMenu::onSaveSettings()
{
    TVK_TRACE();
    // The manager's destructor saves them too, but only after the last
    // settings file is written: a case lost, solved or left since the city
    // map last saved would come back in progress.
    if (g_pPlayerManager)
        g_pPlayerManager->savePlayers();
}

void MainMenu::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    GameApp* app = getApp();
    // Returning here leaves m_pClouds and m_pPlayerHooks null, which update and onBecomeTop test
    // so that they do nothing.
    if (!hasArgument("-noflashcheck") && !isFlashAvailable()) {
        app->pushMode(new DVAbortMessage(getString("PleaseInstallFlash")));
        return;
    }
    GameApp::log("Entered main menu \n");

    // The profiles load before the hooks exist, because the hooks' player check in onBecomeTop
    // reads this manager.
    g_pPlayerManager = new PlayerManagerImpl<DravonikPlayer>();
    g_pPlayerManager->loadPlayers();
    m_pPlayerHooks = new DVPM(g_pPlayerManager);

    // The sprite has no picture yet; updateLogoSequence gives it frame 0 on the first update that
    // has time.
    m_pLogo = new Sprite(Point(0, 0), LOGO_DEPTH);
    addSprite(m_pLogo);
    m_fLogoCountdown = 0.0f;
    m_nLogoFrame = -1;

    for (const auto& still : STILLS)
        addSprite(new Sprite(still.name, 0, 0, still.depth));

    m_pClouds = new ParticleEmitter(this);
    m_pClouds->load("mmclouds.emitter");
    m_pClouds->setPosition(400, -40);
    m_pClouds->setDepth(CLOUD_DEPTH);
    // 100 steps of 0.1 s simulate 10 s of drift, so the sky is already full on the first frame.
    for (int32_t i = 0; i < CLOUD_WARMUP_STEPS; ++i)
        m_pClouds->update(0.1f);

    const struct {
        const char* name;
        int32_t depth;
        float min;
        float max;
        float frequency;
    } glows[] = {{"y-post_glow_effect_01", 7, 0.0f, 1.0f, 0.1f}, {"y-post_glow_effect_02", 8, 0.75f, 1.0f, 0.01f}};
    // Each glow's opacity pulses between its min and max at its own frequency; the second never
    // drops below 0.75.
    for (const auto& glow : glows) {
        TVK::SmartPtr<Sprite> sprite(new Sprite(glow.name, 0, 0, glow.depth));
        sprite->addController(new SCSinusoidAlpha(glow.min, glow.max, glow.frequency));
        sprite->setBlendMode(1);
        addSprite(sprite);
    }

    for (const auto& button : COMMAND_BUTTONS)
        addPictureButton(this, button.id, button.prefix, button.x, button.y, BUTTON_DEPTH);

    // Shows the default name until onBecomeTop finds a changed profile and writes that profile's
    // name.
    m_pPlayerName = new Label(getString("SPD_DefaultPlayer"), 12, 520, NAME_DEPTH, 200, true);
    m_pPlayerName->setFont(getStyle("Dravonik::MenuPlayerName"));
    addSprite(TVK::SmartPtr<Sprite>(m_pPlayerName.get()));

    addPictureButton(this, CMD_CHANGE_PLAYER, "mm_btn_changeplayer_", 60, 550, CHANGE_PLAYER_DEPTH);

    // Each walker first starts after a random whole number of seconds from 0 to 1; if its
    // animation is not loaded by then, the start does nothing.
    m_pCoupleTimer = new Timer(static_cast<float>(m_random.nextInt(0, 1)));
    m_pCarriageTimer = new Timer(static_cast<float>(m_random.nextInt(0, 1)));

    // Both are queued at once, but update steps the queue only after the logo is done.
    app->queueAnimationByName(CARRIAGE_ANIMATION);
    app->queueAnimationByName(COUPLE_ANIMATION);
    m_nCoupleLoadToggle = 0;
    m_nCarriageLoadToggle = 0;
}

bool MainMenu::stepLoading(const char* animation, int32_t& toggle)
{
    TVK_TRACE();
    GameApp* app = getApp();
    if (app->isAnimationLoaded(animation))
        return false;
    // Toggle 0 becomes 1 on the first call with no step, then 0 on the second call with a step, so
    // loading advances every second frame.
    toggle ^= 1;
    if (toggle == 0)
        app->stepAnimationQueue();
    return true;
}

void MainMenu::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    // Not built: the Flash message stands alone.
    if (!m_pClouds)
        return;
    // The walkers load only after the logo, so that its frames stay smooth.
    if (!m_pLogo && !stepLoading(COUPLE_ANIMATION, m_nCoupleLoadToggle))
        stepLoading(CARRIAGE_ANIMATION, m_nCarriageLoadToggle);
    // Tested after the loading step, so a long frame still advances the loading.
    if (dt > LONG_FRAME_SECONDS)
        return;

    m_pClouds->update(dt);
    getApp()->setConfirmQuit(true);

    // A walker on screen is moved; while there is none, its timer counts towards the next start.
    if (m_pCouple)
        m_pCouple->update(dt);
    else if (m_pCoupleTimer->update(dt))
        startCoupleWalk();

    if (m_pCarriage)
        m_pCarriage->update(dt);
    else if (m_pCarriageTimer->update(dt))
        startCarriage();

    // Stepped last, so the logo advances only on frames of normal length, like the rest.
    updateLogoSequence(dt);
}

void MainMenu::updateLogoSequence(float dt)
{
    TVK_TRACE();
    if (!m_pLogo)
        return;
    // The countdown holds the time left on the current frame; it starts at 0 with frame -1, so the
    // first update with time shows frame 0.
    m_fLogoCountdown -= dt;
    if (m_fLogoCountdown > 0.0f)
        return;
    // Each 0.1 s of overrun advances one frame. Example: frame 5 with 0.02 s left and dt 0.05
    // gives -0.03, so frame 6 shows with 0.07 s left.
    while (m_fLogoCountdown < 0.0f && m_nLogoFrame < LOGO_LAST_FRAME) {
        ++m_nLogoFrame;
        m_fLogoCountdown += LOGO_FRAME_SECONDS;
    }
    m_nLogoFrame = std::min<int32_t>(m_nLogoFrame, LOGO_LAST_FRAME);
    // A frame of no time has not started the sequence: there is no frame
    // -1 to show.
    if (m_nLogoFrame < 0)
        return;
    {
        // Sixty pictures shown once each are not worth keeping.
        DisableImageCache noCache;
        // The frame number is padded to five digits, so frame 7 loads logo_sequence_00007.
        m_pLogo->setImage(getApp()->getImage(TVK::String::format("logo_sequence_%05d", m_nLogoFrame)));
    }
    // The last frame stays on screen; the menu no longer steps it.
    if (m_nLogoFrame == LOGO_LAST_FRAME)
        m_pLogo.reset();
}

void MainMenu::startCoupleWalk()
{
    TVK_TRACE();
    GameApp* app = getApp();
    if (!app->isAnimationLoaded(COUPLE_ANIMATION))
        return;
    // Any earlier couple is taken out of the mode first, so a new walk never leaves two couples on
    // screen.
    if (m_pCouple)
        removeSprite(TVK::SmartPtr<Sprite>(m_pCouple.get()));
    m_pCouple = new AnimSprite(app->getAnimation(COUPLE_ANIMATION), WALKER_X, WALKER_Y, COUPLE_DEPTH);
    addSprite(TVK::SmartPtr<Sprite>(m_pCouple.get()));

    // Path and scale run as two queues whose legs last the same times, so position and size stay
    // in step; the callback's NOTIFY_COUPLE_DONE reaches onNotify, which ends the walk.
    SCQueue* path = new SCQueue();
    SCQueue* scale = new SCQueue();
    for (const auto& leg : COUPLE_LEGS) {
        path->add(new SCLinearPath(leg.from, leg.to, leg.seconds, 0));
        scale->add(new SCScale(leg.scaleFrom, leg.scaleTo, leg.seconds));
    }
    m_pCouple->addController(path);
    m_pCouple->addController(scale);
    m_pCouple->addController(new SCCallbackWhenDone(this, NOTIFY_COUPLE_DONE, 0));
}

void MainMenu::startCarriage()
{
    TVK_TRACE();
    GameApp* app = getApp();
    if (!app->isAnimationLoaded(CARRIAGE_ANIMATION))
        return;
    if (m_pCarriage)
        removeSprite(TVK::SmartPtr<Sprite>(m_pCarriage.get()));
    m_pCarriage = new AnimSprite(app->getAnimation(CARRIAGE_ANIMATION), WALKER_X, WALKER_Y, CARRIAGE_DEPTH);
    addSprite(TVK::SmartPtr<Sprite>(m_pCarriage.get()));

    SCQueue* path = new SCQueue();
    path->add(new SCLinearPath(Point(1050, 600), Point(-480, 780), CARRIAGE_SECONDS, 0));
    m_pCarriage->addController(path);
    // The carriage's sound starts together with its drive.
    app->playSample(getSample("sfx_carriage"), 0, -1);
    SCQueue* scale = new SCQueue();
    scale->add(new SCScale(0.6f, 1.4f, CARRIAGE_SECONDS));
    m_pCarriage->addController(scale);
    m_pCarriage->addController(new SCCallbackWhenDone(this, NOTIFY_CARRIAGE_DONE, 0));
}

void MainMenu::endWalker(TVK::SmartPtr<AnimSprite>& sprite, Timer* timer, int32_t min, int32_t max)
{
    TVK_TRACE();
    if (sprite)
        removeSprite(TVK::SmartPtr<Sprite>(sprite.get()));
    sprite.reset();
    timer->setPeriod(static_cast<float>(m_random.nextInt(min, max)), true);
}

void MainMenu::onNotify(int code, intptr_t)
{
    TVK_TRACE();
    // The carriage comes back after 10 to 20 s, the couple after 5 to 10 s.
    if (code == NOTIFY_CARRIAGE_DONE)
        endWalker(m_pCarriage, m_pCarriageTimer.get(), 10, 20);
    else if (code == NOTIFY_COUPLE_DONE)
        endWalker(m_pCouple, m_pCoupleTimer.get(), 5, 10);
}

void MainMenu::onBecomeTop()
{
    TVK_TRACE();
    GameMode::onBecomeTop();
    GameApp* app = getApp();
    app->showCursor(true);
    // The arrow, whatever a scene or puzzle left before the way back here.
    if (app->getTheme())
        app->setCursor(app->getTheme()->getDefaultCursor());
    app->playMusic("st_main_menu", 1);
    app->setFrameRate(MENU_FPS);
    // Not built: the Flash message is all there is.
    if (!m_pPlayerHooks)
        return;

    // The hooks compare the stored current player with the manager; only CHECK_CHANGED refreshes
    // the label.
    const int32_t check = m_pPlayerHooks->checkCurrentPlayer();
    // No profile: the create dialog is up, and this runs again when it ends.
    if (check == MainMenuPlayerManager::CHECK_NO_PLAYER)
        return;
    // Looked up again by key each time the menu is top, so a profile chosen in a dialog becomes
    // the current one here.
    g_pCurrentPlayer =
        static_cast<DravonikPlayer*>(g_pPlayerManager->getPlayer(app->getSetting("CurrentPlayerName")));
    // The setting holds the profile's key; the label shows the name as typed.
    if (check == MainMenuPlayerManager::CHECK_CHANGED)
        m_pPlayerName->setText(g_pCurrentPlayer->m_sName.c_str());
}

void MainMenu::onCustomMessage(int id)
{
    TVK_TRACE();
    // Every command, even an unknown id, resets the score to zero.
    g_nScore = 0;
    GameApp* app = getApp();
    switch (id) {
    case CMD_PLAY:
        // Play leaves through a fade to the case selection; the other commands push their modes
        // over the menu.
        GameApp::switchMode(new SelectCase(), new TrnFadeToBlack());
        break;
    case CMD_SCORES:
        app->pushMode(new DVHighScores(g_pPlayerManager));
        break;
    case CMD_OPTIONS:
        app->pushMode(new DVGameOptionsDialog());
        break;
    case CMD_QUIT:
        app->onQuitRequest();
        break;
    case CMD_CHANGE_PLAYER:
        // Null only when the Flash message was pushed instead of building the menu.
        if (m_pPlayerHooks)
            m_pPlayerHooks->showSelectPlayerDialog();
        break;
    default:
        break;
    }
}

bool MainMenu::onKeyUp(int key, int)
{
    TVK_TRACE();
    if (key != Key::ESCAPE)
        return false;
    // Escape takes the same path as the quit button and is consumed; any other key returns false
    // so that others may handle it.
    onCustomMessage(CMD_QUIT);
    return true;
}
