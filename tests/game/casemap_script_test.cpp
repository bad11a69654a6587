// The case script reader: the records each kind of line makes, the hat
// counter it keeps, and the error each damaged line gets.
#include "casemap.h"

#include "casefixture.h"

#include "tvk2/error.h"

#include <string>
#include <vector>

namespace {

// Casts to int, so 520.5 prints as 520.
std::string point(const Point& p)
{
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// One activation or place as its fields joined by "|": name, description, game type number, scene,
// puzzle, cut-scene and label position.
std::string describe(const char* kind, const Location* l)
{
    return std::string(kind) + " " + l->m_sName.c_str() + "|" + l->m_sDescription.c_str() + "|" +
           std::to_string(l->m_nGameType) + "|" + l->m_sScene.c_str() + "|" + l->m_sPuzzle.c_str() + "|" +
           l->m_sCutscene.c_str() + "|" + point(l->m_labelPos);
}

// Every record the map holds, one line each: places ("P", with "*" when the
// script placed the label), steps ("S map" or "S skip" and the cut-scene),
// their activations ("A"), suspects ("U") and the hat counter ("C").
std::vector<std::string> dump(CaseMap* map)
{
    std::vector<std::string> lines;
    // Places come first, in declaration order.
    for (TVK::ListNode<Location*>* n = map->getLocations().getHead(); n; n = n->next)
        lines.push_back(describe("P", n->value) + (n->value->m_bLabelPosSet ? "*" : ""));
    // Each step is followed by its own activations, in the order the enable lines gave them.
    for (TVK::ListNode<CaseStep*>* n = map->getSteps().getHead(); n; n = n->next) {
        lines.push_back(std::string("S ") + (n->value->m_bShowMap ? "map|" : "skip|") + n->value->m_sCutscene.c_str());
        for (TVK::ListNode<Location*>* a = n->value->m_lActivations.getHead(); a; a = a->next)
            lines.push_back(describe("A", a->value));
    }
    for (TVK::ListNode<Suspect*>* n = map->getCaseSuspects().getHead(); n; n = n->next)
        lines.push_back(std::string("U ") + n->value->sName.c_str());
    // g_nCountedScenes is a global that the reader raises, which is why read() resets it before
    // each script.
    lines.push_back("C " + std::to_string(g_nCountedScenes));
    return lines;
}

class CaseScriptTest : public CaseTest {
protected:
    CaseScriptTest()
    {
        // The minimal marker for the place "a" used by the error cases.
        app.cachePicture("a_map", 40, 30);
        // What the scripts below name: scene scripts, suspects' portraits
        // and frames (numbered or not).
        for (const char* script : {"evidencec01a.txt", "evidencea.txt", "evidenceb.txt", "evidencec.txt",
                                   "comparec01b.txt", "comparea.txt", "suspectsd.txt", "e.txt"})
            app.addFile(script, std::string("# a scene\n"));
        // A suspect needs a "_sm" portrait and a frame, "_sh" or "_sh01"; maid uses the numbered
        // frame. valet lacks "valet_sm" and cook lacks any frame, which the error cases rely on.
        for (const char* picture : {"butler_sm", "butler_sh", "maid_sm", "maid_sh01", "gardener_sm", "gardener_sh",
                                    "cook_sm", "valet_sh"})
            app.cachePicture(picture, 20, 20);
        for (const char* movie : {"c01_intro", "c01_again", "c01_harbour"})
            addMovie(movie);
    }
    // A map that is never pushed: the reader alone fills it.
    CaseMap* read(const std::string& text)
    {
        // Each read starts from an empty map and a zero hat counter, so records from an earlier
        // script cannot mix in.
        delete map;
        g_nCountedScenes = 0;
        map = new CaseMap(record(1));
        // "case01.txt" is only the name that error messages give.
        map->readCaseScript(text.c_str(), "case01.txt");
        return map;
    }
    // Frees the last map read, even when reading it threw.
    ~CaseScriptTest() override { delete map; }

    CaseMap* map = nullptr;
};

// "harbour" at (120, 340): its 40 x 30 sprite at (295, 340), its label
// anchor under the sprite's middle.
const char* const HARBOUR = "location harbour 120 340\n";
// The place's own game type is -1, and its description defaults to its name.
const char* const HARBOUR_PLACE = "P harbour|harbour|-1||||315,380";

TEST_F(CaseScriptTest, EachLineMakesItsRecords)
{
    // From the expected records, the type numbers are: evidence 0, compare 1, suspects 2, puzzle
    // 3, c11_sheet 4, evidence_silhouette 5, shooting 6, cutscene 8. Evidence, compare and
    // evidence_silhouette raise the hat counter; their "ignorecount" forms and every other type do
    // not. A second cutscene line replaces the step's first. The place's description takes the
    // text of the last enable line that has one, with spaces collapsed and a trailing "#" comment
    // dropped. An enable line with no text empties it, and a cut-scene's text is ignored.
    const struct {
        const char* name;
        std::string script;
        // A locationlabelpos line after an enable moves only the place's label and marks it "*";
        // the activation keeps the anchor it had when enabled.
        std::vector<std::string> records;
    } cases[] = {
        {"keywords in any case; skipmap in any case; another word is a map step",
         std::string("LOCATION harbour 120 340\nBeginCaseStep SKIPMAP\ncutscene c01_intro\nbegincasestep later\n"
                     "cutscene c01_intro\nbegincasestep\nCutScene c01_intro\ncutscene c01_again\n"),
         {HARBOUR_PLACE, "S skip|c01_intro", "S map|c01_intro", "S map|c01_again", "C 0"}},
        {"a puzzle's argument is its id; other types' is the scene; the text labels the place too",
         std::string(HARBOUR) + "begincasestep\nenable harbour PUZZLE c01collar Open   the  lock\n"
                                "begincasestep\nenable harbour evidence c01a Search # the docks\n",
         {"P harbour|Search|-1||||315,380", "S map|", "A harbour|Open the lock|3||c01collar||315,380", "S map|",
          "A harbour|Search|0|c01a|||315,380", "C 1"}},
        {"a cut-scene's argument is its movie; the rest of its line is ignored",
         std::string(HARBOUR) + "begincasestep\nenable harbour cutscene c01_harbour The quay\n",
         {HARBOUR_PLACE, "S map|", "A harbour|harbour|8|||c01_harbour|315,380", "C 0"}},
        {"four tokens leave both descriptions empty",
         std::string(HARBOUR) + "begincasestep\nenable harbour compare c01b\n",
         {"P harbour||-1||||315,380", "S map|", "A harbour||1|c01b|||315,380", "C 1"}},
        {"only the counted words count for the hat",
         std::string(HARBOUR) + "begincasestep\nenable harbour compareignorecount a\n"
                                "begincasestep\nenable harbour evidenceignorecount b\n"
                                "begincasestep\nenable harbour evidence_silhouette c\n"
                                "begincasestep\nenable harbour suspects d\nbegincasestep\nenable harbour c11_sheet e\n"
                                "begincasestep\nenable harbour shooting f\n",
         {"P harbour||-1||||315,380", "S map|", "A harbour||1|a|||315,380", "S map|", "A harbour||0|b|||315,380",
          "S map|", "A harbour||5|c|||315,380", "S map|", "A harbour||2|d|||315,380", "S map|",
          "A harbour||4|e|||315,380", "S map|", "A harbour||6|f|||315,380", "C 1"}},
        {"locationdesc relabels the last activation only",
         std::string(HARBOUR) + "begincasestep\nenable harbour evidence a Docks\nlocationdesc Down  by the  water\n",
         {"P harbour|Docks|-1||||315,380", "S map|", "A harbour|Down by the water|0|a|||315,380", "C 1"}},
        {"a label position after an enable moves the place's label, not the activation's anchor",
         std::string(HARBOUR) + "begincasestep\nenable harbour puzzle c01collar\nlocationlabelpos HARBOUR 520.5 90\n",
         {"P harbour||-1||||520,90*", "S map|", "A harbour||3||c01collar||315,380", "C 0"}},
        {"suspects lines append in turn; an empty one adds nothing",
         "suspects butler maid\nsuspects\nSuspects gardener\nbegincasestep\ncutscene c01_intro\n",
         {"S map|c01_intro", "U butler", "U maid", "U gardener", "C 0"}},
    };
    // SCOPED_TRACE puts the case's name on any failing comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(read(c.script)), c.records);
    }
}

TEST_F(CaseScriptTest, ADamagedLineNamesTheFileTheLineAndTheProblem)
{
    const std::string place = "location a 10 20\n";
    const struct {
        std::string script;
        bool assertion;  // AssertFailException, else FatalErrorException
        std::string message;
    } cases[] = {
        {"location a 1\n", false,
         "line 1: \"location\" needs a name and a position: List index out of range : 3 (have 3)"},
        {place + "begincasestep\nenable a puzzle\n", false,
         "line 3: \"enable\" needs a place, a type and an argument: List index out of range : 3 (have 3)"},
        {place + "locationlabelpos a 5\n", false,
         "line 2: \"locationlabelpos\" needs a place and a position: List index out of range : 3 (have 3)"},
        {"begincasestep\n\ncutscene\n", false,
         "line 3: \"cutscene\" needs a movie name: List index out of range : 1 (have 1)"},
        {place + "enable a puzzle p\n", true, "line 2: \"enable\" before the first \"begincasestep\" line (pStep)"},
        {"# intro first\ncutscene c01_intro\n", true,
         "line 2: \"cutscene\" before the first \"begincasestep\" line (pStep)"},
        {"locationdesc The quay\n", true, "line 1: \"locationdesc\" before the first \"begincasestep\" line (pStep)"},
        {place + "begincasestep\nenable a shootout p\n", false, "line 3: Unknown game type shootout"},
        {place + "begincasestep\nenable b puzzle p\n", false,
         "line 3: Can't find location b: no \"location\" line above declares it"},
        {"locationlabelpos docks 1 2\nlocation docks 1 2\n", false,
         "line 1: Can't find location docks: no \"location\" line above declares it"},
        {place + "begincasestep\nlocationdesc The quay\n", false,
         "line 3: \"locationdesc\" without an \"enable\" line before it in its step"},
        {place + "location A 30 40\n", false, "line 2: the place \"A\" is declared twice"},
        {"location a x 2\n", false, "line 1: \"location\": expected a whole number, found \"x\""},
        {place + "locationlabelpos a 1 2y\n", false, "line 2: \"locationlabelpos\": expected a number, found \"2y\""},
        // What a case cannot be played with.
        {place + "\nlocationlabelpos a 5 5 # nothing to do\n", false,
         "line 3: no \"begincasestep\" line: a case needs at least one step"},
        {"", false, "line 1: no \"begincasestep\" line: a case needs at least one step"},
        {"location far -5000 -5000\n", false,
         "line 1: the place \"far\" at -5000,-5000 is drawn at -4825,-5000, outside the 800 x 600 screen"},
        {"location east 625 10\n", false,
         "line 1: the place \"east\" at 625,10 is drawn at 800,10, outside the 800 x 600 screen"},
        {"location south 0 600\n", false,
         "line 1: the place \"south\" at 0,600 is drawn at 175,600, outside the 800 x 600 screen"},
        {place + "locationlabelpos a 400 -1\n", false, "line 2: the label of \"a\" at 400,-1 is outside the 800 x 600 screen"},
        {place + "begincasestep\nenable a puzzle c99nothing\n", false,
         "line 3: no puzzle \"c99nothing\" in the launch table"},
        {place + "begincasestep\nenable a evidence c01z Desk\n", false,
         "line 3: no scene script \"evidencec01z.txt\" for the scene \"c01z\""},
        {place + "begincasestep\nenable a evidence_silhouette c01z\n", false,
         "line 3: no scene script \"evidencec01z.txt\" for the scene \"c01z\""},
        {place + "begincasestep\nenable a compareignorecount c01z\n", false,
         "line 3: no scene script \"comparec01z.txt\" for the scene \"c01z\""},
        {place + "begincasestep\nenable a suspects c01z\n", false,
         "line 3: no scene script \"suspectsc01z.txt\" for the scene \"c01z\""},
        {place + "begincasestep\nenable a c11_sheet c01z\n", false,
         "line 3: no scene script \"c01z.txt\" for the scene \"c01z\""},
        {"suspects butler valet\n", false, "line 1: the suspect \"valet\" has no portrait \"valet_sm\""},
        {"suspects cook\n", false, "line 1: the suspect \"cook\" has no frame \"cook_sh\" or \"cook_sh01\""},
        // What used to be read without a word.
        {place + "begincasestep\nenabel a puzzle c01collar\n", false, "line 3: unknown keyword \"enabel\""},
        {place + "begincasestep\nenable a puzzle c01collar\nlocationdes The lock\n", false,
         "line 4: unknown keyword \"locationdes\""},
        {place + "begincasestep\nenable a puzzle c01collar\nbegincasestep\n# nothing\nbegincasestep\n"
                 "enable a puzzle c01collar\n",
         false, "line 4: the step has nothing to do: no \"cutscene\" or \"enable\" line follows its \"begincasestep\""},
        {place + "begincasestep\nenable a puzzle c01collar\nbegincasestep skipmap\n", false,
         "line 4: the step has nothing to do: no \"cutscene\" or \"enable\" line follows its \"begincasestep\""},
        {place + "begincasestep\nenable a cutscene c01_harbour\nenable A puzzle c01collar\n", false,
         "line 4: the place \"A\" is enabled again in the step: line 3 enables it already, and the map keeps one "
         "activation per place"},
        {place + "begincasestep\nenable a puzzle c01collar\nlocationdesc\n", false,
         "line 4: \"locationdesc\" needs a text"},
        {"begincasestep\ncutscene c01_nomovie\n", false,
         "line 2: no movie \"c01_nomovie.swf\" for the cut-scene \"c01_nomovie\""},
        {place + "begincasestep\nenable a cutscene c01_nomovie The quay\n", false,
         "line 3: no movie \"c01_nomovie.swf\" for the cut-scene \"c01_nomovie\""},
        {"location " + std::string(300, 'x') + " 10 20\n", false,
         "line 1: the place \"" + std::string(300, 'x') + "\" has no map marker \"" + std::string(300, 'x') +
             "b_01\" or \"" + std::string(300, 'x') + "_map\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The file prefix that every message carries.
        const std::string expected = "case script \"case01.txt\" " + c.message;
        try {
            read(c.script);
            ADD_FAILURE() << "no exception";
        } catch (const TVK::AssertFailException& e) {
            // The catch that ran must match the exception kind the case expects, and the text must
            // match in full.
            EXPECT_TRUE(c.assertion);
            EXPECT_EQ(std::string(e.getMessage()), expected);
        } catch (const TVK::FatalErrorException& e) {
            EXPECT_FALSE(c.assertion);
            EXPECT_EQ(std::string(e.getMessage()), expected);
        }
    }
}

TEST_F(CaseScriptTest, TheListsKeepWhatWasReadBeforeAnError)
{
    EXPECT_THROW(read("location a 1 2\nsuspects butler\nbegincasestep\nenable b puzzle p\n"),
                 TVK::FatalErrorException);
    // The records read before the error stay. The place a at (1, 2) has its sprite at 176, 2, so
    // its label is at 176 + 40 / 2 = 196 and 2 + 30 + 10 = 42. The step has no activation, because
    // the enable line failed.
    EXPECT_EQ(dump(map), (std::vector<std::string>{"P a|a|-1||||196,42", "S map|", "U butler", "C 0"}));
}

TEST_F(CaseScriptTest, TheScriptIsTheCaseNumbersResource)
{
    // Registers the script as case 7's resource.
    addScript(7, "location harbour 120 340\nbegincasestep\nenable harbour puzzle c01collar\n");
    // Kept in the fixture's map member, so the fixture's destructor frees it.
    map = new CaseMap(record(7));
    map->loadCaseScript(7);
    EXPECT_EQ(map->getLocations().size(), 1);
    // Case 8 has no script registered, so loading it raises ResourceException.
    EXPECT_THROW(map->loadCaseScript(8), TVK::ResourceException);
}

}  // namespace
