// contentshots: renders the game's screens, built from the generated packs
// by the game's own modes where they exist and composed from their layers
// where the screen's code is still to come, and saves each as a PNG.
//
//   contentshots PACK_DIR OUT_DIR
#include "animsprite.h"
#include "caseinfo.h"
#include "clockmanager.h"
#include "credits.h"
#include "custombutton.h"
#include "cutscenemode.h"
#include "flashsprite.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "dvplayerdialogs.h"
#include "editbox.h"
#include "font.h"
#include "slider.h"
#include "gameapp.h"
#include "gamemode.h"
#include "helpmode.h"
#include "highscores.h"
#include "label.h"
#include "particle.h"
#include "pngwrite.h"
#include "sdl_audio.h"
#include "sdl_d3d7video.h"
#include "sdl_platform.h"
#include "sprite.h"
#include "summarymode.h"
#include "theme.h"
#include "tipmode.h"
#include "uimanager.h"
// After the types their inline members need.
#include "casemap.h"
#include "selectcase.h"

#include "tvk2/error.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const PACKS[] = {"common.dat", "audio.dat", "case_1.dat",  "case_2.dat",  "case_3.dat",  "case_4.dat",
                             "map.dat",    "case_5.dat", "case_6.dat",  "case_7.dat",  "case_8.dat",  "case_9.dat",
                             "case_10.dat", "case_11.dat", "case_12.dat", "case_13.dat", "case_14.dat", "case_15.dat",
                             "case_16.dat", "cases.dat"};

// Creates a sprite from the named picture at (x, y) and depth, adds it to the mode and returns it,
// so that callers such as mainMenu can still set its blend mode afterwards.
TVK::SmartPtr<Sprite> picture(GameMode* mode, const char* name, int x, int y, int depth)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite(name, x, y, depth));
    mode->addSprite(sprite);
    return sprite;
}

// Builds a CustomButton whose picture names are prefix plus suffix; the normal name is passed a
// second time as the fourth picture. For example, prefix "menu" with "", "_dn" and "_ov" gives
// "menu", "menu_dn", "menu_ov" and "menu". The position is set after the button is added as a
// mouse sprite.
void button(GameMode* mode, const std::string& prefix, const char* normal, const char* pressed, const char* high,
            int x, int y, int depth)
{
    TVK::SmartPtr<Sprite> b(new CustomButton(1, (prefix + normal).c_str(), (prefix + pressed).c_str(),
                                             (prefix + high).c_str(), (prefix + normal).c_str()));
    b->setDepth(depth);
    mode->addMouseSprite(b);
    b->setPosition(x, y);
}

// A screen composed from layers, with animations and emitters advanced by
// its update; used where the screen's own mode is not written yet.
class Composed : public GameMode {
public:
    // The build function is only stored here; it runs when the mode begins.
    explicit Composed(std::function<void(Composed*)> build) : GameMode(GameApp::MODE_ACTIVE), m_build(build) {}
    void onBeginMode() override
    {
        GameMode::onBeginMode();
        // Runs after the base class has begun the mode, so the build function works on a mode that
        // is already pushed.
        m_build(this);
    }
    // Besides the base update, advances the animations and emitters this mode holds, then the
    // clock and UI if a build function created them.
    void update(float dt) override
    {
        GameMode::update(dt);
        for (auto& a : m_anims)
            a->update(dt);
        for (auto& e : m_emitters)
            e->update(dt);
        if (m_pClock)
            m_pClock->update(0.0f);
        if (m_pUi)
            m_pUi->update(dt);
    }
    void anim(const char* name, int x, int y, int depth)
    {
        TVK::SmartPtr<AnimSprite> a(new AnimSprite(getApp()->getAnimation(name), x, y, depth));
        addSprite(a);
        m_anims.push_back(a);
    }
    // Before the first frame the emitter is stepped warm times by 0.1 s. The main menu's clouds
    // use 100, which is ten simulated seconds, so they are already spread out when the shot is
    // taken.
    void emitter(const char* name, int x, int y, int depth, int warm)
    {
        TVK::SmartPtr<ParticleEmitter> e(new ParticleEmitter(this));
        e->load(name);
        e->setPosition(x, y);
        e->setDepth(depth);
        for (int i = 0; i < warm; ++i)
            e->update(0.1f);
        m_emitters.push_back(e);
    }
    void label(const char* text, const char* style, int x, int y, int depth)
    {
        TVK::SmartPtr<Label> l(new Label(text, x, y, depth));
        l->setStyle(style);
        addSprite(l);
    }

