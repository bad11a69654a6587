#ifndef DRAVONIK_COMPAREMODE_H
#define DRAVONIK_COMPAREMODE_H

#include "clockmanager.h"
#include "gametypes.h"
#include "playmode.h"
#include "suspendablemode.h"
#include "uimanager.h"

#include "custombutton.h"
#include "label.h"
#include "point.h"
#include "rect.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class MagnifyingGlass;
class ParticleEmitter;
class ScriptLineReader;
struct Suspect;

// One difference of a differences scene: a patch drawn over one of the two
// pictures, with the further patches found together with it. Owned by its
// scene (a linked patch by the difference it belongs to).
struct Clue {
    enum { KIND_NORMAL = 0, KIND_PIPES = 1, KIND_HAT = 2 };
    enum { VANISH_FLY = 0, VANISH_FADE = 1, VANISH_COUNT = 2 };

    Clue();
    ~Clue();

    int32_t nPoints;
    // Released once the patch flew off.
    TVK::SmartPtr<Sprite> pSprite;
    // The picture base: the pattern with its letter, "_" and the variant.
    TVK::String sImage;
    // Also the text of its list line while the name occurs once.
    TVK::String sName;
    // The hit rectangle on screen.
    Rect rcArea;
    // Spoken when found, with the picture when there is one; "" for none.
    TVK::String sSpeech;
    TVK::String sImgSpeech;
    // The speech waits for the last difference of the name.
    bool bSpeechLastClue;
    // Solved before the difference counts; borrowed from the scene.
    PuzzleReference* pPuzzle;
    // Implicated by the find; borrowed from the play mode.
    Suspect* pSuspect;
    int32_t nKind;
    bool bFound;
    // Only while the difference waits for its puzzle.
    TVK::SmartPtr<ParticleEmitter> pGlow;
    TVK::List<Clue*> lLinked;  // owned
    int32_t nVanishType;
    // The saved progress names the difference by this: its creation number
    // among the "object" and "pipes" lines in script order, so that lines
    // added at the end of a script leave saved finds as they were. -1 for
    // the hat and linked patches, which are not saved.
    int32_t nId;

private:
    Clue(const Clue&) = delete;
    Clue& operator=(const Clue&) = delete;
};

// One line of the list: the differences of one name. Owned by its scene.
struct ClueIndex {
    ClueIndex(const TVK::String& name, const TVK::String& plural);

    TVK::String sName;
    TVK::String sPlural;
    // Null until the first difference of the name is found.
    TVK::SmartPtr<Label> pLabel;
    Point ptLabelPos;
    int32_t nFound;
    // Differences of the name, kind 0 only.
    int32_t nTotal;
};

// The spot-the-differences scene: two versions of one picture, one above the
// other, searched with a lens over each for the places where they differ; a
// click on either picture finds a difference in both. Found names fill a list
// on the left and a label counts what is left. A find scores, may first open
// a puzzle, implicates suspects, gives a hint (the pipes) or the case's hat.
// What the scene holds comes from "compare%s.txt" (comparemode_script.cpp).
// A step of the case made by the city map, or (through ComparePicture) a
// sub-scene that a launcher opens, which may be put aside and resumed. Finds
// are kept in the profile under the step key and replayed without points,
// speeches or sounds when the scene is entered again. Owns its differences,
// list lines, lenses and the puzzle references it retired.
class CompareMode : public PlayMode, public IClueUser, public SuspendableMode {
public:
    enum {
        MSG_END = 1000,
        MSG_SOLVE_LATER = 1003,
        MSG_COMPLETE = 1004,
        LEFT_BUTTON = 1,
        RIGHT_BUTTON = 4,
        WHEEL_BUTTONS = 8 | 16,
        MOST_CLUES = 0x100
    };
    // The two pictures are drawn at half size from these corners; a point of
    // one lies PICTURE_OFFSET pixels below or above its twin in the other.
    static const int32_t PICTURE_X = 181;
    static const int32_t PICTURE_A_Y = 6;
    static const int32_t PICTURE_B_Y = 269;
    static const int32_t PICTURE_OFFSET = 263;
    static const float END_DELAY;

    // sceneName selects "compare%s.txt"; the title and text go to the
    // summary. A sub-scene is one a launcher opened: it may be put aside,
    // reports to its owner and shows no summary.
    CompareMode(const char* sceneName, const char* title, const char* text, bool subScene);
    ~CompareMode() override;

