// The summary screen: statistics that count to their targets with one tick
// sound at a time, the hat notice's blink, the portraits by scene kind, the
// suspects file, the hover caption, the portraits' pop-ups and the only way
// out, Continue.
#include "summarymode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "gamefixture.h"
#include "talkmodes.h"

#include "custombutton.h"
#include "fakeaudio.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "sprite.h"
#include "theme.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A channel that plays from playSample until the test ends it, so the tick
// sound's overlap can be seen.
class TickingAudio : public FakeAudioDriver {
public:
    // Channel 3 is set as the play channel here, and it is the only channel isChannelPlaying can
    // report as busy, so the two must stay in step.
    explicit TickingAudio(Journal* journal) : FakeAudioDriver(journal, true) { setPlayChannel(3); }

    // Marks the channel busy before handing on to the fake driver, so any sample the summary
    // starts keeps channel 3 busy until the test calls finish(); ticks() counts the journal's
    // audio:playSample entries.
    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override
    {
        m_bPlaying = true;
        return FakeAudioDriver::playSample(sample, loop, channel);
    }
    // True only for channel 3, and only between a playSample and the next finish(); every other
    // channel always reads as idle.
    bool isChannelPlaying(int32_t channel) override { return channel == 3 && m_bPlaying; }
    // Tests call this to let the summary start its next tick sound; without it a second tick never
    // starts.
    void finish() { m_bPlaying = false; }

private:
    // Starts false, so the first tick can play at once.
    bool m_bPlaying = false;
};

class SummaryModeTest : public ::testing::Test {
protected:
    // The fixture builds its own app on the SDL platform instead of deriving from GameTest; both
    // drivers must be installed before initialize.
    SummaryModeTest()
    {
        // SDL for the TrueType fonts of the title and the pop-ups.
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new RecordingVideoDriver(&journal));
        audio = new TickingAudio(&journal);
        platform->setAudioDriver(audio);
        app.setPlatform(platform);
        // An 800 x 600 screen: the pop-up centre of 400, 300 and the caption's right limit of 795
        // checked below follow from this size.
        app.initialize(800, 600, 0, TVK::SmartPtr<Image>());

        app.addSystemFont("garamondpremrpro-smbd.otf");
        app.addSystemFont("garamond.ttf");
        // One key and its text per line. Keys not listed here, such as SUMMARY_HINTS_FOUND, show
        // as the key itself, as the case table below expects. Captions show their text followed by
        // a space, as in "Time ".
        app.setStrings("SUMMARY_TIME Time\nSUMMARY_NUMBER_MOVES Moves\nSUMMARY_HAT_FOUND You found the hat!\n"
                       "SUMMARY_PORTRAITS Persons of interest\n");
        app.cachePicture("greyoverlaypatch", 32, 32);
        app.cachePicture("case_book_6", 800, 600);
        app.cachePicture("summary_statline", 800, 20);
        app.cachePicture("btn_continue_normal", 100, 40);
        app.cachePicture("btn_continue_pressed", 100, 40);
        app.cachePicture("popup_window", 520, 330);
        app.cachePicture("popup_window_lettermask", 520, 330);
        for (const char* base : {"btn_next", "opt_btn_ok"})
            for (const char* state : {"_normal", "_pressed", "_high"})
                app.cachePicture(std::string(base) + state, 60, 30);
        // Each suspect has a 70 x 70 "_sm" picture for the portrait grid and a 200 x 250 full
        // picture; the pop-up test checks that width of 200, and the suspects scene shows the full
        // "nurse" picture.
        for (const char* name : {"butler", "maid", "gardener", "cook", "driver", "nurse", "vicar", "clerk"}) {
            app.cachePicture(std::string(name) + "_sm", 70, 70);
            app.cachePicture(name, 200, 250);
        }
        app.cachePicture("ButlerPU", 120, 80);