    // Both stay null unless a build function sets them; cityMap does. The UiManager keeps pointers
    // to the two hint counters below, so they must live as long as this mode.
    TVK::SmartPtr<ClockManager> m_pClock;
    TVK::SmartPtr<UiManager> m_pUi;
    int m_nHintsUsed = 0, m_nHintsFound = 0;

private:
    std::function<void(Composed*)> m_build;
    std::vector<TVK::SmartPtr<AnimSprite>> m_anims;
    std::vector<TVK::SmartPtr<ParticleEmitter>> m_emitters;
};

void mainMenu(Composed* m)
{
    // The layers are ordered by depth. The background is at 0, the clouds emitter at 1, the mask
    // at 2, the couple animation at 3, the posts at 4, the carriage at 5, the signs and buttons at
    // 6, and the glows at 7 and 8.
    picture(m, "mainmenu", 0, 0, 0);
    picture(m, "mm_mask", 0, 0, 2);
    for (const char* post : {"post1", "post2", "post3"})
        picture(m, post, 0, 0, 4);
    picture(m, "y-post", 0, 0, 6);
    picture(m, "changeplayer_sign", 0, 0, 6);
    picture(m, "logo_sequence_00059", 0, 0, 6);
    m->emitter("mmclouds.emitter", 400, -40, 1, 100);
    TVK::SmartPtr<Sprite> glow = picture(m, "y-post_glow_effect_01", 0, 0, 7);
    glow->setBlendMode(1);
    picture(m, "y-post_glow_effect_02", 0, 0, 8)->setBlendMode(1);
    // The four sign buttons share x = 524 and are placed at the matching y in ys.
    const char* signs[] = {"btn_play_", "btn_options_", "btn_scores_", "btn_quit_"};
    const int ys[] = {191, 263, 334, 402};
    for (int i = 0; i < 4; ++i)
        button(m, signs[i], "normal", "pressed", "high", 524, ys[i], 6);
    button(m, "mm_btn_changeplayer_", "normal", "pressed", "high", 60, 550, 7);
    m->label("Ada Lovell", "Dravonik::MenuPlayerName", 12, 520, 7);
    m->anim("mm_couple.anim", 250, 590, 3);
    m->anim("mm_carriage.anim", 640, 640, 5);
}

void shelf(Composed* m)
{
    picture(m, "case_selection_screen_bg", 0, 0, 0);
    m->anim("pipe_smoke.anim", 0, 0, 1);
    picture(m, "case_selection_pipe", 0, 0, 7);
    picture(m, "cs_tubes_locked", 0, 0, 2);
    button(m, "menu", "", "_dn", "_ov", 705, 515, 4);
    button(m, "help", "", "_dn", "_ov", 705, 555, 4);
    // Each book's title is drawn centred, with a grey shadow, into an image the size of that
    // book's rect. The sprite is then placed at the book's title position.
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    TVK::SmartPtr<Font> font = m->getStyle("Dravonik::BookTitle")->clone();
    font->setAlignment(Font::ALIGN_CENTER);
    font->setDrawShadow(true);
    font->setShadowColor(Color(128, 128, 128, 255));
    for (int i = 0; i < books.size(); ++i) {
        CaseBook* b = books.at(i);
        TVK::SmartPtr<Image> title = m->createImage(b->m_rect.right - b->m_rect.left, b->m_rect.bottom - b->m_rect.top, 1);
        // The first two books get gold text and every other book black.
        font->setTextColor(i < 2 ? Color(250, 200, 60, 255) : Color(0, 0, 0, 255));
        font->drawText(title, Rect(0, 0, title->getWidth(), title->getHeight()), b->m_sBookText.c_str());
        title->alignHotspot(Font::ALIGN_CENTER);
        m->addSprite(TVK::SmartPtr<Sprite>(new Sprite(title, (int)b->m_titlePos.x, (int)b->m_titlePos.y, 3)));
    }
    // Needs at least one book in the list. The ribbon sits at the centre of the first book's rect,
    // moved 29 left and 24 down. For example, a rect of 100..200 by 50..150 puts it at (121, 124).
    const CaseBook* first = books.at(0);
    picture(m, "solved_ribbon", (first->m_rect.left + first->m_rect.right) / 2 - 29,
            (first->m_rect.top + first->m_rect.bottom) / 2 + 24, 5);
    // The books are freed once their titles and the ribbon position have been taken from them.
    books.deleteAll();
    m->label("3", "Dravonik::HatsFoundText", 17, 521, 4);
}

