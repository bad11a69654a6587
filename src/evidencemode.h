#ifndef DRAVONIK_EVIDENCEMODE_H
#define DRAVONIK_EVIDENCEMODE_H

#include "gametypes.h"
#include "playmode.h"
#include "suspendablemode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class CustomButton;
class Label;
class MagnifyingGlass;
class ParticleEmitter;
class Sprite;
struct EvidenceTag;
struct MultiEvidenceSpeech;
struct Suspect;

// One object of a hidden-object scene. Owned by its scene.
struct Evidence {
    Evidence();

    EvidenceTag* pTag;
    // Released once found.
    TVK::SmartPtr<Sprite> pSprite;
    // Only while the object waits for its puzzle.
    TVK::SmartPtr<ParticleEmitter> pGlow;
    bool bFound;
    // The hit rectangle on screen.
    Rect rcArea;
    int32_t nPoints;
    // A sequential object glows once its group becomes active.
    bool bAddGlow;
    // The picture base: image name, "_" and the variant number.
    TVK::String sImage;
    // Text key spoken when found; "" for none.
    TVK::String sSpeech;
    // The speech is spoken only when one map place is left.
    bool bEndMapSpeech;
    // The saved progress names the object by this: its creation number in
    // script order, hats excluded (-1), so that it stays the same whether the
    // hat was placed or not.
    int32_t nId;
    int32_t nKind;
};

// A group of objects: one entry of the list (or one silhouette). Owned by its
// scene.
struct EvidenceTag {
    enum { KIND_NORMAL = 0, KIND_PIPES = 1, KIND_HAT = 2 };

    EvidenceTag(const TVK::String& name, int32_t kind);

    TVK::String sName;
    // "" until set; shown as "<Pl. name>" when the entry needs one.
    TVK::String sPlural;
    // Spoken when the group is complete, with the picture when there is one.
    TVK::String sSpeech;
    TVK::String sImgSpeech;
    TVK::SmartPtr<Sprite> pStrike;
    TVK::SmartPtr<Label> pLabel;
    Point ptLabelPos;
    TVK::SmartPtr<Sprite> pSilhouette;
    TVK::String sSilhouette;
    // Implicated by the group's finds; borrowed from the play mode.
    TVK::List<Suspect*> lSuspects;
    // The puzzle the group's last object opens; "" for none.
    TVK::String sPuzzle;
    TVK::String sPuzzleSpeech;
    TVK::String sPuzzleSprite;
    bool bPuzzleOpened;
    bool bPuzzleDone;
    // The shared speech this group counts toward; null for none.
    MultiEvidenceSpeech* pMultiEvidenceSpeech;
    // The objects not yet found.
    TVK::List<Evidence*> lItems;
    int32_t nKind;
};

// A group that joins the list once the group named sParentName is complete.
struct SequentialEvidenceTag {
    EvidenceTag* tag;
    TVK::String sParentName;
};

// A speech spoken once several groups are complete. Owned by its scene.
struct MultiEvidenceSpeech {
    explicit MultiEvidenceSpeech(const TVK::String& name);

    TVK::String sName;
    TVK::String sSpeech;
    int32_t nEvidenceLeft;
    TVK::String sSprite;
    // Takes over the remaining groups once this one is spoken.
    MultiEvidenceSpeech* pLinked;
    TVK::List<EvidenceTag*> lTags;
};

// The hidden-object scene: a picture of a place, searched with a magnifying
// glass for the objects named in a list on the left (or shown as silhouettes
// in the silhouette variant). What the scene holds comes from its script
// "evidence%s.txt" (loadScene). A find scores, strikes the name off, speaks,
// implicates suspects, gives a hint (the pipes) or the case's hat, and may
// first open a puzzle over the scene, which finds the object when it is
// solved. The scene is a step of the case (made by the city map) or a
// sub-scene that a launcher opens and that may be put aside and resumed.
// Finds are saved in the profile under the step key and replayed without
// points, speeches or sounds when the scene is entered again. Owns its
// objects, groups, shared speeches and lens.
class EvidenceMode : public PlayMode, public SuspendableMode, public IClueUser {
public:
    enum {
        MSG_SOLVE_LATER = 4,
        MSG_END = 1000,
        LEFT_BUTTON = 1,
        RIGHT_BUTTON = 4
    };
    // The scene picture is drawn at half size from here.
    static const int32_t SCENE_X = 187;
    static const int32_t SCENE_Y = 17;
    static const float END_DELAY;