        // Case 3 makes the summary read suspects03.txt. A clock above zero lets the suspects scene
        // show its culprit; one test sets it to 0 to see the out-of-time layout.
        g_nCurrentCase = 3;
        g_fCaseClock = 600.0f;
        // A probe below the summary: its journal entries show whether input leaks through, and it
        // must be on top again once Continue is pressed.
        owner = new ProbeMode("owner", &journal);
        app.pushMode(owner);
    }
    // Only the clock is reset here; tests that change g_nCurrentCase leave it changed.
    ~SummaryModeTest() override { g_fCaseClock = 0.0f; }

    // The fixture owns each Suspect, while row holds plain pointers in the order of creation, and
    // that order is the portrait order. Clearing suspects therefore needs row cleared too, as the
    // parsing test does.
    Suspect* suspect(const char* name, bool implicated, const char* caption = "")
    {
        suspects.emplace_back(new Suspect(name));
        Suspect* s = suspects.back().get();
        s->bImplicated = implicated;
        s->sCaption = caption;
        row.append(s);
        return s;
    }

    // Example with the defaults: 307.6 s spent shows as "5:07" and 754.9 s left as "12:34". The
    // score before the scene is total minus item minus bonus, 2650 - 500 - 150 = 2000, and that is
    // where the total line starts.
    SummaryMode* make(int kind, const std::vector<int>& data, float timeSpent = 307.6f, float timeLeft = 754.9f,
                      int item = 500, int bonus = 150, int total = 2650)
    {
        TVK::List<int> extra;
        for (int value : data)
            extra.append(value);
        // The mode is only built, not pushed. Tests that call loadSuspects alone keep it in a
        // unique_ptr.
        return new SummaryMode("At the docks", "The harbour master's office", kind, timeSpent, timeLeft, item,
                               bonus, total, row, extra);
    }
    SummaryMode* open(int kind, const std::vector<int>& data)
    {
        SummaryMode* summary = make(kind, data);
        app.pushMode(summary);
        return summary;
    }

    // Value labels in line order: time spent, time left, the first two additional values, item
    // score, bonus and total.
    static std::vector<std::string> shownValues(SummaryMode* summary)
    {
        std::vector<std::string> shown;
        for (const TVK::ListNode<TVK::SmartPtr<Label>>* n = summary->getValueLabels().getHead(); n; n = n->next)
            shown.push_back(n->value->getText().c_str());
        return shown;
    }
    // Exact text match; null when no label shows that text.
    static Label* labelShowing(GameMode* mode, const char* text)
    {
        for (Label* label : spritesOf<Label>(mode))
            if (label->getText() == text)
                return label;
        return nullptr;
    }
    size_t ticks() const { return journal.with("audio:playSample").size(); }

    TempLog log;
    Journal journal;
    GameTestApp app{&journal};
    TickingAudio* audio = nullptr;  // owned by the platform
    ProbeMode* owner = nullptr;
    std::vector<std::unique_ptr<Suspect>> suspects;
    TVK::List<Suspect*> row;
};