void cityMap(Composed* m)
{
    picture(m, "wallpaper", 0, 0, 0);
    for (const char* frame : {"outerframe_top", "outerframe_right", "outerframe_bottom"})
        picture(m, frame, 0, 0, 1);
    picture(m, "levelback", 0, 0, 2);
    // The map layers all start at x = 175, right of the left panel.
    picture(m, "map_background", 175, 0, 6);
    picture(m, "map_frame", 175, 0, 10);
    picture(m, "sky_bg", 175, 0, 1);
    m->anim("map_river.anim", 175, 0, 7);
    // Adds the 22 location pictures, from "map_location1a" to "map_location22a", at one depth.
    for (int i = 1; i <= 22; ++i)
        picture(m, TVK::String::format("map_location%da", i).c_str(), 175, 0, 8);
    TVK::List<TVK::String> params;
    params.append("Harbour");
    // One location sprite is built from the template animation with "Harbour" as its parameter.
    TVK::SmartPtr<AnimSprite> place(
        new AnimSprite(m->getApp()->getAnimationWithParams("map_location.template", "Harbour", params), 685, 485, 9));
    m->addSprite(place);
    // g_fCaseClock is set after the clock is made, and the UI shows g_nHints. That value comes
    // from makePlayers, so init must run before any shot that uses this builder.
    m->m_pClock = new ClockManager(6, m, false);
    g_fCaseClock = 1280.0f;
    m->m_pUi = new UiManager(5, m, 12450, 150, &m->m_nHintsUsed, &m->m_nHintsFound);
    m->m_pUi->setShownHintCount(g_nHints);
    m->m_pUi->createHintCounter(151, 3, 153);
    button(m, "menu", "", "_dn", "_ov", 15, 556, 3);
    button(m, "help", "", "_dn", "_ov", 95, 556, 3);
    TVK::SmartPtr<Label> instructions(new Label(m->getString("InstructionsLocations"), 29, 205, 5, 115, true));
    instructions->setStyle("Dravonik::ClueList");
    m->addSprite(instructions);
    TVK::SmartPtr<Label> where(new Label("Harbour", 690, 565, 11));
    where->setStyle("Dravonik::CurLocation");
    m->addSprite(where);
}

class ShotApp : public GameApp {
public:
    ShotApp(const std::string& packs, const std::string& out) : m_sPacks(packs), m_sOut(out) {}

