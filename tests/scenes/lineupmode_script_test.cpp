// The suspects scene's script and item texts: what each key fills, and the
// errors of a damaged script, which name the script and the line.
#include "lineupmode.h"

#include "lineupfixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using LineupScriptTest = LineupTest;

std::string grid(const std::string& suspects)
{
    return "colcats hat cane glasses\ncolnames Hat|Cane|Glasses\nrowcats tall short\nrownames Tall|Short\n" +
           suspects;
}

// Five plain suspects and the culprit, each with a label.
std::string sixSuspects(const std::string& extraForFirst = "")
{
    std::string s;
    // The extra text goes right after the first suspect's "text" line; pass whole lines ending in
    // a newline.
    for (int i = 1; i <= 6; ++i)
        s += std::string(i == 6 ? "culprit " : "suspect ") + "c01_s0" + std::to_string(i) + " hat tall\ntext N\n" +
             (i == 1 ? extraForFirst : "");
    return s;
}

// Keys match in any letter case, and runs of spaces inside words are read as one space; the "||"
// in the column names adds no empty name, so three names remain.
TEST_F(LineupScriptTest, KeysFillTheRecords)
{
    std::unique_ptr<SuspectsMode> scene(readLineup(
        "COLCATS hat cane glasses\ncolnames  Hat |  Long Cane||Glasses  \nRowCats tall short\nrownames Tall|Short\n"
        "suspect c01_s01 hat  tall  extra\nText  Mister   Smith\nname John   Smith\ndesc The   gardener.\\nEarly.\n"
        "clue  Wears   a hat.  \nfield Age 40\nfield Tall\nfontoverridefields 12\nfontoverridetext 11\n"
        "items w1 w2 w3 w4\n"
        "suspect c01_s02 cane tall\ntext B\nsuspect c01_s03 glasses tall\ntext C\nsuspect c01_s04 hat short\n"
        "text D\nsuspect c01_s05 cane short\ntext E\nculprit c01_s06 glasses short\ntext F\nitems knife\n"));
    EXPECT_EQ(scene->getColumnCount(), 3);
    EXPECT_EQ(scene->getRowCount(), 2);
    const TVK::List<TVK::String>& names = scene->getCategoryNames(SuspectsMode::AXIS_COLUMNS);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0), "Hat");
    EXPECT_EQ(names.at(1), "Long Cane");
    EXPECT_EQ(names.at(2), "Glasses");

    SMSuspect* first = scene->findSuspect("c01_s01");
    ASSERT_NE(first, nullptr);
    // The two header categories plus "extra": a word beyond the headers is kept as an attribute.
    EXPECT_EQ(first->lAttributes.size(), 3);
    EXPECT_TRUE(first->hasAttribute("extra"));
    EXPECT_EQ(first->sText, "Mister Smith");
    EXPECT_EQ(first->pNameLabel->getText(), "Mister Smith");
    // The name hangs 72 pixels below the portrait's anchor, centred on it.
    const TVK::SmartPtr<Image> nameImage = first->pNameLabel->getImage();
    EXPECT_EQ(nameImage->getHotspotX(), nameImage->getWidth() / 2);
    EXPECT_EQ(nameImage->getHotspotY(), nameImage->getHeight() / 2 - 72);
    EXPECT_EQ(first->sDisplayName, "John Smith");
    // The "\\n" stays as a backslash and an "n"; the description is not unescaped at read time.
    EXPECT_EQ(first->sDescription, "The gardener.\\nEarly.");
    // The clue keeps its inner spacing.
    EXPECT_EQ(first->sClue, "Wears   a hat.");
    EXPECT_EQ(first->lFields.size(), 2);
    EXPECT_EQ(first->nFieldsFontSize, 12);
    EXPECT_EQ(first->nTextFontSize, 11);
    // Items are listed base first, so the fourth picture, "w4", fills the most alike slot.
    EXPECT_EQ(first->sItemPictures[SMSuspect::ITEM_SIMILAR], "w4");
    EXPECT_FALSE(first->bCulprit);

    SMSuspect* second = scene->findSuspect("c01_s02");
    // Without an "items" line the pictures default to "<id> base" and "<id> sim".
    EXPECT_EQ(second->sItemPictures[SMSuspect::ITEM_BASE], "c01_s02 base");
    EXPECT_EQ(second->sItemPictures[SMSuspect::ITEM_SIMILAR], "c01_s02 sim");
    // -1 means no "fontoverridefields" line was given.
    EXPECT_EQ(second->nFieldsFontSize, -1);

    SMSuspect* culprit = scene->findCulprit();
    ASSERT_NE(culprit, nullptr);
    EXPECT_EQ(culprit->id, "c01_s06");
    // A culprit's single item fills every slot.
    for (const TVK::String& picture : culprit->sItemPictures)
        EXPECT_EQ(picture, "knife");
}