// Every line counts at 1000 units a second, capped at its target, and a new tick starts only when
// the previous one has stopped.
TEST_F(SummaryModeTest, TheLinesCountToTheirTargetsWithOneTickSoundAtATime)
{
    app.addFile("suspects03.txt", "");
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {2, 1});
    // See-through, and the scene below neither runs nor hears input.
    EXPECT_TRUE(summary->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(summary->hasFlags(GameApp::MODE_UPDATE_BELOW));
    EXPECT_FALSE(summary->hasFlags(GameApp::MODE_INPUT_BELOW));
    // Whole seconds; the total starts at the score before the scene.
    EXPECT_EQ(shownValues(summary), (std::vector<std::string>{"0:00", "0:00", "0", "0", "0", "0", "2000"}));
    ASSERT_EQ(summary->getLineCount(), 7);
    Label* caption = labelShowing(summary, "Time ");
    ASSERT_NE(caption, nullptr);
    // The captions are 20 px apart: the first at y 275 and the third at 315, so the seventh line's
    // value sits at 275 + 6 * 20 = 395.
    EXPECT_EQ(caption->getX(), 107);
    EXPECT_EQ(caption->getY(), 275);
    EXPECT_EQ(summary->getValueLabels().at(6)->getX(), 327);
    EXPECT_EQ(summary->getValueLabels().at(6)->getY(), 395);

    journal.clear();
    // After 0.3 s every line has moved by 300. The times show 5:00, item 300 and total 2000 + 300
    // = 2300, while 2, 1 and 150 are already capped at their targets.
    summary->update(0.3f);
    EXPECT_EQ(shownValues(summary), (std::vector<std::string>{"5:00", "5:00", "2", "1", "300", "150", "2300"}));
    // Item score and bonuses are counted, the total not yet: it does not
    // add up until every line has stopped.
    EXPECT_TRUE(summary->isCounting());
    // Seven lines moved, but the first tick still plays.
    EXPECT_EQ(ticks(), 1u);
    // 10 more units take the first time past 307.6, so it stops at 5:07. The tick is still
    // playing, so no new one starts.
    summary->update(0.01f);
    EXPECT_EQ(shownValues(summary).at(0), "5:07");
    EXPECT_EQ(ticks(), 1u);
    // Frees channel 3: the next update starts the second tick, because lines are still counting.
    audio->finish();
    summary->update(0.01f);
    EXPECT_EQ(ticks(), 2u);

    // One more second takes every line to its target.
    summary->update(1.0f);
    EXPECT_EQ(shownValues(summary), (std::vector<std::string>{"5:07", "12:34", "2", "1", "500", "150", "2650"}));
    EXPECT_FALSE(summary->isCounting());
    // Lines at their targets make no sound.
    audio->finish();
    journal.clear();
    summary->update(0.1f);
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(SummaryModeTest, ALossInTheSceneCountsTheTotalDown)
{
    app.addFile("suspects03.txt", "");
    // Total 920 with item -80 and no bonus: the starting score is 920 + 80 = 1000.
    SummaryMode* summary = make(SummaryMode::KIND_DIFFERENCES, {0, 0}, 10.0f, 20.0f, -80, 0, 920);
    app.pushMode(summary);
    EXPECT_EQ(shownValues(summary).at(6), "1000");
    // 0.05 s moves 50 units, down in this case: item -50 and total 950. The next 0.05 s reaches
    // -80 and 920.
    summary->update(0.05f);
    EXPECT_EQ(shownValues(summary).at(4), "-50");
    EXPECT_EQ(shownValues(summary).at(6), "950");
    summary->update(0.05f);
    EXPECT_EQ(shownValues(summary).at(4), "-80");
    EXPECT_EQ(shownValues(summary).at(6), "920");
}

// The third caption depends on the kind (hints for evidence and differences, moves for suspects).
// A third value of 1 turns on the hat notice. Suspects scenes need exactly two values and the
// others at least two, checked by an assertion when the mode is pushed.
TEST_F(SummaryModeTest, TheAdditionalDataDecidesTheLinesAndTheHatNotice)
{
    struct Case {
        int kind;
        std::vector<int> data;
        const char* thirdCaption;  // null: the build must fail with failure
        bool hat;
        const char* failure;
    } cases[] = {
        {SummaryMode::KIND_EVIDENCE, {4, 2}, "SUMMARY_HINTS_FOUND ", false, nullptr},
        {SummaryMode::KIND_DIFFERENCES, {4, 2, 1}, "SUMMARY_HINTS_FOUND ", true, nullptr},
        {SummaryMode::KIND_SUSPECTS, {9, 2}, "Moves ", false, nullptr},
        {SummaryMode::KIND_SUSPECTS, {9, 2, 1}, nullptr, false, "m_lAdditionalData.size() == 2"},
        {SummaryMode::KIND_EVIDENCE, {4}, nullptr, false, "m_lAdditionalData.size() >= 2"},
    };
    // The gardener is implicated and marked as culprit, so the suspects case has a portrait to
    // show.
    Suspect* culprit = suspect("gardener", true);
    culprit->bCulprit = true;
    app.addFile("suspects03.txt", "culprit gardener\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SummaryMode* summary = make(c.kind, c.data);
        if (c.failure) {
            try {
                app.pushMode(summary);
                // Reached only if pushing did not throw.
                ADD_FAILURE() << "no assertion";
            } catch (const TVK::AssertFailException& e) {
                EXPECT_NE(std::string(e.getMessage()).find(c.failure), std::string::npos) << e.getMessage();
            }
            continue;
        }
        app.pushMode(summary);
        EXPECT_EQ(summary->getLineCount(), 7);
        Label* third = labelShowing(summary, c.thirdCaption);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->getY(), 315);
        EXPECT_EQ(summary->getTargets().at(2), c.data[0]);
        EXPECT_EQ(summary->getTargets().at(3), c.data[1]);
        EXPECT_EQ(static_cast<bool>(summary->getHatNotice()), c.hat);
        // Pops this summary so each case starts from the owner.
        summary->endMode();
    }
}