    // Builds the screen, reads the script and replays saved finds; a
    // sub-scene made while its owner replays puts itself aside at once.
    void onBeginMode() override;
    // Saves the finds, shows the cursor, then the base.
    void onEndMode() override;
    void onBecomeTop() override;
    // Hides both lenses.
    void onLoseTop(GameMode* newTop) override;
    void update(float dt) override;
    // Escape: solve later in a sub-scene that allows it, else the menu.
    bool onKeyUp(int key, int modifiers) override;
    // Over a picture the lenses (lens option on) or the mirror cursor (off)
    // follow the pointer in both pictures.
    bool onMouseMove(int x, int y) override;
    // A left click finds the difference under it in either picture; the
    // right button toggles the lens.
    bool onMouseButtonUp(int button, int x, int y) override;
    // MSG_END ends the scene (a top-level one with its summary), MSG_COMPLETE
    // completes it; a sub-scene also takes MSG_SOLVE_LATER and the quit; the
    // rest is PlayMode's.
    void onCustomMessage(int id) override;
    // NOTIFY_COMPLETED with a difference: its puzzle was solved, so it is
    // found. The music starts again when a sub-mode left it silent.
    void onNotify(int code, intptr_t argument) override;
    void saveState() override;
    // Replays the saved finds with effects skipped. A saved value that names
    // no unfound difference of the scene is logged and skipped.
    void restoreState() override;
    // Points the hint effect at a random unfound difference; false when none.
    bool showHint() override;
    // "item_explosion.anim" over the sprite, shown in the lens of its
    // picture.
    void playItemExplosion(const TVK::SmartPtr<Sprite>& item) override;

    // reportStats, then SuspendableMode::complete.
    virtual void completeScene();
    // Reads "compare%s.txt" of the scene (comparemode_script.cpp).
    virtual void loadScene(const char* sceneName);

    // SuspendableMode: the bonus points and hints go to the owner, once.
    void reportStats() override;
    // Only for a sub-scene: shows and enables its solve-later button.
    void setSolveLaterEnabled(bool enabled) override;

    // The script's text; fileName names it in errors, which say which line
    // holds what problem (FatalErrorException).
    virtual void readScript(const TVK::String& text, const TVK::String& fileName);
    // Everything a find brings; also replays saved finds and finishes a
    // difference whose puzzle was solved (comparemode_find.cpp).
    void onClueFound(Clue* pClue);
    // The unfound difference the search at (x, y) finds, or null: the area
    // under the lens of the picture y lies in, or with the lens off the 8 x 8
    // square at its centre.
    Clue* clueAt(int x, int y);
    // Of the unfound differences whose patch or a linked patch overlaps the
    // area, the one whose own overlap is centred nearest the area's centre;
    // the earlier on a tie.
    static Clue* pickNearest(const TVK::List<Clue*>& clues, const Rect& area);
    // Replaces the picture pair; (x, y) is picture A's hot spot in picture
    // pixels (drawn at half size).
    void setPictures(const TVK::String& imageA, const TVK::String& imageB, int x, int y);
    // An animation played over both pictures.
    void addPictureAnimation(const TVK::String& name);
    // One difference with its picture variant drawn from the scene's
    // generator (or the fixed layout's); pattern holds one "%c" for the
    // picture letter. The caller checks the pattern and that a variant
    // exists.
    Clue* createClue(int points, const TVK::String& pattern, const TVK::String& name, int kind);
    // Variants 1, 2, ... of the pattern while either letter has a "_p" or
    // "_f" picture of it.
    int countPictureVariants(const TVK::String& pattern);
    // 'a' when the variant exists with the letter a, else 'b'.
    char pickPictureSide(const TVK::String& pattern, int variant);
    // A sub-scene's sting on its last difference.
    void playSolvedSting();
    // The "%d differences left" text of the string table for n.
    TVK::String leftText(int n);

