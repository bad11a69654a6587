// A differences scene on a play screen, beside everything the hidden-object
// fixture gives: the picture pair "pic_a" and "pic_b" (1224 x 526, drawn at
// half size from (181, 6) and (181, 269)), patches made by addPatch, the
// list marker, the brush circle and the list's texts.
#ifndef TESTS_SCENES_COMPAREFIXTURE_H
#define TESTS_SCENES_COMPAREFIXTURE_H

#include "comparemode.h"
#include "comparepicture.h"

#include "scenefixture.h"

#include <memory>
#include <string>

class CompareTest : public SceneTest {
protected:
    enum { PICTURE_WIDTH = 1224, PICTURE_HEIGHT = 526, OFFSET = 263 };

    CompareTest()
    {
        app.cachePicture("pic_a", PICTURE_WIDTH, PICTURE_HEIGHT);
        app.cachePicture("pic_b", PICTURE_WIDTH, PICTURE_HEIGHT, Color(190, 170, 130, 255));
        for (int i = 1; i <= 4; ++i)
            app.cachePicture("comparison_frames" + std::to_string(i), 40, 20, Color(90, 60, 30, 255), true);
        app.cachePicture("mag_glass_list_active", 20, 14, Color(30, 30, 30, 255), true);
        app.cachePicture("brush", 30, 30, Color(200, 20, 20, 255), true);
        // Two frames, not looping: it stops on its last.
        app.addFile("pz_brushstroke.anim", std::string("load brush\nseq default fps 10\nadd brush\nadd brush\n"));
        app.setStrings("CLUES_LEFT_FMT %d differences left\nSINGLE_CLUE_LEFT_FMT %d difference left\n"
                       "NO_CLUES_LEFT_FMT No differences left\nCMPR_Item_Of %d of %d\n");
        // The differences scene's first-time tip and the picture pairs'.
        for (int tip : {2, 53, 54})
            player.m_lTipShown.set(tip, true);
    }

    // Variants 1 .. variants of the picture base (e.g. "door_b") as
    // "base_v_f" (and "base_v_p" when lying), each a w x h patch at (x, y)
    // of the picture's canvas.
    void addPatch(const std::string& base, int x, int y, int w = 40, int h = 40, int variants = 1, bool lying = false)
    {
        addVariants(base, x, y, w, h, variants, lying, PICTURE_WIDTH, PICTURE_HEIGHT);
    }
    // Pushed, and past the moment in which a scene that came up ignores
    // clicks.
    CompareMode* openCompare(const std::string& script, const char* name = "s2")
    {
        app.addFile(std::string("compare") + name + ".txt", script);
        CompareMode* scene = push(new CompareMode(name, "Title", "Text", false));
        frames(4);
        return scene;
    }
    // A scene read but not pushed, for the script's records; the caller
    // deletes it.
    CompareMode* readCompare(const std::string& script, const char* fileName = "comparetest.txt")
    {
        std::unique_ptr<CompareMode> scene(new CompareMode("test", "", "", false));
        scene->readScript(TVK::String(script.c_str()), fileName);
        return scene.release();
    }
    // The middle of the difference's patch, or of its twin in the other
    // picture.
    static Point clueCentre(Clue* pClue, bool twin = false)
    {
        const Point centre = pClue->rcArea.getCenter();
        const float shift = centre.y < 269.0f ? static_cast<float>(OFFSET) : -static_cast<float>(OFFSET);
        return Point(centre.x, twin ? centre.y + shift : centre.y);
    }
    void clickClue(CompareMode* scene, const char* image, bool twin = false)
    {
        const Point at = clueCentre(clueNamed(scene, image), twin);
        input.click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The difference whose picture base starts with image.
    static Clue* clueNamed(CompareMode* scene, const std::string& image)
    {
        for (const TVK::ListNode<Clue*>* n = scene->getClues().getHead(); n; n = n->next)
            if (std::string(n->value->sImage.c_str()).rfind(image, 0) == 0)
                return n->value;
        return nullptr;
    }
    static std::string lineTexts(CompareMode* scene)
    {
        std::string out;
        for (const TVK::ListNode<ClueIndex*>* n = scene->getLines().getHead(); n; n = n->next)
            out += std::string(n->value->pLabel ? n->value->pLabel->getText().c_str() : "-") + ";";
        return out;
    }
    std::vector<int> savedValues(const char* key)
    {
        std::vector<int> values;
        for (const TVK::ListNode<int32_t>* n = player.getMinigameState(key)->m_lValues.getHead(); n; n = n->next)
            values.push_back(n->value);
        return values;
    }
};

#endif
