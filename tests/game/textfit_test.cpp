// Every text a player reads in a box, measured with the packed fonts and
// pictures: the tips, puzzle hints and help notes as their windows build
// them, the search lists' names, the case books' blurbs, the lineups'
// headings and name plates and the HUD's widest score. A text that does not
// fit is named with its box, so a new text that overflows fails here.
#include "contentapp.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "gameapp.h"
#include "helptipmode.h"
#include "image.h"
#include "label.h"
#include "lineupmode.h"
#include "puzzlelauncher.h"
#include "recordingvideo.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "caseinfo.h"
#include "casemap.h"
#include "custombutton.h"
#include "font.h"
#include "modesprites.h"
#include "probemode.h"
#include "sprite.h"
#include "testplatform.h"
#include "theme.h"
#include "tipmode.h"
#include "uimanager.h"

#include "tvk2/list.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The screen rectangle of a sprite's drawn pixels; empty when none.
Rect inkOf(Sprite* sprite)
{
    TVK::SmartPtr<Image> image = sprite->getImage();
    const Rect bounds = sprite->getBounds();
    int32_t left = image->getWidth(), top = image->getHeight(), right = -1, bottom = -1;
    image->lock();
    for (int32_t y = 0; y < image->getHeight(); ++y)
        for (int32_t x = 0; x < image->getWidth(); ++x)
            if (image->getPixel(x, y).alpha > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    image->unlock();
    if (right < 0)
        return Rect(0, 0, 0, 0);
    return Rect(bounds.left + left, bounds.top + top, bounds.left + right + 1, bounds.top + bottom + 1);
}

std::string describe(const Rect& r)
{
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return out.str();
}

bool inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

Rect inset(const Rect& r, int32_t by)
{
    return Rect(r.left + by, r.top + by, r.right - by, r.bottom - by);
}

class TextFit : public ContentSuite {
protected:
    // The window pushed and grown to its full size; measure gets it, then
    // it leaves.
    static void showWindow(GameMode* window, const std::function<void(GameMode*)>& measure)
    {
        s_app->pushMode(window);
        if (s_app->getTopMode() != window) {
            ADD_FAILURE() << "the window did not open";
            return;
        }
        for (int i = 0; i < 10; ++i)
            window->tick(0.1f);
        measure(window);
        window->endMode();
    }

    static std::string text(const std::string& key) { return s_app->getString(key.c_str()); }
};

// The sprite of the window that shows the named picture.
Sprite* pictureSprite(GameMode* mode, const char* name)
{
    TVK::SmartPtr<Image> picture = GameApp::getApp()->getImage(name);
    for (Sprite* sprite : modeSprites<Sprite>(mode))
        if (!dynamic_cast<Label*>(sprite) && sprite->getImage() &&
            sprite->getImage()->getWidth() == picture->getWidth() &&
            sprite->getImage()->getHeight() == picture->getHeight())
            return sprite;
    return nullptr;
}

// A framed note's paper lies 26 px inside its picture: a 10 px shadow
// margin, then a 16 px wooden frame. Every line of its texts stands on the
// paper, 4 px clear of the frame's shadow, and ends above OK.
void checkNote(GameMode* note, const char* background, const std::string& what)
{
    Sprite* panel = pictureSprite(note, background);
    ASSERT_TRUE(panel) << what;
    const Rect paper = inset(panel->getBounds(), 26 + 4);
    std::vector<CustomButton*> buttons = modeSprites<CustomButton>(note);
    ASSERT_EQ(buttons.size(), 1u) << what;
    const Rect ok = inkOf(buttons[0]);
    for (Label* label : modeSprites<Label>(note)) {
        const Rect ink = inkOf(label);
        EXPECT_TRUE(inside(ink, paper)) << what << " \"" << label->getText().c_str() << "\": its lines "
                                        << describe(ink) << " leave the paper " << describe(paper);
        EXPECT_LT(ink.bottom, ok.top) << what << " \"" << label->getText().c_str() << "\": its lines "
                                      << describe(ink) << " run under OK " << describe(ok);
    }
}

TEST_F(TextFit, EveryTipAndHintStandsOnItsNoteAboveOk)
{
    // The tips stand at (490, 300) beside the HUD, the puzzles' hints at
    // (290, 300); the shelf's first tip at (400, 300).
    std::vector<std::string> tips;
    for (int n = 0; n < 100; ++n) {
        const std::string key = TVK::String::format("TIP_%02d", n).c_str();
        if (s_app->hasString(key.c_str()))
            tips.push_back(key);
    }
    ASSERT_GE(tips.size(), 40u);
    for (const std::string& key : tips)
        showWindow(new TipMode(text(key).c_str(), 490, 300),
                   [&](GameMode* note) { checkNote(note, "ui_tip_bg", "tip " + key); });
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        if (row.kind != LAUNCH_PUZZLE)
            continue;
        const std::string id = row.id;
        // The puzzles without a hint picture offer no hint.
        if (!s_app->hasImage((id + "_hint").c_str()))
            continue;
        showWindow(new PuzzleHint(id.c_str(), 290, 300),
                   [&](GameMode* note) { checkNote(note, "ui_hint_bg", "hint HINT_PUZZLE_" + id); });
    }
    // The code-breaking game's win, by every count of tries it can show;
    // its count in lining figures, as tall as a capital, as every other
    // number of the game.
    for (int tries = 1; tries <= 12; ++tries)
        showWindow(new MasterMindWinMode(400, 300, tries), [&](GameMode* note) {
            const std::string what = "the code-breaking win in " + std::to_string(tries);
            checkNote(note, "blank_bg", what);
            for (Label* label : modeSprites<Label>(note)) {
                const std::string shown = label->getText().c_str();
                const size_t digit = shown.find_first_of("0123456789");
                if (digit == std::string::npos)
                    continue;
                Label capital("H");
                capital.setFont(label->getFont());
                Label figure(shown.substr(digit, 1).c_str());
                figure.setFont(label->getFont());
                EXPECT_GE(inkOf(&figure).getHeight() * 10, inkOf(&capital).getHeight() * 9)
                    << what << ": \"" << shown << "\" shows an old-style figure";
            }
        });
}