TEST_F(SummaryModeTest, TheHatNoticeBlinksOncePerSecond)
{
    app.addFile("suspects03.txt", "");
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {1, 0, 1});
    TVK::SmartPtr<Label> notice = summary->getHatNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice.get(), labelShowing(summary, "You found the hat!"));
    EXPECT_EQ(notice->getX(), 107);
    EXPECT_EQ(notice->getY(), 428);
    // Sampled every 0.5 s: the notice is shown for one second and hidden for the next.
    const bool expected[] = {true, true, false, false, true, true, false};
    for (bool visible : expected) {
        EXPECT_EQ(notice->isVisible(), visible);
        summary->update(0.5f);
    }
}

TEST_F(SummaryModeTest, PortraitsFollowTheSceneKind)
{
    const char* names[] = {"butler", "maid", "gardener", "cook", "driver", "nurse", "vicar"};
    for (const char* name : names) {
        // The clerk is added after the maid but is not implicated, so the seven portraits still
        // match names by index.
        suspect(name, true);
        // Suspects not implicated never show.
        if (std::string(name) == "maid")
            suspect("clerk", false);
    }
    // "NURSE" still picks the nurse, so the culprit id is matched without regard to case.
    app.addFile("suspects03.txt", "suspect butler\nculprit NURSE\n");

    SummaryMode* small = open(SummaryMode::KIND_EVIDENCE, {0, 0});
    const TVK::List<TVK::SmartPtr<Sprite>>& portraits = small->getPortraits();
    ASSERT_EQ(portraits.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        Sprite* portrait = portraits.at(i).get();
        EXPECT_EQ(portrait->getImage(), app.getImage((std::string(names[i]) + "_sm").c_str()));
        // Three columns, 82 px apart across and 77 px apart down from 474, 180; the driver, index
        // 4, lands at 556, 257.
        EXPECT_EQ(portrait->getX(), 474 + 82 * (i % 3));
        EXPECT_EQ(portrait->getY(), 180 + 77 * (i / 3));
        EXPECT_EQ(portrait->getProperty("Suspect"), small->getImplicated().at(i));
    }
    EXPECT_NE(labelShowing(small, "Persons of interest"), nullptr);
    small->endMode();

    // A suspects scene shows only the culprit's full picture, at 550, 290.
    SummaryMode* culprit = open(SummaryMode::KIND_SUSPECTS, {5, 0});
    ASSERT_EQ(culprit->getPortraits().size(), 1);
    Sprite* large = culprit->getPortraits().at(0).get();
    EXPECT_EQ(large->getImage(), app.getImage("nurse"));
    EXPECT_EQ(large->getX(), 550);
    EXPECT_EQ(large->getY(), 290);
    culprit->endMode();

    // Out of time: nobody is shown, but the heading over the portraits is.
    g_fCaseClock = 0.0f;
    // With no time left the portrait list is empty, but the heading is still added.
    SummaryMode* timedOut = open(SummaryMode::KIND_SUSPECTS, {5, 0});
    EXPECT_TRUE(timedOut->getPortraits().isEmpty());
    EXPECT_NE(labelShowing(timedOut, "Persons of interest"), nullptr);
}

// A culprit the case's clues never implicated used to end the game at the
// summary.
TEST_F(SummaryModeTest, ASuspectsSceneWithoutAnImplicatedCulpritShowsNoPortraitAndNoSuspectsMeansNoHeading)
{
    suspect("butler", true);
    app.addFile("suspects03.txt", "suspect butler\nculprit maid\n");
    // The culprit named in the file is not implicated: no portrait is shown, and a warning naming
    // the file is logged instead of stopping the game.
    SummaryMode* withoutCulprit = open(SummaryMode::KIND_SUSPECTS, {5, 0});
    EXPECT_TRUE(withoutCulprit->getPortraits().isEmpty());
    bool warned = false;
    for (const std::string& line : log.lines())
        warned = warned || line.find("suspects03.txt: no culprit among the implicated suspects") != std::string::npos;
    EXPECT_TRUE(warned);
    withoutCulprit->endMode();

    // Only row is cleared; the old Suspect objects stay owned by the fixture.
    row.clear();
    suspect("maid", false);
    // With no implicated suspect there are no portraits and no heading.
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {0, 0});
    EXPECT_TRUE(summary->getPortraits().isEmpty());
    EXPECT_EQ(labelShowing(summary, "Persons of interest"), nullptr);
}