    // Sets up an 800 x 600 window through the SDL platform. It then adds every pack in PACKS, the
    // cutscenes folder and the English pack. The strings, theme, cursor and players come only
    // after the resources are added.
    void init() override
    {
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new D3D7VideoDriver());
        platform->setAudioDriver(new SDLAudioDriver());
        setPlatform(platform);
        initialize(800, 600, 0, TVK::SmartPtr<Image>());
        for (const char* pack : PACKS)
            addResourceFile((m_sPacks + "/" + pack).c_str(), false);
        addResourceFolder((m_sPacks + "/cutscenes").c_str(), false);
        addResourceFile((m_sPacks + "/lang_en.dat").c_str(), false);
        loadStrings("nontranslated.txt");
        loadStrings("messages.txt");
        reloadTheme("dravonik.theme");
        setCursor(getImage("cursor_default"));
        makePlayers();
    }

    // midway, when given, runs after half of the frames (a click, say).
    void shoot(const char* name, std::vector<GameMode*> modes, int frames,
               const std::function<void()>& midway = std::function<void()>())
    {
        // Every shot starts from an empty mode stack. The given modes are pushed in order, so the
        // last one, such as a dialog, lies over its backdrop.
        while (getModeCount() > 0)
            popMode();
        for (GameMode* mode : modes)
            pushMode(mode);
        uint32_t last = getTicks(), next = last;
        for (int i = 0; i < frames; ++i) {
            // midway runs once, just before frame frames / 2. With 90 frames that is frame 45.
            if (midway && i == frames / 2)
                midway();
            runFrame(last, next, false);
        }
        // Only the D3D7 driver gives a back buffer. Without one, the shot writes nothing and
        // prints nothing.
        D3D7VideoDriver* video = dynamic_cast<D3D7VideoDriver*>(getVideoDriver());
        SDL_Surface* frame = video ? video->getBackBuffer() : nullptr;
        if (!frame)
            return;
        std::vector<uint8_t> rgb;
        // Each row is found through the pitch, and each pixel is read as 32 bits. Bits 16 to 23
        // give red, 8 to 15 green and 0 to 7 blue; the top byte is dropped. For example,
        // 0xFF336699 gives 0x33, 0x66, 0x99.
        for (int y = 0; y < frame->h; ++y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
            for (int x = 0; x < frame->w; ++x) {
                rgb.push_back(static_cast<uint8_t>(row[x] >> 16));
                rgb.push_back(static_cast<uint8_t>(row[x] >> 8));
                rgb.push_back(static_cast<uint8_t>(row[x]));
            }
        }
        // Saves the shot as OUT_DIR/name.png with three channels, then prints the name so progress
        // shows.
        writeBinaryFile(m_sOut + "/" + name + ".png", encodePng(frame->w, frame->h, 3, rgb));
        printf("%s\n", name);
    }

private:
    // Installs a player manager with six players and their total scores. The current player is
    // looked up by the lowercase form of the first name, then marked as in case 1 with five hints.
    // The same lowercase name is stored as the CurrentPlayerName setting.
    void makePlayers()
    {
        g_pPlayerManager = new PlayerManagerImpl<DravonikPlayer>();
        const char* names[] = {"Ada Lovell", "Bram Holt", "Clara Quill", "Dorian Fenn", "Edith Marsh", "Felix Crane"};
        const int scores[] = {48250, 31900, 27400, 15100, 9800, 2300};
        for (int i = 0; i < 6; ++i) {
            DravonikPlayer* p = static_cast<DravonikPlayer*>(g_pPlayerManager->addPlayer(names[i]));
            p->m_nTotalScore = scores[i];
        }
        g_pCurrentPlayer = static_cast<DravonikPlayer*>(g_pPlayerManager->getPlayer("ada lovell"));
        g_pCurrentPlayer->m_bCaseInProgress = true;
        g_pCurrentPlayer->m_nCurrentCase = 1;
        g_nCurrentCase = 1;
        g_nHints = 5;
        setSetting("CurrentPlayerName", "ada lovell");
    }

    std::string m_sPacks, m_sOut;
};

}  // namespace