TEST_F(TextFit, EveryHelpNoteStandsInsideItsBubble)
{
    // The bubble's outline runs 5 px inside its picture; its text keeps
    // 6 px more inside.
    for (const char* key : {"HELP_05", "HELP_07", "HELP_10", "HELP_11", "HELP_12", "HELP_13"}) {
        TVK::List<Point> arrows;
        arrows.append(Point(500.0f, 450.0f));
        TVK::List<Rect> targets;
        targets.append(Rect(480, 450, 520, 490));
        showWindow(new HelpTipMode(text(key).c_str(), 490, 300, arrows, true, targets), [&](GameMode* help) {
            Sprite* bubble = pictureSprite(help, "ui_help_bg");
            ASSERT_TRUE(bubble) << key;
            const Rect room = inset(bubble->getBounds(), 11);
            for (Label* label : modeSprites<Label>(help)) {
                const Rect ink = inkOf(label);
                EXPECT_TRUE(inside(ink, room))
                    << "help " << key << ": its lines " << describe(ink) << " leave the bubble " << describe(room);
            }
        });
    }
}

TEST_F(TextFit, EverySearchListNameFitsTheCardAtOneSize)
{
    // An entry is "Name", or "N Plural" while two or more are left, in
    // myriad.ttf from 18 points down to fit 150 px; at (15, 190 + 22 k) on
    // the list's card, whose edge stands at x 158. Every entry fits at 18,
    // so one list shows one size, and ends 4 px short of the card's edge.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    std::map<std::string, int32_t> scenes;
    forEachPlace([&](int32_t caseId, const Location& place) {
        if (place.m_nGameType == LOCATION_EVIDENCE)
            scenes[place.m_sScene.c_str()] = caseId;
    });
    for (int i = 0; i < puzzleLaunchCount(); ++i)
        if (puzzleLaunchAt(i).kind == LAUNCH_EVIDENCE_SCENE)
            scenes[puzzleLaunchAt(i).sceneName] = atoi(puzzleLaunchAt(i).id + 1);
    scenes["14c"] = 14;
    ASSERT_GE(scenes.size(), 32u);
    TVK::SmartPtr<Font> font = fitFontToWidth("", 1000, 18, "myriad.ttf");
    Label probe("");
    probe.setFont(font);
    const int32_t margin = probe.getMargin();
    for (const auto& [scene, caseId] : scenes) {
        player.m_nCurrentCase = caseId;
        const std::string file = "evidence" + scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(file.c_str())) << file;
        std::unique_ptr<EvidenceMode> mode(new EvidenceMode(scene.c_str(), "", "", false, false, 2));
        mode->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str()));
        for (const TVK::ListNode<EvidenceTag*>* n = mode->getTags().getHead(); n; n = n->next) {
            const EvidenceTag* tag = n->value;
            if (tag->nKind != EvidenceTag::KIND_NORMAL)
                continue;
            std::vector<std::string> entries = {text(tag->sName.c_str())};
            for (int32_t left = 2; left <= tag->lItems.size(); ++left)
                entries.push_back(std::to_string(left) + " " + text(tag->sPlural.c_str()));
            for (const std::string& entry : entries) {
                const int32_t width = font->getTextWidth(entry.c_str());
                EXPECT_LE(width, 150) << scene << ": \"" << entry << "\" shrinks below 18 points";
                EXPECT_LE(15 + margin + width, 158 - 4)
                    << scene << ": \"" << entry << "\" runs to the card's edge, " << width << " px wide";
            }
        }
    }
    g_pCurrentPlayer = nullptr;
}