    // sceneName selects "evidence%s.txt"; the title and text go to the
    // summary. A sub-scene is one a launcher opened: it may be put aside,
    // reports to its owner and shows no summary. endOfMapCount: the map
    // places open when the scene was made (0 for a sub-scene).
    EvidenceMode(const char* sceneName, const char* title, const char* text, bool subScene, bool silhouette,
                 int endOfMapCount);
    ~EvidenceMode() override;

    // Builds the screen, reads the script and replays saved finds; a
    // sub-scene made while its owner replays puts itself aside at once.
    void onBeginMode() override;
    // Saves the finds, then the base.
    void onEndMode() override;
    // A sub-scene put aside keeps its finds in the profile too.
    void onSuspendMode() override;
    void onBecomeTop() override;
    // Hides the lens.
    void onLoseTop(GameMode* newTop) override;
    void update(float dt) override;
    // Escape: solve later in a sub-scene that allows it, else the menu.
    bool onKeyUp(int key, int modifiers) override;
    // The lens follows the pointer over the scene picture.
    bool onMouseMove(int x, int y) override;
    // A left click tests the objects under the lens; the right button
    // toggles the lens.
    bool onMouseButtonUp(int button, int x, int y) override;
    // MSG_END ends the scene; a sub-scene also takes MSG_SOLVE_LATER and the
    // quit; the rest is PlayMode's.
    void onCustomMessage(int id) override;
    // NOTIFY_COMPLETED with an object: its puzzle was solved, so it is found.
    void onNotify(int code, intptr_t argument) override;
    void saveState() override;
    // Replays the saved finds with effects skipped. A saved value that names
    // no unfound object of the scene is logged and skipped.
    void restoreState() override;
    // Points the hint effect at a random unfound object; false when none.
    bool showHint() override;
    // "item_explosion.anim" over the sprite.
    void playItemExplosion(const TVK::SmartPtr<Sprite>& item) override;

    // reportStats, then SuspendableMode::complete.
    virtual void completeScene();
    // Reads "evidence%s.txt" of the scene (evidencemode_script.cpp).
    virtual void loadScene(const char* sceneName);
    // One object of the group, with a picture variant drawn from the scene's
    // generator (or the fixed layout's), registered with the lens.
    virtual Evidence* createEvidence(EvidenceTag* tag, int points, const char* image, int kind);
    // Everything a find brings; also replays saved finds and finishes an
    // object whose puzzle was solved (evidencemode_find.cpp).
    virtual void onEvidenceFound(Evidence* pEv);

    // SuspendableMode: the bonus points and hints go to the owner, once.
    void reportStats() override;
    // Only for a sub-scene: shows and enables its solve-later button.
    void setSolveLaterEnabled(bool enabled) override;

    // The script's text; fileName names it in errors, which say which line
    // holds what problem (FatalErrorException).
    void readScript(const TVK::String& text, const TVK::String& fileName);
    // The object the click at (x, y) finds, or null.
    Evidence* evidenceAt(int x, int y);
    // Of the unfound objects overlapping the area, the one whose overlap is
    // centred nearest the area's centre; the earlier on a tie.
    static Evidence* pickNearest(const TVK::List<Evidence*>& items, const Rect& area);
    // A sub-scene's sting on its last object.
    void playSolvedSting();
    void playSceneAnimation(const char* name);
    void addGlow(Evidence* pEv);
    // Rebuilds every entry of the list.
    void refreshEvidenceList();
    // "%d <plural>" while two or more are left, else the name.
    TVK::String makeEvidenceLabel(EvidenceTag* tag);
    void buildSilhouettes();
    // Brings in the last group waiting for the parent of that name.
    void activateSequentialTag(const TVK::String& parentName);