TEST_F(SummaryModeTest, TheSuspectsFileMarksTheCulpritAndNamesTheImplicated)
{
    // In the first case, keywords are matched without regard to case, tokens after a suspect's id
    // are ignored, and runs of blanks and tabs in a name become single spaces. A name line applies
    // to the suspect chosen last.
    struct Case {
        const char* name;
        const char* file;
        const char* butlerName;
        bool butlerCulprit;
        const char* gardenerName;
        bool gardenerCulprit;
    } cases[] = {
        {"both", "# suspects03\nsuspect Butler extra tokens\nname Harold   Pike,\tthe butler\n"
                 "CULPRIT gardener\nName Tom Reed\n",
         "Harold Pike, the butler", false, "Tom Reed", true},
        // An id that matches no implicated suspect selects nobody.
        {"unknown", "suspect butler\nname Harold\nsuspect nobody\nname Ghost\n", "Harold", false, "", false},
        {"not implicated", "culprit maid\nname Ada Lowe\n", "", false, "", false},
        {"name first", "name Nobody\nsuspect gardener\nname Tom\n", "", false, "Tom", false},
        // A later line about the same suspect wins.
        {"again", "culprit butler\nsuspect butler\n", "", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suspects.clear();
        row.clear();
        Suspect* butler = suspect("butler", true);
        Suspect* maid = suspect("maid", false);
        Suspect* gardener = suspect("gardener", true);
        app.addFile("suspects03.txt", c.file);
        // Never pushed, so the unique_ptr deletes it at the end of each case.
        std::unique_ptr<SummaryMode> summary(make(SummaryMode::KIND_EVIDENCE, {0, 0}));
        summary->loadSuspects();
        EXPECT_STREQ(butler->sDisplayName.c_str(), c.butlerName);
        EXPECT_EQ(butler->bCulprit, c.butlerCulprit);
        EXPECT_STREQ(gardener->sDisplayName.c_str(), c.gardenerName);
        EXPECT_EQ(gardener->bCulprit, c.gardenerCulprit);
        EXPECT_FALSE(maid->bCulprit);
        // The maid is not implicated, so no line of any case changes her.
        EXPECT_TRUE(maid->sDisplayName.isEmpty());
    }
}

TEST_F(SummaryModeTest, ABrokenOrMissingSuspectsFileIsReported)
{
    suspect("butler", true);
    std::unique_ptr<SummaryMode> summary(make(SummaryMode::KIND_EVIDENCE, {0, 0}));

    // A key without its name names the file and the line.
    app.addFile("suspects03.txt", "suspect butler\n\nculprit\n");
    try {
        summary->loadSuspects();
        ADD_FAILURE() << "no error";
    } catch (const TVK::FatalErrorException& e) {
        const std::string message = e.getMessage();
        EXPECT_NE(message.find("\"suspects03.txt\" line 3"), std::string::npos) << message;
        EXPECT_NE(message.find("\"culprit\" needs a name"), std::string::npos) << message;
    }

    // A misspelt or cut-off key, and a name line cut after its key.
    const struct {
        const char* text;
        const char* message;
    } damaged[] = {
        {"suspect butler\nnam Harold\n", "suspects file \"suspects03.txt\" line 2: unknown keyword \"nam\""},
        {"suspect butler\nname\n", "suspects file \"suspects03.txt\" line 2: \"name\" needs a text"},
    };
    // The same summary is reused: each call rereads the file registered last.
    for (const auto& c : damaged) {
        app.addFile("suspects03.txt", c.text);
        try {
            summary->loadSuspects();
            ADD_FAILURE() << "no error: " << c.text;
        } catch (const TVK::FatalErrorException& e) {
            EXPECT_EQ(std::string(e.getMessage()), c.message);
        }
    }

    // With case 4 the load stops on an assertion whose exact text is checked.
    g_nCurrentCase = 4;
    try {
        summary->loadSuspects();
        ADD_FAILURE() << "no assertion";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "CaseMap::nCaseId == 16");
    }
    // The last case has no list and needs none.
    g_nCurrentCase = 16;
    EXPECT_NO_THROW(summary->loadSuspects());
}

