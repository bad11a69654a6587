// The case script reader and the records it fills.
#include "casemap.h"

#include "dvhelpers.h"
#include "puzzlelauncher.h"
#include "scriptlinereader.h"

#include "gameapp.h"
#include "helpers.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <utility>
#include <vector>

// A case script, "case%02d.txt": a token file ("#" comments, blank-separated
// tokens, the keyword compared lower-cased):
//   location <place> <x> <y>                 a map place, hidden until offered
//   locationlabelpos <place> <x> <y>         its label's anchor, not centred
//   suspects <name>...                       the case's suspects, in order
//   begincasestep [skipmap]                  a new step; "skipmap" (any case)
//                                            launches its places one per turn
//   cutscene <name>                          the step's opening cut-scene
//   enable <place> <type> <arg> [<text>...]  offers or launches the place
//   locationdesc <text>...                   the last "enable"'s label
// The <type> words are those of TYPE_WORDS; <arg> is the puzzle id of
// "puzzle", the movie of "cutscene" (its line ends there) and the scene of
// every other word. A place must be declared before a line names it.
// What the lines name must exist when the script is read, not when a step
// launches it: a place on the 800 x 600 screen, a puzzle id of the launch
// table, the scene script of a scene ("evidence<scene>.txt" for "evidence"
// and "evidence_silhouette", "compare<scene>.txt", "suspects<scene>.txt",
// "<scene>.txt" for "c11_sheet"), the movie "<name>.swf" of a cut-scene,
// each place's map marker ("<place>b_01" or "<place>_map"), each suspect's
// portrait "<name>_sm" and frame "<name>_sh" or "<name>_sh01". A case has at
// least one step, every step plays a cut-scene or offers a place, and a step
// offers each place once: the map holds one activation per place, so a
// second would replace the first. Any other keyword is refused.

namespace {

struct TypeWord {
    const char* word;
    LocationType type;
    // The launch can hide the case's hat.
    bool counted;
};

const int32_t SCREEN_WIDTH = 800;
const int32_t SCREEN_HEIGHT = 600;

const TypeWord TYPE_WORDS[] = {
    {"evidence", LOCATION_EVIDENCE, true},    {"evidenceignorecount", LOCATION_EVIDENCE, false},
    {"compare", LOCATION_COMPARE, true},      {"compareignorecount", LOCATION_COMPARE, false},
    {"suspects", LOCATION_SUSPECTS, false},   {"puzzle", LOCATION_PUZZLE, false},
    {"c11_sheet", LOCATION_C11_SHEET, false}, {"evidence_silhouette", LOCATION_SILHOUETTE, true},
    {"shooting", LOCATION_SHOOTING, false},   {"cutscene", LOCATION_CUTSCENE, false},
};

class CaseScriptReader {
public:
    CaseScriptReader(CaseMap* map, const TVK::String& text, const TVK::String& fileName)
        : m_pMap(map), m_reader(text, fileName, "case script"), m_pStep(nullptr)
    {
    }

    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            if (m_reader.getTokens().size() == 0)
                continue;
            const TVK::String keyword = m_reader.getTokens().at(0).toLower();
            if (keyword == "location")
                readLocation();
            else if (keyword == "begincasestep")
                readStep();
            else if (keyword == "cutscene")
                readCutscene();
            else if (keyword == "enable")
                readEnable();
            else if (keyword == "locationdesc")
                readDescription();
            else if (keyword == "locationlabelpos")
                readLabelPosition();
            else if (keyword == "suspects")
                readSuspects();
            else
                m_reader.failUnknownKeyword();
        }
        // The step machine would find the case solved the moment its map
        // opens.
        if (!m_pStep)
            m_reader.fail("no \"begincasestep\" line: a case needs at least one step");
        checkStepDoesSomething();
    }