// Without fields the description starts at y 41, just below the title's box.
TEST_F(LineupScriptTest, ACardWithoutFieldsStartsItsDescriptionAt41)
{
    std::string script = LineupTest::standardScript();
    // The "desc" line goes between the "suspect" line and its "text" line, and no "field" line is
    // added.
    script.insert(script.find("text Name 1\n"), "desc WHW\n");
    SuspectsMode* scene = openLineup(script);
    const TVK::SmartPtr<Image> card = scene->findSuspect("c01_s01")->pCard;
    ASSERT_TRUE(card);
    // -1 marks that no inked row has been found yet; the outer loop stops once it is set, and the
    // break leaves the row early.
    int firstInked = -1;
    // The pixels are read only between lock and unlock.
    card->lock();
    for (int y = 0; y < card->getHeight() && firstInked < 0; ++y)
        for (int x = 0; x < card->getWidth(); ++x)
            if (card->getPixel(x, y).alpha > 0) {
                firstInked = y;
                break;
            }
    card->unlock();
    // The letters' tops sit a few pixels under the box's top.
    EXPECT_GE(firstInked, 41);
    EXPECT_LE(firstInked, 47);
}

TEST_F(LineupScriptTest, DamagedScriptsNameTheScriptTheLineAndTheProblem)
{
    struct Case {
        std::string script;
        const char* where;
        const char* problem;
    };
    // Each problem is matched as a part of the message, so for some cases it is the failed check's
    // own expression, such as "pSuspect" for a "text" line with no suspect before it.
    const Case cases[] = {
        {"text Smith\n", "line 1:", "pSuspect"},
        {grid("suspect c01_s01 hat tall\nitems a b c\n"), "line 6:", "lTokens.size() >= 5"},
        {grid("culprit c01_s01 hat tall\nitems\n"), "line 6:", "lTokens.size() >= 2"},
        {grid("music st_%02d\n"), "line 5:", "\"music\" needs"},
        {grid("suspect c01_s01 hat tall\nfontoverridetext big\n"), "line 6:", "expected a whole number"},
        {grid("suspect\n"), "line 5:", "needs an id"},
        {grid(sixSuspects() + "suspect c01_s07 hat tall\ntext G\n"), "line 17:", "7 suspects for a grid of 3 x 2"},
        {grid("suspect c01_s01 hat tall\ntext A\n"), "line 6:", "1 suspects for a grid of 3 x 2"},
        {"colcats a b c d e\ncolnames A|B|C|D|E\nrowcats x y\nrownames X|Y\n", "line 1:",
         "5 columns and 2 rows is not supported"},
        {"colcats a b c\ncolnames A|B|C\nrowcats x\nrownames X\n", "line 3:", "3 columns and 1 rows"},
        {"colcats a b c\ncolnames A|B\nrowcats x y\nrownames X|Y\n", "line 2:", "gives 2 names for 3 columns"},
        {grid(sixSuspects()).replace(grid(sixSuspects()).find("culprit"), 7, "suspect"), "line 16:",
         "no \"culprit\" line"},
        {grid(sixSuspects()).replace(grid(sixSuspects()).find("c01_s02"), 7, "C01_S01"), "line 7:",
         "\"C01_S01\" is given twice"},
        // Grids that can never be solved.
        {LineupTest::standardScript().replace(0, 24, "colcats hat cane monocle"), "line 1:",
         "the category \"monocle\" of \"colcats\" is carried by no suspect: the grid cannot be solved"},
        {LineupTest::standardScript().replace(LineupTest::standardScript().find("short\n"), 6, "small\n"), "line 3:",
         "the category \"small\" of \"rowcats\" is carried by no suspect"},
        {LineupTest::standardScript().replace(LineupTest::standardScript().find("c01_s03 glasses"), 15,
                                              "c01_s03 cane"),
         "line 13:",
         "suspect \"c01_s03\" finds no cell whose headings it carries once the others stand in theirs: the grid "
         "cannot be solved"},
        // What used to be skipped with a line on the standard output, or
        // read as an empty text or a missing picture in play.
        {grid("bogus 1 2\n"), "line 5:", "unknown keyword \"bogus\""},
        {grid("suspect c01_s01 hat tall\ntex A\n"), "line 6:", "unknown keyword \"tex\""},
        {grid("suspect nobody hat tall\ntext A\n"), "line 5:", "\"suspect\": no portrait \"nobody\" for the suspect"},
        {grid("culprit nobody hat tall\n"), "line 5:", "\"culprit\": no portrait \"nobody\" for the suspect"},
        {grid("suspect c01_s01 hat tall\ntext\n"), "line 6:", "\"text\" needs a text"},
        {grid("suspect c01_s01 hat tall\nname\n"), "line 6:", "\"name\" needs a text"},
    };
    // If a script is wrongly accepted, the unique_ptr still deletes the scene before the failure
    // is recorded.
    for (const Case& c : cases) {
        try {
            std::unique_ptr<SuspectsMode> scene(readLineup(c.script, "suspects_bad.txt"));
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const TVK::Exception& e) {
            const std::string message = e.getMessage();
            EXPECT_NE(message.find("\"suspects_bad.txt\" " + std::string(c.where)), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

// Hunts a suspect without "text": the scene moves and fades a label that
// was never made.
TEST_F(LineupScriptTest, ASuspectWithoutTextIsLabelledWithItsIdAndWarned)
{
    std::string script = LineupTest::standardScript();
    // 12 is the length of "text Name 3\n", so the third suspect is left with no "text" line at
    // all.
    script.replace(script.find("text Name 3\n"), 12, "");
    SuspectsMode* scene = openLineup(script);
    SMSuspect* third = scene->findSuspect("c01_s03");
    ASSERT_TRUE(third->pNameLabel);
    EXPECT_EQ(third->pNameLabel->getText(), "c01_s03");
    EXPECT_EQ(third->pNameLabel->getMode(), scene);
    EXPECT_TRUE(logMentions("suspect \"c01_s03\" has no \"text\" line"));
    // It goes along with its portrait.
    EXPECT_EQ(third->pNameLabel->getPosition(), third->pPortrait->getPosition());
}

// Hunts a second "text" line: the first label stayed drawn at the origin.
TEST_F(LineupScriptTest, ASecondTextLineReplacesTheLabelOnScreen)
{
    std::string script = LineupTest::standardScript();
    // The 12 characters of "text Name 2\n" become two "text" lines; only the second may stay among
    // the scene's labels.
    script.replace(script.find("text Name 2\n"), 12, "text Old name\ntext New name\n");
    SuspectsMode* scene = openLineup(script);
    const std::vector<std::string> texts = labelTexts(scene);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Old name"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "New name"), 1);
}

TEST_F(LineupScriptTest, ItemTextsAreKeyedLowerCasedAndTheLaterLineWins)
{
    std::unique_ptr<SuspectsMode> scene(new SuspectsMode("test", "", ""));
    // The comment line and the blank line are skipped; the two watch lines differ only in the case
    // of their key.
    scene->readEvidenceItems("# items\nWatch_1 A  gold watch\nknife A knife\nwatch_1 A silver watch\n\n");
    typedef TVK::Hash<TVK::String, TVK::String> Texts;
    Texts texts = scene->getItemTexts();
    EXPECT_EQ(texts.get("watch_1"), "A silver watch");
    EXPECT_EQ(texts.get("knife"), "A knife");
    // Keys are stored lower-cased, so the key as written is not found.
    EXPECT_FALSE(texts.hasKey("Watch_1"));
}

// A line cut after its picture used to give that item an empty tooltip.
TEST_F(LineupScriptTest, AnItemWithoutItsTextIsRefusedNamingTheLine)
{
    std::unique_ptr<SuspectsMode> scene(new SuspectsMode("test", "", ""));
    try {
        scene->readEvidenceItems("# items\nknife A knife\n\nlonely\n");
        ADD_FAILURE() << "accepted";
    } catch (const TVK::FatalErrorException& e) {
        // The message names the item texts file, even though the text here is passed in directly.
        EXPECT_EQ(std::string(e.getMessage()), "item texts \"evidence-items.txt\" line 4: the picture \"lonely\" needs a text");
    }
}

}  // namespace
