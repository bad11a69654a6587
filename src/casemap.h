#ifndef DRAVONIK_CASEMAP_H
#define DRAVONIK_CASEMAP_H

#include "clockmanager.h"
#include "playmode.h"
#include "uimanager.h"

#include "animsprite.h"
#include "point.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class CaseBook;
class Label;

// One suspect of the case. The city map owns the records for as long as the
// case runs and shares them by plain pointer with every play screen and the
// summary screen. The scenes fill the speech, the caption and the clue
// counters; the play screen's suspects row draws the portrait and frames;
// only the summary screen writes the culprit flag and the display name, from
// the case's suspects file.
struct Suspect {
    explicit Suspect(const TVK::String& name)
        : sName(name), nCluesLeft(0), nCluesTotal(0), bImplicated(false), bCulprit(false)
    {
    }

    // As given on the case script's "suspects" line.
    TVK::String sName;
    // Shown when the player clicks the implicated suspect's portrait; also
    // the caption kept for the suspect while sCaption is empty.
    TVK::String sSpeech;
    int32_t nCluesLeft;
    int32_t nCluesTotal;
    TVK::SmartPtr<Sprite> pPortrait;
    TVK::List<TVK::SmartPtr<Sprite>> lFrames;
    bool bImplicated;
    bool bCulprit;
    TVK::String sDisplayName;
    // The caption the profile keeps for an implicated suspect.
    TVK::String sCaption;
};

// The game types of a place, as the case script's "enable" words give them.
enum LocationType {
    LOCATION_NONE = -1,  // a map place no step has activated yet
    LOCATION_EVIDENCE = 0,
    LOCATION_COMPARE = 1,
    LOCATION_SUSPECTS = 2,
    LOCATION_PUZZLE = 3,
    LOCATION_C11_SHEET = 4,
    LOCATION_SILHOUETTE = 5,
    LOCATION_SHOOTING = 6,
    LOCATION_CUTSCENE = 8
};

// One place of the city map, or one activation of a place inside a step (an
// "enable" line): the same record serves both. A map place owns its sprite;
// an activation has none and names its place by m_sName. A step copies an
// activation's type, scene, puzzle, description and cut-scene into the place
// when it offers or launches it.
struct Location {
    Location();

    TVK::String m_sName;
    bool m_bEnabled;
    TVK::String m_sDescription;
    int32_t m_nGameType;
    TVK::String m_sScene;
    TVK::String m_sPuzzle;
    TVK::SmartPtr<AnimSprite> m_pSprite;
    // The top centre of the place's label.
    Point m_labelPos;
    // The script placed the label: it is not centred on the anchor.
    bool m_bLabelPosSet;
    TVK::String m_sCutscene;
};

// One step of a case script. It owns its activations.
struct CaseStep {
    CaseStep();
    ~CaseStep();

    // False ("skipmap"): the activations are launched one per turn without
    // the map.
    bool m_bShowMap;
    // Played first; "" for none.
    TVK::String m_sCutscene;
    TVK::List<Location*> m_lActivations;

private:
    CaseStep(const CaseStep&) = delete;
    CaseStep& operator=(const CaseStep&) = delete;
};

// The city map: the play mode of one case, pushed by the case book page and
// kept under every scene, puzzle and cut-scene of the case until the case is
// solved, lost on time or left. Each time it is top again it runs the case
// script's step machine: it resumes the place being played, ends the case,
// or takes the next step and offers its places on the map or launches them.
// The case's position lives in the current profile, so that a case can be
// left and continued. It owns the places, the steps not yet taken and the
// case's suspects, which the scenes borrow; the case record is the shelf's.
class CaseMap : public PlayMode {
public:
    // Screen layout: the map lies right of MAP_LEFT; labels stay between
    // LABEL_LEFT and LABEL_RIGHT.
    enum {
        MAP_LEFT = 175,
        LABEL_LEFT = 180,
        LABEL_RIGHT = 795,
        OVERLAY_COUNT = 22,
        TIP_MAP = 1,
        TIP_HAT = 7
    };
    static const float SKY_SPEED;  // pixels per second, leftward

    // record: borrowed, must outlive the map. Sets the current case number.
    explicit CaseMap(CaseBook* record);
    ~CaseMap() override;

    // Starts or continues the case and builds the map.
    void onBeginMode() override;
    // The step machine.
    void onBecomeTop() override;
    // Places and sky only: the clock stands still on the map.
    void update(float dt) override;
    bool onMouseMove(int x, int y) override;
    // A click on an offered place launches it behind a fade.
    bool onMouseButtonUp(int button, int x, int y) override;
    // Closing the window during a case keeps it as leaving it would: every
    // play mode above saves its step, the map its position, and the
    // profiles go into the settings written next.
    void onSaveSettings() override;
    // The case's position into the current profile: clock, hat flags, steps
    // left, implicated suspects, offered places, score and hints.
    void saveState() override;
    // The reverse, after the script was read.
    void restoreState() override;