private:
    // The place a line names; a place no "location" line above declares
    // would leave the step machine nothing to show or launch.
    Location* place(int32_t i) const
    {
        Location* location = m_pMap->findLocation(m_reader.token(i));
        if (!location)
            m_reader.fail(TVK::String::format("Can't find location %s: no \"location\" line above declares it",
                                              m_reader.token(i).c_str()));
        return location;
    }

    CaseStep* step() const
    {
        if (!m_pStep)
            TVK_THROW(TVK::AssertFailException,
                      m_reader.where() + TVK::String::format("\"%s\" before the first \"begincasestep\" line (pStep)",
                                                             m_reader.token(0).c_str()));
        return m_pStep;
    }

    void readLocation()
    {
        TVK_TRACE();
        m_reader.needTokens(4, "a name and a position");
        // Steps and the profile find places by name.
        if (m_pMap->findLocation(m_reader.token(1)))
            m_reader.fail(TVK::String::format("the place \"%s\" is declared twice", m_reader.token(1).c_str()));
        const int32_t x = m_reader.integerAt(2);
        const int32_t y = m_reader.integerAt(3);
        // A place off the screen can never be clicked.
        const int64_t left = int64_t(x) + CaseMap::MAP_LEFT;
        if (left < 0 || left >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
            m_reader.fail(TVK::String::format("the place \"%s\" at %d,%d is drawn at %lld,%d, outside the %d x %d "
                                              "screen",
                                              m_reader.token(1).c_str(), x, y, static_cast<long long>(left), y,
                                              SCREEN_WIDTH, SCREEN_HEIGHT));
        // The marker's animation is made from its pictures: without them the
        // error would name the animation's template, not this line.
        const TVK::String name = m_reader.token(1);
        GameApp* app = GameApp::getApp();
        if (!app->hasImage(name + "b_01") && !app->hasImage(name + "_map"))
            m_reader.fail(TVK::String::format("the place \"%s\" has no map marker \"%sb_01\" or \"%s_map\"",
                                              name.c_str(), name.c_str(), name.c_str()));
        m_pMap->createLocation(name, x, y);
    }

    // A step with neither a cut-scene nor a place passes at once: a
    // misspelt line under it would go unnoticed.
    void checkStepDoesSomething() const
    {
        if (m_pStep && m_pStep->m_sCutscene.isEmpty() && m_pStep->m_lActivations.isEmpty())
            m_reader.failAt(m_nStepLine, "the step has nothing to do: no \"cutscene\" or \"enable\" line follows "
                                         "its \"begincasestep\"");
    }

    // The movies are files beside the game, opened by path when the step
    // comes; a missing one would show an error in the middle of the case.
    void checkMovie(const TVK::String& name) const
    {
        if (GameApp::getApp()->getResourceFileName(name + ".swf").isEmpty())
            m_reader.fail(TVK::String::format("no movie \"%s.swf\" for the cut-scene \"%s\"", name.c_str(),
                                              name.c_str()));
    }

    void readStep()
    {
        TVK_TRACE();
        checkStepDoesSomething();
        m_nStepLine = m_reader.getTextLine();
        m_lStepPlaces.clear();
        CaseStep* step = new CaseStep();
        if (m_reader.getTokens().size() > 1 && m_reader.token(1).toLower() == "skipmap")
            step->m_bShowMap = false;
        m_pMap->appendStep(step);
        m_pStep = step;
    }

    void readCutscene()
    {
        TVK_TRACE();
        CaseStep* current = step();
        m_reader.needTokens(2, "a movie name");
        checkMovie(m_reader.token(1));
        current->m_sCutscene = m_reader.token(1);
    }

    void readEnable()
    {
        TVK_TRACE();
        CaseStep* current = step();
        m_reader.needTokens(4, "a place, a type and an argument");
        Location* mapPlace = place(1);
        const TVK::String word = m_reader.token(2).toLower();
        const TypeWord* type = nullptr;
        for (const TypeWord& candidate : TYPE_WORDS)
            if (word == candidate.word)
                type = &candidate;
        if (!type)
            m_reader.fail(TVK::String::format("Unknown game type %s", word.c_str()));
        const TVK::String key = mapPlace->m_sName.toLower();
        for (const auto& earlier : m_lStepPlaces)
            if (earlier.first == key)
                m_reader.fail(TVK::String::format("the place \"%s\" is enabled again in the step: line %d enables it "
                                                  "already, and the map keeps one activation per place",
                                                  m_reader.token(1).c_str(), earlier.second));
        m_lStepPlaces.push_back(std::make_pair(key, m_reader.getTextLine()));
        checkTarget(*type, m_reader.token(3));

        Location* activation = new Location();
        activation->m_sName = m_reader.token(1);
        activation->m_sDescription = mapPlace->m_sDescription;
        activation->m_labelPos = mapPlace->m_labelPos;
        activation->m_bEnabled = true;
        activation->m_nGameType = type->type;
        current->m_lActivations.append(activation);
        if (type->counted)
            ++g_nCountedScenes;
        if (type->type == LOCATION_CUTSCENE) {
            activation->m_sCutscene = m_reader.token(3);
            return;
        }
        if (type->type == LOCATION_PUZZLE)
            activation->m_sPuzzle = m_reader.token(3);
        else
            activation->m_sScene = m_reader.token(3);
        activation->m_sDescription = m_reader.getRest(4);
        mapPlace->m_sDescription = activation->m_sDescription;
    }

    void readDescription()
    {
        TVK_TRACE();
        CaseStep* current = step();
        if (current->m_lActivations.isEmpty())
            m_reader.fail("\"locationdesc\" without an \"enable\" line before it in its step");
        current->m_lActivations.last()->m_sDescription = m_reader.textFrom(1);
    }

    void readLabelPosition()
    {
        TVK_TRACE();
        m_reader.needTokens(4, "a place and a position");
        Location* mapPlace = place(1);
        const float x = m_reader.floatAt(2);
        const float y = m_reader.floatAt(3);
        if (!(x >= 0.0f && x < SCREEN_WIDTH && y >= 0.0f && y < SCREEN_HEIGHT))
            m_reader.fail(TVK::String::format("the label of \"%s\" at %s,%s is outside the %d x %d screen",
                                              mapPlace->m_sName.c_str(), m_reader.token(2).c_str(),
                                              m_reader.token(3).c_str(), SCREEN_WIDTH, SCREEN_HEIGHT));
        mapPlace->m_labelPos = Point(x, y);
        mapPlace->m_bLabelPosSet = true;
    }

    void readSuspects()
    {
        TVK_TRACE();
        GameApp* app = GameApp::getApp();
        for (int32_t i = 1; i < m_reader.getTokens().size(); ++i) {
            const TVK::String name = m_reader.token(i);
            // The suspects row draws both in every scene of the case.
            if (!app->hasImage(name + "_sm"))
                m_reader.fail(TVK::String::format("the suspect \"%s\" has no portrait \"%s_sm\"", name.c_str(),
                                                  name.c_str()));
            if (!app->hasImage(name + "_sh") && !app->hasImage(name + "_sh01"))
                m_reader.fail(TVK::String::format("the suspect \"%s\" has no frame \"%s_sh\" or \"%s_sh01\"",
                                                  name.c_str(), name.c_str(), name.c_str()));
            m_pMap->appendSuspect(new Suspect(name));
        }
    }

    // What an "enable" line launches must exist now, not when the step
    // comes: a missing one would end a case half played.
    void checkTarget(const TypeWord& type, const TVK::String& argument) const
    {
        const char* pattern = nullptr;
        switch (type.type) {
        case LOCATION_PUZZLE: {
            const PuzzleLaunch* row = findPuzzleLaunch(argument.toLower().c_str());
            if (!row || !row->make)
                m_reader.fail(TVK::String::format("no puzzle \"%s\" in the launch table", argument.c_str()));
            return;
        }
        case LOCATION_EVIDENCE:
        case LOCATION_SILHOUETTE:
            pattern = "evidence%s.txt";
            break;
        case LOCATION_COMPARE:
            pattern = "compare%s.txt";
            break;
        case LOCATION_SUSPECTS:
            pattern = "suspects%s.txt";
            break;
        case LOCATION_C11_SHEET:
            pattern = "%s.txt";
            break;
        case LOCATION_CUTSCENE:
            checkMovie(argument);
            return;
        default:
            // The shooting scene has its own fixed script.
            return;
        }
        const TVK::String script = TVK::String::format(pattern, argument.c_str());
        if (!GameApp::getApp()->hasResource(script))
            m_reader.fail(TVK::String::format("no scene script \"%s\" for the scene \"%s\"", script.c_str(),
                                              argument.c_str()));
    }

    CaseMap* m_pMap;
    ScriptLineReader m_reader;
    CaseStep* m_pStep;  // the step of the last "begincasestep" line
    int32_t m_nStepLine = 0;
    // The current step's places, lower-cased, with the lines enabling them.
    std::vector<std::pair<TVK::String, int32_t>> m_lStepPlaces;
};

}  // namespace

