// A suspects scene on a play screen with everything it, its tips, dialogs
// and summary need, in memory: portraits "<id>" and "<id>_ds", the plates,
// header and marker pictures, the magnifier and continue button, item
// pictures "<id>_a" .. "<id>_d" (some left out on purpose) and their texts.
// The standard script is a 3 x 2 grid of six suspects, each fitting one
// cell; c01_s06 is the culprit and the only suspect the case implicated.
#ifndef TESTS_SCENES_LINEUPFIXTURE_H
#define TESTS_SCENES_LINEUPFIXTURE_H

#include "lineupmode.h"

#include "scenefixture.h"

#include "casemap.h"
#include "dvplayer.h"
#include "summarymode.h"

#include <memory>
#include <string>
#include <vector>

class LineupTest : public SceneTest {
protected:
    enum { PORTRAIT_WIDTH = 100, PORTRAIT_HEIGHT = 120, ITEM_SIZE = 50 };

    LineupTest()
    {
        for (const char* name : {"ssp_character_label", "ssp_character_label_des"})
            app.cachePicture(name, 110, 30, Color(120, 90, 60, 255), true);
        app.cachePicture("ssp_top_label", 110, 40, Color(120, 90, 60, 255), true);
        app.cachePicture("ssp_side_label", 40, 110, Color(120, 90, 60, 255), true);
        for (const char* name : {"wrong_category", "hint_suspects", "wrong_cross"})
            app.cachePicture(name, 30, 30, Color(200, 20, 20, 255), true);
        app.cachePicture("sg_magnifying_bg", 80, 80, Color(220, 220, 220, 255), true);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("susp_btn_continue_") + state, 120, 40, Color(90, 60, 30, 255), true);
        for (int i = 1; i <= 9; ++i)
            addPortrait(id(i));
        app.addFile("evidence-items.txt", std::string("c01_s01_a A pocket watch\nC01_S02_A A walking cane\n"));
        app.setStrings("InstructionsSuspects Put each suspect where both headers fit\nStartSuspectsItems vek|Look "
                       "closely\nInstructionsSuspectsMemorize Remember the items\nInstructionsSuspectsEliminate "
                       "Spot the change\nTIP_08 Swap suspects\nHELP_10 Pick her\nHELP_11 Put her there\nHELP_12 "
                       "Continue\nHELP_13 This one changed\n");
        // The case summary's list, and the culprit implicated in the case.
        app.addFile("suspects03.txt", std::string("culprit c01_s06\nname Jones\n"));
        culprit.reset(new Suspect("c01_s06"));
        culprit->bImplicated = true;
        caseSuspects.append(culprit.get());
        for (int tip : {8, 10, 11, 12, 13})
            player.m_lTipShown.set(tip, true);
    }

    static std::string id(int i) { return "c01_s0" + std::to_string(i); }

    // A picture made in memory has no name; the item tooltips look pictures
    // up by the name a loaded one carries.
    struct NamedPicture : Image {
        static void set(Image* image, const std::string& name) { (image->*&NamedPicture::setName)(name.c_str()); }
    };
    static void nameAsLoaded(const TVK::SmartPtr<Image>& image, const std::string& name)
    {
        NamedPicture::set(image.get(), name);
    }

    void addPortrait(const std::string& name)
    {
        app.cachePicture(name, PORTRAIT_WIDTH, PORTRAIT_HEIGHT, Color(60, 60, 160, 255), true);
        app.cachePicture(name + "_ds", PORTRAIT_WIDTH, PORTRAIT_HEIGHT, Color(90, 90, 90, 255), true);
        // Item "_d" (the most alike) is left out: it shows as a placeholder.
        for (const char* variant : {"_a", "_b", "_c"})
            nameAsLoaded(app.cachePicture(name + variant, ITEM_SIZE, ITEM_SIZE, Color(20, 160, 40, 255), true),
                         name + variant);
    }

    // Six suspects on columns hat, cane, glasses and rows tall, short.
    static std::string standardScript()
    {
        const char* cells[6][2] = {{"hat", "tall"},  {"cane", "tall"},  {"glasses", "tall"},
                                   {"hat", "short"}, {"cane", "short"}, {"glasses", "short"}};
        std::string script = "colcats hat cane glasses\ncolnames Hat|Cane|Glasses\nrowcats tall short\n"
                             "rownames Tall|Short\n";
        for (int i = 1; i <= 6; ++i) {
            const std::string sid = id(i);
            script += std::string(i == 6 ? "culprit " : "suspect ") + sid + " " + cells[i - 1][0] + " " +
                      cells[i - 1][1] + "\ntext Name " + std::to_string(i) + "\nclue Clue of " + sid + "\n";
            script += i == 6 ? "items " + sid + "_a\n"
                             : "items " + sid + "_a " + sid + "_b " + sid + "_c " + sid + "_d\n";
        }
        return script;
    }

    SuspectsMode* openLineup(const std::string& script = standardScript(), const char* name = "01")
    {
        app.addFile(std::string("suspects") + name + ".txt", script);
        SuspectsMode* scene = new SuspectsMode(name, "Title", "Text");
        scene->setSuspects(caseSuspects);
        push(scene);
        frames(1);
        return scene;
    }
    // A scene read but not pushed; the caller deletes it.
    SuspectsMode* readLineup(const std::string& script, const char* fileName = "suspectstest.txt")
    {
        std::unique_ptr<SuspectsMode> scene(new SuspectsMode("test", "", ""));
        scene->readScript(TVK::String(script.c_str()), fileName);
        return scene.release();
    }
    // Frames until the scene is in the state (at most limit frames).
    bool runTo(SuspectsMode* scene, int state, int limit = 400)
    {
        for (int i = 0; i < limit && scene->getState() != state; ++i)
            frames(1);
        return scene->getState() == state;
    }
    void clickSuspect(const SMSuspect* suspect, int button = SdlInput::LEFT)
    {
        input.click(suspect->pPortrait->getX(), suspect->pPortrait->getY(), button);
    }
    // The suspect that belongs at list index k.
    static SMSuspect* belongsAt(SuspectsMode* scene, int k)
    {
        const int columns = scene->getColumnCount();
        const TVK::String column = scene->getCategories(SuspectsMode::AXIS_COLUMNS).at(k % columns);
        const TVK::String row = scene->getCategories(SuspectsMode::AXIS_ROWS).at(k / columns);
        for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next)
            if (n->value->hasAttribute(column) && n->value->hasAttribute(row))
                return n->value;
        return nullptr;
    }
    // Swaps, by clicks, until every suspect stands where it fits; the
    // number of swaps made.
    int solveGrid(SuspectsMode* scene)
    {
        int swaps = 0;
        for (int k = 0; k < scene->getGridSuspects().size(); ++k) {
            SMSuspect* here = scene->getGridSuspects().at(k);
            SMSuspect* wanted = belongsAt(scene, k);
            if (here == wanted)
                continue;
            clickSuspect(here);
            clickSuspect(wanted);
            ++swaps;
            for (int i = 0; i < 30 && scene->getPartner(); ++i)
                frames(1);
        }
        return swaps;
    }
    // Rules out every innocent by clicking the changed one each turn.
    void ruleOutAll(SuspectsMode* scene)
    {
        for (int turn = 0; turn < 10 && !scene->remainingInnocents().isEmpty(); ++turn) {
            ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PICK));
            clickSuspect(scene->getPartner());
        }
    }
    // Closes the speech the ruling-out phase opens with.
    void closePopups(SuspectsMode* scene)
    {
        for (int i = 0; i < 5 && app.getTopMode() != scene; ++i) {
            app.getTopMode()->endMode();
            frames(1);
        }
    }
    void pressContinue(SuspectsMode* scene)
    {
        closePopups(scene);
        TVK::SmartPtr<CustomButton> button = scene->getContinueButton();
        ASSERT_TRUE(button);
        input.click(button->getX() + button->getWidth() / 2, button->getY() + button->getHeight() / 2);
    }
    std::vector<std::string> order(SuspectsMode* scene)
    {
        std::vector<std::string> ids;
        for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next)
            ids.push_back(n->value->id.c_str());
        return ids;
    }

    std::unique_ptr<Suspect> culprit;
    TVK::List<Suspect*> caseSuspects;
};

#endif