    // ---- The case script (casemap_script.cpp)
    // Reads "case%02d.txt" of the case number into the places, steps and
    // suspects. A damaged line throws an exception naming the file, the line
    // and the problem; the lists keep what was read before it.
    void loadCaseScript(int caseNumber);
    // The same from a text; fileName only names it in errors.
    void readCaseScript(const TVK::String& text, const TVK::String& fileName);
    // The cut-scene of the script's first step, which a fresh start of the
    // case plays at once; "" when it has none or the script cannot be read
    // (the map reports that when it reads the script).
    static TVK::String findOpeningCutscene(int caseNumber);
    // The first place of that name, compared lower-cased; null when none.
    Location* findLocation(const TVK::String& name) const;
    // Both take ownership.
    void appendStep(CaseStep* step);
    void appendSuspect(Suspect* suspect);

    // ---- The map screen (casemap_screen.cpp)
    // The fixed pictures of the map (background, frame, sky, river and the
    // place overlays), before the script adds its places.
    void buildMapScreen();
    // The names of the images and animations the map screen loads as it
    // begins, its play screen's and buildMapScreen's, appended (for loading
    // them ahead).
    static void listScreenResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations);
    // A new place, hidden, with its animated sprite at (x + MAP_LEFT, y).
    Location* createLocation(const TVK::String& name, int x, int y);
    // Shows or hides the place and rebuilds every label.
    void setLocationEnabled(Location* location, bool enabled);
    void refreshLocationLabels();
    TVK::SmartPtr<Label> createLocationLabel(const TVK::String& text);
    // Centred on x when asked; kept between LABEL_LEFT and LABEL_RIGHT, the
    // left edge winning.
    void placeLocationLabel(const TVK::SmartPtr<Label>& label, int x, int y, bool centred);
    // When the label under its place leaves the map, covers an earlier
    // label or an offered place, or hides a place's picture on the map: the
    // nearest spot around the place (under, over, beside, then rows further
    // out) that keeps on the map and clear of labels and places, one that
    // spares the pictures winning among equally near spots; else where it
    // was.
    void moveLabelClear(const TVK::SmartPtr<Label>& label, const Location* location);
    // The first offered place whose sprite holds the point.
    Location* locationAt(int x, int y) const;
    int countEnabledLocations() const;

    // ---- Steps and launches
    // Remembers the place in the profile and brings in the mode of its game
    // type, behind a fade-to-black when asked. A type without a mode class
    // throws FatalErrorException "Unknown game type %d\n".
    void launchLocation(Location* location, bool fade);
    // The movie name + ".swf", or a message that it is missing.
    void playCutscene(const TVK::String& name);
    void rebuildImplicatedList();

    CaseBook* getCaseBook() const { return m_pCaseBook; }
    const TVK::List<Location*>& getLocations() const { return m_lLocations; }
    const TVK::List<CaseStep*>& getSteps() const { return m_lSteps; }
    const TVK::List<Suspect*>& getCaseSuspects() const { return m_lCaseSuspects; }
    const TVK::List<int32_t>& getImplicated() const { return m_lImplicated; }
    const TVK::List<TVK::SmartPtr<Label>>& getLabels() const { return m_lLabels; }
    bool isAwaitingLocations() const { return m_bAwaitingLocations; }
    float getSkyX() const { return m_fSkyX; }
    TVK::SmartPtr<Sprite> getSky(int index) const { return m_pSky[index]; }

private:
    CaseMap(const CaseMap&) = delete;
    CaseMap& operator=(const CaseMap&) = delete;

    // One pass of the machine after the resume checks: case end or the next
    // step. Answers true when the next step should be taken at once.
    bool takeNextStep();
    void solveCase();
    void loseCase();
    // Ends the map now when it is top, else as soon as it is top again.
    void finishCase();
    // Checks the profile's place against the activations of the step it was
    // launched from (firstLeft - 1 or firstLeft, in the script as read) and
    // takes its scene and puzzle from the script. False, logged: forget it.
    bool restoreSavedPlace(bool positionKnown, int32_t firstLeft);
    // Copies what an activation brings into its map place.
    Location* applyActivation(const Location* activation);

    CaseBook* m_pCaseBook;
    TVK::List<Location*> m_lLocations;
    TVK::List<CaseStep*> m_lSteps;
    // Not m_lSuspects: the play mode's borrowed row of the same records.
    TVK::List<Suspect*> m_lCaseSuspects;
    TVK::List<int32_t> m_lImplicated;
    bool m_bAwaitingLocations;
    bool m_bRestored;
    bool m_bEndWhenTop;
    TVK::List<TVK::SmartPtr<Label>> m_lLabels;
    TVK::SmartPtr<Sprite> m_pSky[2];
    TVK::List<TVK::SmartPtr<Sprite>> m_lOverlays;  // the places' pictures on the map
    float m_fSkyX;
};

#endif