Location::Location() : m_bEnabled(false), m_nGameType(LOCATION_NONE), m_bLabelPosSet(false)
{
}

CaseStep::CaseStep() : m_bShowMap(true)
{
}

CaseStep::~CaseStep()
{
    m_lActivations.deleteAll();
}

void CaseMap::loadCaseScript(int caseNumber)
{
    TVK_TRACE();
    const TVK::String name = TVK::String::format("case%02d.txt", caseNumber);
    TVK::SmartPtr<TVK::Resource> resource = getApp()->getResource(name);
    readCaseScript(resource->asText(name), name);
}

void CaseMap::readCaseScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    CaseScriptReader(this, text, fileName).read();
}

TVK::String CaseMap::findOpeningCutscene(int caseNumber)
{
    TVK_TRACE();
    TVK::String movie;
    try {
        const TVK::String name = TVK::String::format("case%02d.txt", caseNumber);
        TVK::SmartPtr<TVK::Resource> resource = GameApp::getApp()->getResource(name);
        ScriptLineReader reader(resource->asText(name), name, "case script");
        bool inFirstStep = false;
        while (reader.nextLine()) {
            if (reader.getTokens().size() == 0)
                continue;
            const TVK::String keyword = reader.token(0).toLower();
            if (keyword == "begincasestep") {
                if (inFirstStep)
                    break;
                inFirstStep = true;
            } else if (keyword == "cutscene" && inFirstStep && reader.getTokens().size() > 1) {
                // As the reader, the step's last such line.
                movie = reader.token(1);
            }
        }
    } catch (const TVK::Exception&) {
        return "";
    }
    return movie;
}

Location* CaseMap::findLocation(const TVK::String& name) const
{
    const TVK::String key = name.toLower();
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next)
        if (n->value->m_sName.toLower() == key)
            return n->value;
    return nullptr;
}

void CaseMap::appendStep(CaseStep* step)
{
    m_lSteps.append(step);
}

void CaseMap::appendSuspect(Suspect* suspect)
{
    m_lCaseSuspects.append(suspect);
}