TEST_F(TextFit, EveryCaseBlurbStandsInsideItsPagesFrame)
{
    // Each case's book page opened over the shelf: its blurb's lines stand
    // inside the right page's inner rule (x 408 to 684, 4 px clear) and end
    // above the time limit's line at y 343.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    ASSERT_EQ(books.size(), 16);
    ProbeMode shelf("shelf", s_journal);
    s_app->pushMode(&shelf);
    for (int i = 0; i < books.size(); ++i) {
        CaseBook* book = books.at(i);
        CaseInfo* page = new CaseInfo(book, nullptr, 3);
        s_app->pushMode(page);
        for (int frame = 0; frame < 60; ++frame)
            s_app->updateModes(1.0f / 30);
        bool found = false;
        for (Label* label : modeSprites<Label>(page)) {
            if (label->getText() != book->m_sDescription)
                continue;
            found = true;
            const Rect ink = inkOf(label);
            EXPECT_TRUE(inside(ink, Rect(408 + 4, 112, 684 - 4, 343)))
                << "case " << book->m_nId << "'s blurb " << describe(ink) << " crosses its page's frame";
        }
        EXPECT_TRUE(found) << "case " << book->m_nId << " shows no blurb";
        page->endMode();
    }
    s_app->popMode();
    books.deleteAll();
    g_pCurrentPlayer = nullptr;
}