    const TVK::List<Clue*>& getClues() const { return m_lClues; }
    const TVK::List<ClueIndex*>& getLines() const { return m_lLines; }
    const TVK::List<Clue*>& getFound() const { return m_lFound; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getFreeMarkers() const { return m_lFreeMarkers; }
    // The difference of that saved id, or null.
    Clue* findClueById(int32_t id) const;
    // The line of that name (compared as written), or null.
    ClueIndex* findLine(const TVK::String& name) const;
    int32_t getTotal() const { return m_nTotal; }
    int32_t getNormalFound() const;
    TVK::SmartPtr<Label> getLeftLabel() const { return m_pLeftLabel; }
    TVK::SmartPtr<Sprite> getPictureA() const { return m_pPictureA; }
    TVK::SmartPtr<Sprite> getPictureB() const { return m_pPictureB; }
    MagnifyingGlass* getLensA() const { return m_pLensA; }
    MagnifyingGlass* getLensB() const { return m_pLensB; }
    TVK::SmartPtr<Sprite> getMirrorCursor() const { return m_pMirrorCursor; }
    int32_t getFixedLayout() const { return m_nScriptValue; }
    bool showsSuspects() const { return m_bShowSuspects; }
    bool isHatFound() const { return m_bHatFound; }

protected:
    // ---- The screen, shared with ComparePicture
    // Depth offsets of what the lenses show.
    enum { LENS_PICTURE = 0, LENS_ANIMATION = 1, LENS_FOUND = 2, LENS_FRAME = 3 };
    // The list on the left: its lines and the label that counts what is
    // left, fitted to these widths at most these font sizes.
    static constexpr const char* LIST_FONT = "myriad.ttf";
    static constexpr int LINE_WIDTH = 110;
    static constexpr int LINE_FONT_SIZE = 15;
    static constexpr int32_t LINE_TEXT_GAP = 28;
    static constexpr int32_t LINE_TEXT_RISE = 4;
    static constexpr float LINE_FADE_DELAY = 0.1f;
    static constexpr float LINE_EFFECT_TIME = 1.0f;
    static constexpr float LINE_PULSE_PEAK = 1.15f;
    static constexpr int LEFT_LABEL_WIDTH = 145;
    static constexpr int LEFT_LABEL_FONT_SIZE = 18;

    // The text in the list font, centred, its size fitted to width.
    static void setFittedText(Label* label, const TVK::String& text, int width, int fontSize);
    // A new list line flashes yellow and grows about its middle.
    static void pulseListLine(Label* label);
    void createMirrorCursor();
    // Both lenses, hidden until the pointer is over a picture.
    void createLenses();
    // For a sub-scene that may be put aside.
    void addSolveLaterButton();
    // The scene's script read, the suspects row, the pointer hidden and the
    // solve-later button: the part of onBeginMode after the lenses.
    void setUpScene();
    // The label that counts the differences left, for count of them.
    void makeLeftLabel(int count, int width, int fontSize);
    void setLeftCount(int count);
    // The scene stops at the end of onBeginMode: a sub-scene remade while
    // its owner replays puts itself aside. True when it did.
    bool parkIfReplayed();
    bool isOverPictures(int x, int y) const;
    // The lens whose picture holds y, by the last line of picture A.
    MagnifyingGlass* lensFor(int y, int lastLineOfA) const;
    // Lens A over picture A and lens B over picture B, where the pointer at
    // (x, y) and its twin are.
    void placeLenses(int x, int y);
    // y moved into the other picture, by the last line of picture A.
    static int otherY(int y, int lastLineOfA);
    // A sprite shown in a lens; a transient one leaves the lens once it
    // leaves the scene.
    void addLensSprite(MagnifyingGlass* lens, const TVK::SmartPtr<Sprite>& sprite, int value, bool transient);
    // The per-frame end delay and the final puzzles; true when the scene
    // ended (comparemode_end.cpp).
    bool updateEnding(float dt);
    void launchFinalPuzzle();
    // The end of a scene that is a step of the case: its summary.
    void finishTopLevel();
    // The ending of the top-level scene or the sub-scene once everything is
    // found and played; true when the scene ended.
    bool endScene();
    // The keys both script kinds share: "pictures", "music", "finalpuzzle",
    // "puzzlespeech", "endspeech". False for any other key.
    bool readSharedKey(const ScriptLineReader& reader, const TVK::String& key);
    // The list markers, one per line, down the left (free until a line
    // takes one).
    void createListMarkers(int count, int depth);
    // The puzzle reference leaves the pending list; the scene keeps it, as
    // its differences still point at it.
    void retirePuzzle(PuzzleReference* reference);

    // ---- Find details (comparemode_find.cpp)
    void addGlow(Clue* pClue);
    // Drops the glow, its particles fading out as free particles.
    void dropGlow(Clue* pClue);
    // Writes or updates the list line of the difference's name.
    void writeLine(ClueIndex* line, const TVK::String& name);
    // The patch leaves: flies to target or fades in place.
    void vanishPatch(Clue* patch, const Point& target, bool smoke);
    Point flightTarget(Clue* pClue, ClueIndex* line, bool* smoke);
    void implicateByFind(Clue* pClue);
    void finishGroup(Clue* pClue);
    // The first-time tips the scene shows while it is played.
    void updateTips();
    void renderLenses();

    TVK::List<Clue*> m_lClues;  // owned
    TVK::List<TVK::SmartPtr<Sprite>> m_lFreeMarkers;
    TVK::List<ClueIndex*> m_lLines;  // owned
    int32_t m_nTotal;
    TVK::SmartPtr<Label> m_pLeftLabel;
    TVK::SmartPtr<Sprite> m_pPictureA;
    TVK::SmartPtr<Sprite> m_pPictureB;
    MagnifyingGlass* m_pLensA;  // owned
    MagnifyingGlass* m_pLensB;  // owned
    int32_t m_nPictureOffset;
    TVK::SmartPtr<Sprite> m_pMirrorCursor;
    // Found or sent to their puzzle, in order: the saved progress.
    TVK::List<Clue*> m_lFound;
    // Set by ComparePicture while one of its circles plays.
    bool m_bStrokesPlaying;
    int32_t m_nNextId;
    // Taken out of the pending list once solved or launched; owned.
    TVK::List<PuzzleReference*> m_lRetiredPuzzles;
    // Sprites that leave the scene by themselves, with their lens.
    TVK::List<TVK::SmartPtr<Sprite>> m_lLensTransients;
    TVK::List<MagnifyingGlass*> m_lTransientLenses;

private:
    friend class CompareScriptReader;

    CompareMode(const CompareMode&) = delete;
    CompareMode& operator=(const CompareMode&) = delete;
};

#endif
