// A hidden-object scene on a play screen with everything it, its tips,
// dialogs, summary and puzzles need, in memory: the scene picture "room"
// (800 x 600, drawn at half size) and objects made by addObject. The profile
// is in case 3 with the first-time tips that would interrupt a test marked
// shown.
#ifndef TESTS_SCENES_SCENEFIXTURE_H
#define TESTS_SCENES_SCENEFIXTURE_H

#include "evidencemode.h"

#include "submodefixture.h"
#include "playinput.h"

#include "summarymode.h"
#include "talkmodes.h"
#include "uimanager.h"

#include "custombutton.h"
#include "image.h"
#include "label.h"
#include "magglass.h"
#include "sprite.h"

#include <memory>
#include <string>

class SceneTest : public SubModeTest {
protected:
    // The scene picture's size: twice what the screen shows.
    enum { ROOM_WIDTH = 800, ROOM_HEIGHT = 600 };

    SceneTest() : SubModeTest(new SampleLog()), input(&app)
    {
        audio = dynamic_cast<SampleLog*>(app.getAudioDriver());
        app.cachePicture("room", ROOM_WIDTH, ROOM_HEIGHT);
        app.cachePicture("cursor_mag_big", 100, 100, Color(255, 255, 255, 255), true);
        for (int i = 1; i <= 4; ++i)
            app.cachePicture("evidence_frame" + std::to_string(i), 40, 20, Color(90, 60, 30, 255), true);
        app.cachePicture("evidence_strikethrough", 100, 3);
        app.cachePicture("label_fade_palette", 16, 1);
        app.addSystemFont("myriad.ttf");
        app.addFile("puzzle_glow.emitter", std::string("image glow\nemissionrate 4\n"));
        for (const char* name : {"ui_tip_bg", "ui_help_bg", "case_book_6"})
            app.cachePicture(name, 300, 200);
        for (const char* name : {"ui_help_arrow_1", "ui_help_arrow_2", "btn_continue_normal", "btn_continue_pressed"})
            app.cachePicture(name, 30, 30);
        app.cachePicture("summary_statline", 400, 20);
        // The case's suspects for the summary: none.
        app.addFile("suspects03.txt", std::string("# case 3\n"));
        // The first scene's, the stuck player's and the two scene tips.
        for (int tip : {3, 6, 52, 55})
            player.m_lTipShown.set(tip, true);
        player.m_bLargeLens = true;
        g_nCountedScenes = 0;
        g_bHatPlaced = false;
        g_bHatFound = false;
        input.open();
    }
    ~SceneTest() override
    {
        g_nCountedScenes = 0;
        g_bHatPlaced = false;
        g_bHatFound = false;
    }

    // Variants 1 .. variants of base as "base_v_f" (and "base_v_p" when
    // lying), each a w x h picture at (x, y) of a canvas of the given size.
    void addVariants(const std::string& base, int x, int y, int w, int h, int variants, bool lying, int canvasWidth,
                     int canvasHeight)
    {
        for (int v = 1; v <= variants; ++v) {
            const std::string name = base + "_" + std::to_string(v);
            for (const char* suffix : {"_f", "_p"}) {
                if (std::string(suffix) == "_p" && !lying)
                    continue;
                TVK::SmartPtr<Image> picture = app.createImage(w, h, true);
                picture->fill(Color(40, 120, 200, 255));
                picture->setCanvas(x, y, canvasWidth, canvasHeight);
                app.cacheImage((name + suffix).c_str(), picture, true);
            }
        }
    }
    // addVariants on the scene picture's canvas.
    void addObject(const std::string& base, int x, int y, int w = 40, int h = 40, int variants = 1,
                   bool lying = false)
    {
        addVariants(base, x, y, w, h, variants, lying, ROOM_WIDTH, ROOM_HEIGHT);
    }
    // Pushed, and past the moment in which a scene that came up ignores
    // clicks.
    EvidenceMode* openScene(const std::string& script, const char* name = "s1")
    {
        app.addFile(std::string("evidence") + name + ".txt", script);
        EvidenceMode* scene = push(new EvidenceMode(name, "Title", "Text", false, false, 2));
        frames(4);
        return scene;
    }
    // A scene read but not pushed, for the script's records; the caller
    // deletes it.
    EvidenceMode* readScene(const std::string& script, const char* fileName = "evidencetest.txt")
    {
        std::unique_ptr<EvidenceMode> scene(new EvidenceMode("test", "", "", false, false, 2));
        scene->readScript(TVK::String(script.c_str()), fileName);
        return scene.release();
    }
    // Clicks the middle of the object's picture.
    void clickObject(EvidenceMode* scene, const char* image)
    {
        const Point centre = objectNamed(scene, image)->rcArea.getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

    static Evidence* objectNamed(EvidenceMode* scene, const std::string& image)
    {
        for (const TVK::ListNode<Evidence*>* n = scene->getAllEvidence().getHead(); n; n = n->next)
            if (std::string(n->value->sImage.c_str()).rfind(image + "_", 0) == 0)
                return n->value;
        return nullptr;
    }

    // ---- Checks both scene kinds share; call them under
    // ASSERT_NO_FATAL_FAILURE.
    void clickHintButton(PlayMode* scene)
    {
        TVK::SmartPtr<CustomButton> hint = scene->getUi()->getHintButton();
        ASSERT_TRUE(hint);
        const Point button = hint->getBounds().getCenter();
        input.click(static_cast<int>(button.x), static_cast<int>(button.y));
    }
    // The one hint pipe stands 20 pixels below the middle of target.
    void expectHintPipeOver(PlayMode* scene, const Rect& target)
    {
        const Point centre = target.getCenter();
        const std::vector<Sprite*> pipes = spritesShowing(scene, app.getImage("hintpipe"));
        ASSERT_EQ(pipes.size(), 1u);
        EXPECT_EQ(pipes[0]->getPosition(), Point(centre.x, centre.y + 20.0f));
    }
    // The winning sound and the summary come after framesBefore frames and
    // one more; the summary's end ends the scene.
    void expectSummaryAfter(int framesBefore)
    {
        frames(framesBefore);
        EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 0);
        frames(1);
        EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 1);
        ASSERT_NE(topAs<SummaryMode>(), nullptr);
        EXPECT_TRUE(player.m_bStepCompleted);
        app.getTopMode()->endMode();
        EXPECT_EQ(app.getTopMode(), below);
    }
    // The speech on top shows text; it is closed.
    void closeTopSpeech(const char* text)
    {
        ASSERT_NE(topAs<SpeechPopup>(), nullptr);
        EXPECT_EQ(topAs<SpeechPopup>()->getPageText(), text);
        app.getTopMode()->endMode();
    }

    SampleLog* audio = nullptr;  // owned by the platform
    SdlInput input;
};

#endif