// A NUL used to end the file where it stood: the culprit line after it was
// lost and the summary went on without it.
TEST_F(SummaryModeTest, ANulByteInTheSuspectsFileIsRefusedNamingTheFileAndTheLine)
{
    suspect("butler", true);
    std::unique_ptr<SummaryMode> summary(make(SummaryMode::KIND_EVIDENCE, {0, 0}));
    // The length 43 keeps the embedded NUL in the string: 15 bytes of "suspect butler\n" plus "na"
    // put it at offset 17.
    app.addFile("suspects03.txt", std::string("suspect butler\nna\0me Harold\nculprit butler\n", 43));
    try {
        summary->loadSuspects();
        ADD_FAILURE() << "no exception";
    } catch (const TVK::BadStreamFormatException& e) {
        EXPECT_STREQ(e.getMessage(), "\"suspects03.txt\" line 2: NUL byte at offset 17, not a text file");
    }
}

TEST_F(SummaryModeTest, HoveringAPortraitShowsItsNameInsideTheScreen)
{
    for (const char* name : {"butler", "maid", "gardener"})
        suspect(name, true);
    app.addFile("suspects03.txt", "suspect butler\nname Harold Pike, the butler\nsuspect gardener\n"
                                  "name Tom Reed, who keeps the roses\n");
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {0, 0});

    // The caption sits 25 px right of and below the pointer: 480, 190 gives 505, 215.
    app.dispatchMouseMove(480, 190, true);
    TVK::SmartPtr<Label> caption = summary->getCaptionLabel();
    ASSERT_TRUE(caption);
    EXPECT_STREQ(caption->getText().c_str(), "Harold Pike, the butler");
    EXPECT_EQ(summary->getHoveredSuspect(), summary->getImplicated().at(0));
    EXPECT_EQ(caption->getX(), 505);
    EXPECT_EQ(caption->getY(), 215);
    EXPECT_EQ(caption->getDepth(), 2);
    EXPECT_TRUE(summary->isSpriteAdded(TVK::SmartPtr<Sprite>(caption)));
    ASSERT_TRUE(caption->getBackground());
    EXPECT_EQ(caption->getBackground()->getAlpha(), 192);
    EXPECT_EQ(caption->getBackground()->getHotspotX(), 2);

    // Moving over the same portrait keeps the label.
    app.dispatchMouseMove(490, 200, true);
    EXPECT_EQ(summary->getCaptionLabel(), caption);
    EXPECT_EQ(caption->getX(), 515);

    // The third portrait is near the right edge: the caption ends at 795.
    app.dispatchMouseMove(700, 200, true);
    TVK::SmartPtr<Label> right = summary->getCaptionLabel();
    ASSERT_TRUE(right);
    EXPECT_STREQ(right->getText().c_str(), "Tom Reed, who keeps the roses");
    // Hovering another portrait replaces the label, and the old one is taken off the mode.
    EXPECT_FALSE(summary->isSpriteAdded(TVK::SmartPtr<Sprite>(caption)));
    EXPECT_LT(right->getX(), 725);
    EXPECT_EQ(right->getX() + right->getWidth(), 795);
    EXPECT_EQ(right->getY(), 225);

    // Moving away from every portrait removes the caption altogether.
    app.dispatchMouseMove(300, 500, true);
    EXPECT_FALSE(summary->getCaptionLabel());
    EXPECT_FALSE(summary->isSpriteAdded(TVK::SmartPtr<Sprite>(right)));
}