TEST_F(TextFit, EveryLineupHeadingAndNamePlateHoldsItsText)
{
    // Headings take garamondpremrpro-smbd.otf from 23 points down to fit
    // 92 px, on a plate drawn at 0.8 of its picture; names fit their plate
    // less 9 px each side. Neither may need the fitting's last resort.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    std::map<std::string, int32_t> scenes;
    forEachPlace([&](int32_t caseId, const Location& place) {
        if (place.m_nGameType == LOCATION_SUSPECTS)
            scenes[place.m_sScene.c_str()] = caseId;
    });
    ASSERT_EQ(scenes.size(), 16u);
    const int32_t topPlate = s_app->getImage("ssp_top_label")->getWidth() * 8 / 10;
    const int32_t sidePlate = s_app->getImage("ssp_side_label")->getHeight() * 8 / 10;
    const int32_t namePlate = s_app->getImage("ssp_character_label")->getWidth() - 2 * 9;
    for (const auto& [scene, caseId] : scenes) {
        player.m_nCurrentCase = caseId;
        const std::string file = "suspects" + scene + ".txt";
        std::unique_ptr<SuspectsMode> mode(new SuspectsMode(scene.c_str(), "", ""));
        mode->loadEvidenceItems();
        mode->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str()));
        for (int axis : {SuspectsMode::AXIS_COLUMNS, SuspectsMode::AXIS_ROWS}) {
            const int32_t plate = axis == SuspectsMode::AXIS_COLUMNS ? topPlate : sidePlate;
            const TVK::List<TVK::String>& names = mode->getCategoryNames(axis);
            for (int i = 0; i < names.size(); ++i) {
                TVK::SmartPtr<Font> font = fitFontToWidth(names.at(i).c_str(), 92, 23, "garamondpremrpro-smbd.otf");
                const int32_t width = font->getTextWidth(names.at(i).c_str());
                EXPECT_LE(width, std::min(92, plate - 2 * 9))
                    << "case " << caseId << ": the heading \"" << names.at(i).c_str() << "\" is " << width
                    << " px on a plate of " << plate;
            }
        }
        for (const TVK::ListNode<SMSuspect*>* n = mode->getGridSuspects().getHead(); n; n = n->next) {
            Label* name = n->value->pNameLabel.get();
            ASSERT_TRUE(name) << n->value->id.c_str();
            const int32_t width = name->getFont()->getTextWidth(name->getText().c_str());
            EXPECT_LE(width + 2 * name->getMargin(), namePlate)
                << "case " << caseId << ": the name plate \"" << name->getText().c_str() << "\" is " << width
                << " px on a plate of " << namePlate;
        }
    }
    g_pCurrentPlayer = nullptr;
}

TEST_F(TextFit, TheWidestScoreStandsInsideTheHudsWindow)
{
    // The HUD's score label (49, 462), 65 wide, lies under
    // "number_frame_mask" at (60, 459): every pixel of "99,999,999", the
    // comma's tail too, shows in the window (the mask's clear pixels and its
    // faint glint).
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("dravonik.theme");
    s_app->setTheme(theme);
    TVK::SmartPtr<Image> mask = s_app->getImage("number_frame_mask");
    int32_t left = mask->getWidth(), top = mask->getHeight(), right = -1, bottom = -1;
    mask->lock();
    for (int32_t y = 1; y < mask->getHeight() - 1; ++y)
        for (int32_t x = 1; x < mask->getWidth() - 1; ++x)
            if (mask->getPixel(x, y).alpha < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    mask->unlock();
    ASSERT_GE(right, 0);
    const Rect window(60 + left, 459 + top, 60 + right + 1, 459 + bottom + 1);

    DravonikPlayer player;
    player.m_nCurrentCase = 1;
    g_pCurrentPlayer = &player;
    ProbeMode owner("owner", s_journal);
    int32_t used = 0, found = 0;
    UiManager ui(0, &owner, 0, 10, &used, &found);
    for (int32_t score : {99999999, 3900, 0}) {
        ui.setScore(score);
        Label* label = ui.getScoreLabel().get();
        const Rect ink = inkOf(label);
        EXPECT_TRUE(inside(ink, window)) << "the score \"" << label->getText().c_str() << "\" " << describe(ink)
                                         << " leaves the window " << describe(window);
    }
    g_pCurrentPlayer = nullptr;
}

}  // namespace