    const TVK::List<Evidence*>& getItems() const { return m_lItems; }
    // Every object made, in creation order.
    const TVK::List<Evidence*>& getAllEvidence() const { return m_lAllEvidence; }
    // The object of that saved id, or null.
    Evidence* findEvidenceById(int32_t id) const;
    const TVK::List<EvidenceTag*>& getTags() const { return m_lTags; }
    const TVK::List<SequentialEvidenceTag*>& getSequentialTags() const { return m_lSequentialTags; }
    const TVK::List<MultiEvidenceSpeech*>& getSpeeches() const { return m_lSpeeches; }
    const TVK::List<Evidence*>& getClicked() const { return m_lClicked; }
    // The group of that name (compared lower-cased) among the list's, or null.
    EvidenceTag* findTag(const TVK::String& name) const;
    MagnifyingGlass* getLens() const { return m_pLens; }
    TVK::SmartPtr<Sprite> getBackground() const { return m_pBackground; }
    int32_t getNormalLeft() const { return m_nNormalLeft; }
    int32_t getFixedLayout() const { return m_nScriptValue; }
    bool isSilhouetteMode() const { return m_bSilhouetteMode; }
    int32_t getEndOfMapCount() const { return m_nEndOfMapCount; }
    bool showsSummary() const { return m_bShowSummary; }
    bool showsLabels() const { return m_bShowLabels; }
    bool spawnsScore() const { return m_bSpawnScore; }
    bool fliesItems() const { return m_bFlyItems; }
    bool endsFast() const { return m_bFastEnding; }
    bool showsSuspects() const { return m_bShowSuspects; }
    bool isHatFound() const { return m_bHatFound; }

protected:
    // The end of a scene that is a step of the case: its summary, or at once
    // without one.
    void finishTopLevel();
    // A sprite the lens shows until it leaves the scene.
    void addLensSprite(const TVK::SmartPtr<Sprite>& sprite, int value);
    // Drops the glow, its particles fading out as free particles.
    void dropGlow(Evidence* pEv);
    // The group's puzzle is solved: marked done and its reference gone.
    void markPuzzleDone(EvidenceTag* tag);
    // The per-frame end delay and the final puzzles; true when the scene
    // ended.
    bool updateEnding(float dt);
    void launchFinalPuzzle();
    // The list entry and strike line of a group, as entry index.
    void addEntry(EvidenceTag* tag, int32_t index);
    // The first-time tips the scene shows while it is played.
    void updateTips();
    // The found-object consequences by kind (evidencemode_find.cpp).
    void finishNormalFind(Evidence* pEv, const TVK::SmartPtr<Image>& foundPicture, TVK::List<Point>& targets);
    void strikeEntry(EvidenceTag* tag);
    void pulseEntry(EvidenceTag* tag);
    void revealSilhouette(EvidenceTag* tag, const TVK::SmartPtr<Image>& foundPicture);
    void countSharedSpeech(EvidenceTag* tag);

    TVK::SmartPtr<Sprite> m_pBackground;
    MagnifyingGlass* m_pLens;  // owned
    // Hit-test order: the script's objects in reverse, the hat last, objects
    // of sequential groups appended as their group becomes active.
    TVK::List<Evidence*> m_lItems;
    int32_t m_nNormalLeft;
    bool m_bSilhouetteMode;
    int32_t m_nEndOfMapCount;
    TVK::List<EvidenceTag*> m_lTags;
    TVK::List<SequentialEvidenceTag*> m_lSequentialTags;  // owned
    TVK::List<TVK::SmartPtr<Label>> m_lLabels;
    TVK::List<MultiEvidenceSpeech*> m_lSpeeches;  // owned
    // Found or sent to their puzzle, in order: the saved progress.
    TVK::List<Evidence*> m_lClicked;
    int32_t m_nNormalFound;
    int32_t m_nNextId;
    TVK::List<Evidence*> m_lAllEvidence;  // owned
    TVK::List<EvidenceTag*> m_lAllTags;   // owned
    TVK::List<TVK::SmartPtr<Sprite>> m_lLensTransients;

private:
    friend class EvidenceScriptReader;

    EvidenceMode(const EvidenceMode&) = delete;
    EvidenceMode& operator=(const EvidenceMode&) = delete;
};

#endif