// Continue lights up with its pressed picture under the pointer and shows
// the normal one in every other state, pushed included.
TEST_F(SummaryModeTest, TheContinueButtonShowsThePressedPictureOnlyWhenHighlighted)
{
    app.addFile("suspects03.txt", "");
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {0, 0});
    std::vector<CustomButton*> buttons = spritesOf<CustomButton>(summary);
    ASSERT_EQ(buttons.size(), 1u);
    // The array is indexed by the state value itself, so it lists the pictures in the numeric
    // order of the states.
    const char* const pictures[] = {"btn_continue_normal", "btn_continue_normal", "btn_continue_pressed",
                                    "btn_continue_normal"};
    for (int state : {BUTTON_NORMAL, BUTTON_PUSHED, BUTTON_HIGHLIGHT, BUTTON_DISABLED}) {
        buttons[0]->setState(state);
        EXPECT_EQ(buttons[0]->getImage(), app.getImage(pictures[state])) << state;
    }
    buttons[0]->setState(BUTTON_NORMAL);
    // Moving onto the button's position highlights it, which shows the pressed picture.
    app.dispatchMouseMove(554, 447, true);
    EXPECT_EQ(buttons[0]->getImage(), app.getImage("btn_continue_pressed"));
}

TEST_F(SummaryModeTest, APortraitOpensItsSpeechAndOnlyContinueEndsTheSummary)
{
    suspect("butler", true, "Butler|I was polishing the silver all evening.");
    suspect("maid", true);
    app.addFile("suspects03.txt", "suspect butler\nname Harold Pike\nsuspect maid\nname Ada Lowe\n");
    SummaryMode* summary = open(SummaryMode::KIND_EVIDENCE, {0, 0});

    // Keys, other messages and clicks beside the portraits change nothing.
    journal.clear();
    // Escape, an unknown message and a click beside the portraits all leave the summary on top,
    // and the owner receives none of them.
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    summary->onCustomMessage(5);
    app.clickAt(300, 500);
    EXPECT_EQ(app.getTopMode(), summary);
    EXPECT_TRUE(journal.with("owner:onKey").empty());
    EXPECT_TRUE(journal.with("owner:onMouse").empty());

    // The maid has nothing to say: only the click sound.
    journal.clear();
    // The maid's caption is empty: the click only plays its sound and opens no pop-up.
    app.clickAt(570, 200);
    EXPECT_EQ(app.getTopMode(), summary);
    EXPECT_EQ(journal.with("audio:playSample").size(), 1u);

    app.clickAt(500, 200);
    SpeechPopup* popup = dynamic_cast<SpeechPopup*>(app.getTopMode());
    ASSERT_NE(popup, nullptr);
    // The page shows the text after the "|" of the butler's caption.
    EXPECT_STREQ(popup->getPageText().c_str(), "I was polishing the silver all evening.");
    EXPECT_TRUE(popup->hasFullScreenOverlay());
    EXPECT_EQ(popup->getCentre().x, 400.0f);
    EXPECT_EQ(popup->getCentre().y, 300.0f);
    ASSERT_EQ(popup->getPictures().size(), 1);
    // Width 200 is the full "butler" picture, not the 70 px grid one.
    EXPECT_EQ(popup->getPictures().at(0)->getImage()->getWidth(), 200);

    // The pointer went on to the maid while the pop-up was open; once it
    // closes, the summary reads the pointer and shows her caption.
    EXPECT_STREQ(summary->getCaptionLabel()->getText().c_str(), "Harold Pike");
    // The pointer is moved before the pop-up closes, so the caption shown after closing proves the
    // summary reads the pointer again on its return.
    app.setMousePos(570, 200);
    popup->onCustomMessage(SpeechPopup::BUTTON_ID);
    EXPECT_EQ(app.getTopMode(), summary);
    ASSERT_TRUE(summary->getCaptionLabel());
    EXPECT_STREQ(summary->getCaptionLabel()->getText().c_str(), "Ada Lowe");

    std::vector<CustomButton*> buttons = spritesOf<CustomButton>(summary);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getX(), 554);
    EXPECT_EQ(buttons[0]->getY(), 447);
    // The hotspots are half of the 100 x 40 pictures, so the button's position 554, 447 is its
    // centre.
    EXPECT_EQ(app.getImage("btn_continue_normal")->getHotspotX(), 50);
    EXPECT_EQ(app.getImage("btn_continue_pressed")->getHotspotY(), 20);
    // Continue pops the summary and puts the owner back on top.
    app.click(buttons[0]);
    EXPECT_EQ(app.getTopMode(), owner);
}

} // namespace