// Exits with 2 on wrong arguments, 1 on a TVK::Exception, and 0 after all shots.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: contentshots PACK_DIR OUT_DIR\n");
        return 2;
    }
    try {
        ShotApp app(argv[1], argv[2]);
        app.init();
        // Each call makes a new main-menu screen, because every shot pops the previous modes.
        auto backdrop = [] { return new Composed(mainMenu); };
        app.shoot("mainmenu", {backdrop()}, 40);
        app.shoot("options", {backdrop(), new DVGameOptionsDialog()}, 20);
        app.shoot("highscores", {backdrop(), new DVHighScores(g_pPlayerManager)}, 20);
        app.shoot("credits", {backdrop(), new DVCreditsMode()}, 400);
        app.shoot("createplayer", {backdrop(), new DVCreatePlayerDialog(g_pPlayerManager, nullptr)}, 20);
        app.shoot("selectplayer", {backdrop(), new DVSelectPlayerDialog(g_pPlayerManager, false)}, 20);
        app.shoot("quit", {backdrop(), new DVExitConfirmMode()}, 20);
        app.shoot("shelf", {new Composed(shelf)}, 30);
        app.shoot("tip", {new Composed(shelf), new TipMode(app.getString("TIP_00"), 400, 300)}, 40);
        app.shoot("help", {new Composed(shelf), new HelpMode("GT_SELECTCASE", "")}, 20);
        // These books are used by the CaseInfo modes below and freed at the end of main.
        TVK::List<CaseBook*> books;
        loadCaseList(books);
        app.shoot("casebook", {new Composed(shelf), new CaseInfo(books.at(0), nullptr, 3)}, 60);
        app.shoot("map", {new Composed(cityMap)}, 30);
        // The in-game menu is handed the same map instance that lies under it.
        Composed* map = new Composed(cityMap);
        app.shoot("ingamemenu", {map, new DVInGameMenu(map, "", 2)}, 20);
        // The summary gets an empty suspect list and an extra list of 2, 1, 1.
        TVK::List<Suspect*> suspects;
        TVK::List<int> extra;
        extra.append(2);
        extra.append(1);
        extra.append(1);
        app.shoot("summary", {new Composed(cityMap), new SummaryMode("The Harbour Watch", "The customs house searched.",
                                                                     0, 312.0f, 905.0f, 2400, 450, 12450, suspects,
                                                                     extra)}, 200);
        // The game's own shelf and city map, playing case 1 from its start.
        g_pCurrentPlayer->m_bCaseInProgress = false;
        app.shoot("gameshelf", {new SelectCase()}, 30);
        SelectCase* shelfMode = new SelectCase();
        app.shoot("gamebook", {shelfMode, new CaseInfo(books.at(0), shelfMode, 3)}, 60);
        SelectCase* mapShelf = new SelectCase();
        // Halfway through the 90 frames, two clicks are sent, each followed by 30 frames of its
        // own.
        app.shoot("gamemap", {mapShelf, new CaseMap(books.at(0))}, 90, [&app] {
            // Skip the opening cut-scene and close the map's first tip.
            for (int click = 0; click < 2; ++click) {
                // The first click is at (740, 482) and the second at (400, 370).
                const int x = click ? 400 : 740, y = click ? 370 : 482;
                app.dispatchMouseMove(x, y, true);
                app.dispatchMouseDown(1, x, y);
                app.dispatchMouseUp(1, x, y);
                uint32_t last = app.getTicks(), next = last;
                for (int i = 0; i < 30; ++i)
                    app.runFrame(last, next, false);
            }
        });
        // The Flash cut-scenes are opened by the file name the resources give. They play over a
        // city-map backdrop for 50 and 100 frames.
        const TVK::String intro = app.getResourceFileName("c01_intro.swf");
        app.shoot("cutscene", {new Composed(cityMap), new FlashCutsceneMode(intro.c_str(), 0, 0, 1.0f)}, 50);
        const TVK::String finale = app.getResourceFileName("c01_finale.swf");
        app.shoot("cutscene2", {new Composed(cityMap), new FlashCutsceneMode(finale.c_str(), 0, 0, 1.0f)}, 100);
        books.deleteAll();
    } catch (TVK::Exception& e) {
        // Reports the exception's message with the file and line it carries.
        fprintf(stderr, "contentshots: %s at %s:%d\n", e.getMessage(), e.getFile(), e.getLine());
        return 1;
    }
    return 0;
}
