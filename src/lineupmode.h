#ifndef DRAVONIK_LINEUPMODE_H
#define DRAVONIK_LINEUPMODE_H

#include "clockmanager.h"
#include "gametypes.h"
#include "playmode.h"
#include "uimanager.h"

#include "custombutton.h"
#include "image.h"
#include "label.h"
#include "point.h"
#include "sprite.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class ScriptLineReader;

// One suspect of the suspects scene, as its script describes it, with the
// sprites the scene made for it. Owned by its scene; removing the sprites
// from the scene is the scene's business.
struct SMSuspect {
    SMSuspect();

    enum { ITEM_BASE = 0, ITEM_VERY_DIFFERENT = 1, ITEM_DIFFERENT = 2, ITEM_SIMILAR = 3, ITEM_PICTURES = 4 };

    // Also the name of its portrait image.
    TVK::String id;
    TVK::SmartPtr<Sprite> pPortrait;
    TVK::SmartPtr<Sprite> pNamePlate;
    TVK::SmartPtr<Label> pNameLabel;
    TVK::String sClue;
    TVK::String sText;
    TVK::String sDescription;
    TVK::String sDisplayName;
    // The dossier card, 135 x 242.
    TVK::SmartPtr<Image> pCard;
    // Grid column and row.
    int32_t nPos[2];
    // The grid cell it stands on.
    int32_t nScreenX;
    int32_t nScreenY;
    bool bCulprit;
    bool bRuledOut;
    TVK::List<TVK::String> lAttributes;
    TVK::String sItemPictures[ITEM_PICTURES];
    // Both null until the ruling-out phase.
    TVK::SmartPtr<Sprite> pItem;
    TVK::SmartPtr<Sprite> pMagnifier;
    TVK::List<TVK::String> lFields;
    // -1: fitted to the card.
    int32_t nFieldsFontSize;
    int32_t nTextFontSize;

    bool hasAttribute(const TVK::String& word) const;
};

// The deduction scene of a case: suspects stand as portraits in a grid of 3
// or 4 columns and 2 to 4 rows whose headers name categories; the player
// swaps suspects until each stands under a column and a row it belongs to,
// then in the ruling-out phase spots, turn by turn, the innocent whose item
// changed, until only the culprit is left. Read from "suspects%s.txt" and
// "evidence-items.txt"; the arrangement and the swap count are kept in the
// profile under the step key and restored on the next visit. Owns its
// suspects.
class SuspectsMode : public PlayMode, public IClueUser {
public:
    enum {
        MSG_COMPLETE = 1000,
        MSG_CONTINUE = 1234,
        RIGHT_BUTTON = 4,
        // A pick after a hint earns no bonus.
        HINT_WRONG_PICKS = 1000
    };
    // The states of the scene.
    enum {
        STATE_HEADERS = 0,
        STATE_ARRANGING = 1,
        STATE_CLUE_POINTS = 2,
        STATE_PAUSE = 3,
        STATE_MEMORISE = 4,
        STATE_CHANGE = 5,
        STATE_PICK = 6,
        STATE_END = 7
    };
    enum { AXIS_COLUMNS = 0, AXIS_ROWS = 1 };
    // Rounds of the start shuffle before the one with fewest placed
    // suspects is kept.
    enum { SHUFFLE_ROUNDS = 1000 };
    static const SpeedRow SPEED_TABLE[SPEED_ROWS];

    // sceneName selects "suspects%s.txt"; the two texts go to the summary.
    SuspectsMode(const char* sceneName, const char* title, const char* text);
    ~SuspectsMode() override;

    void onBeginMode() override;
    // Saves the arrangement, then stops the music.
    void onEndMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Escape opens the in-game menu.
    bool onKeyUp(int key, int modifiers) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    // MSG_COMPLETE and MSG_CONTINUE; the rest is PlayMode's.
    void onCustomMessage(int id) override;
    void saveState() override;
    // The saved arrangement, when it names exactly the script's suspects on
    // distinct cells of the grid; otherwise it is ignored (logged) and the
    // scene starts shuffled.
    void restoreState() override;
    // State 1: selects a misplaced suspect and marks its cell; state 6:
    // marks the changed suspect. False (nothing spent) otherwise.
    bool showHint() override;
    void showInstructionImage(const TVK::SmartPtr<Image>& image) override;

    // The summary: statistics [swaps, hints used].
    virtual void completeScene();
    // Reads "evidence-items.txt" into the item texts.
    virtual void loadEvidenceItems();

    // ---- Script (lineupmode_script.cpp)
    // Reads "suspects%s.txt" of the scene.
    void loadScene(const char* sceneName);
    // The script's text; errors (FatalErrorException) name fileName and
    // the line. Checks the whole script at its end: counts, grid size, a
    // culprit.
    void readScript(const TVK::String& text, const TVK::String& fileName);
    // The item texts' format, one "name text ..." per line.
    void readEvidenceItems(const TVK::String& text);
    void buildSuspectCards();

    // ---- Grid
    // Screen position of a grid cell.
    Point gridPosition(int column, int row) const;
    static Point gridPosition(int columns, int rows, int column, int row);
    // Both categories of its cell are among its attributes.
    bool isPlaced(const SMSuspect* suspect) const;
    int countPlacedSuspects() const;
    bool isGridSolved() const;
    SMSuspect* suspectAt(int x, int y) const;
    SMSuspect* findSuspect(const char* id) const;
    SMSuspect* findCulprit() const;
    TVK::List<SMSuspect*> remainingInnocents() const;
    // A factor of base by how many swaps above the least the player made.
    static int moveBonus(int base, int suspects, int swaps);
    // 1, 2 or 3: how alike the changed item is, by innocents remaining.
    static int difficulty(int remaining, int suspects);
    // 100 plus 50 for each innocent left after the pick and one more, less
    // the wrong picks.
    static int pickPoints(int remainingAfter, int wrongPicks);

    // ---- Read-only view for the automatic player and the tests
    int getState() const { return m_nState; }
    const TVK::List<SMSuspect*>& getGridSuspects() const { return m_lSuspects; }
    int getColumnCount() const { return m_nColumns; }
    int getRowCount() const { return m_nRows; }
    // Category words by axis, in the (shuffled) header order.
    const TVK::List<TVK::String>& getCategories(int axis) const { return m_lCategories[axis]; }
    const TVK::List<TVK::String>& getCategoryNames(int axis) const { return m_lNames[axis]; }
    const TVK::List<bool>& getRevealed(int axis) const { return m_lRevealed[axis]; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getHeaderPlates(int axis) const { return m_lPlates[axis]; }
    const TVK::List<TVK::SmartPtr<Label>>& getHeaderLabels(int axis) const { return m_lHeaderLabels[axis]; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getWrongMarkers(int axis) const { return m_lWrongMarkers[axis]; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getHintMarkers(int axis) const { return m_lHintMarkers[axis]; }
    SMSuspect* getSelected() const { return m_pSelected; }
    // While a swap plays; in the ruling-out phase the changed suspect.
    SMSuspect* getPartner() const { return m_pPartner; }
    int getSwapCount() const { return m_nSwaps; }
    int getWrongPicks() const { return m_nWrongPicks; }
    float getTimer() const { return m_fTimer; }
    // Null outside state 4.
    TVK::SmartPtr<CustomButton> getContinueButton() const { return m_pContinueButton; }
    TVK::SmartPtr<Label> getClueLabel(int index) const { return m_pClueLabels[index]; }
    TVK::SmartPtr<Label> getItemTooltip() const { return m_pItemTooltip; }
    TVK::SmartPtr<Image> getInstructionsImage() const { return m_pInstructionsImage; }
    const TVK::Hash<TVK::String, TVK::String>& getItemTexts() const { return m_hItemTexts; }
    const TVK::String& getSuspectsSceneName() const { return m_sScene; }

protected:
    // ---- Arranging (lineupmode.cpp)
    void buildHeaders();
    void shuffleHeaders();
    // No suspect placed when the script allows it; bounded.
    void shuffleSuspects();
    void layOutGrid();
    void placeSuspect(SMSuspect* suspect, const Point& point);
    void onGridSolved();
    void updateHeaders(float dt);
    void updateArranging(float dt);
    void updateCluePoints(float dt);
    void scoreSuspect(SMSuspect* suspect);
    void finishSwap();
    void updateTips();
    Point tutorialTargetCell() const;
    SMSuspect* pickMisplacedSuspect() const;
    void clearSelection();
    void refreshSuspectLook(SMSuspect* suspect, bool forced);
    void refreshWrongMarks();
    void showHoveredCard();
    void refreshClueLabels();
    void hideHintMarkers();
    bool clickArranging(int button, int x, int y);
    bool showArrangingHint();
    void setSuspectScale(SMSuspect* suspect, float scale);
    void setSuspectDepth(SMSuspect* suspect, int portrait);
    void makeInstructionsImage();
    // The suspect of that id in any letter case, or null.
    SMSuspect* findSuspectNoCase(const char* id) const;
    // The item picture sprite: picture's top-left at (x, y), scaling about
    // its centre.
    void centreItem(const TVK::SmartPtr<Sprite>& item, const Point& point);
    void timeOutCheck();
    // Warns when the case's suspects do not hold the culprit implicated.
    void checkCulpritImplicated();
    // A help tip pointing down at p, its target the suspect standing there.
    void pushHelp(const char* key, const Point& p);
    // A help tip with one arrow at arrowPoint and its target, its bubble at
    // helpBubbleSpot.
    void pushHelpAt(const char* key, const Point& arrowPoint, const Rect& target);
    // The centre of a help bubble on the play area clear of the target, the
    // arrow and the panel, hiding as little as it can of the portraits, name
    // plates, items, headings and the continue button; the nearer the arrow
    // the better among spots that hide as much. fallback when there is none.
    Point helpBubbleSpot(const Rect& target, const Point& arrowPoint, const Point& fallback);

    // ---- Script (lineupmode_script.cpp)
    SMSuspect* createSuspect(const TVK::String& id, const TVK::String& text, bool culprit);
    void createNameLabel(SMSuspect* suspect);
    // A name label wider than its plate set smaller until it fits.
    void fitNameToPlate(Label* label);
    // The label from the id for a suspect whose script gave none.
    void ensureNameLabels(const TVK::String& fileName);
    void drawCard(SMSuspect* suspect);

    // ---- Ruling out (lineupmode_items.cpp)
    void beginItemsPhase();
    TVK::SmartPtr<Image> loadItemImage(SMSuspect* suspect, int index);
    void onContinue();
    void updateMemorise(float dt);
    void updateChange(float dt);
    void updateEnd(float dt);
    void startTurn();
    void revealCulprit();
    bool clickPick(int x, int y);
    void updateItemTooltip(int x, int y);
    void removeItemTooltip();
    void showEliminateTip();
    // The sprites of every suspect still in play.
    TVK::List<TVK::SmartPtr<Sprite>> spritesInPlay() const;

    TVK::String m_sScene;
    int32_t m_nSwaps;
    int32_t m_nColumns;
    int32_t m_nRows;
    TVK::List<TVK::String> m_lCategories[2];
    TVK::List<bool> m_lRevealed[2];
    TVK::List<TVK::String> m_lNames[2];
    TVK::List<TVK::SmartPtr<Label>> m_lHeaderLabels[2];
    TVK::List<TVK::SmartPtr<Sprite>> m_lPlates[2];
    TVK::List<TVK::SmartPtr<Sprite>> m_lWrongMarkers[2];
    TVK::List<TVK::SmartPtr<Sprite>> m_lHintMarkers[2];
    // Owned; list index = column + row x column count. Hides the play
    // mode's list of the case's suspects, which this scene reaches through
    // PlayMode::getSuspects.
    TVK::List<SMSuspect*> m_lSuspects;
    SMSuspect* m_pSelected;
    SMSuspect* m_pPartner;
    float m_fTimer;
    int32_t m_nSoundStage;
    int32_t m_nWrongPicks;
    int32_t m_nState;
    int32_t m_nClueCounter;
    TVK::SmartPtr<Label> m_pClueLabels[2];
    TVK::SmartPtr<Image> m_pInstructionsImage;
    TVK::SmartPtr<Label> m_pItemTooltip;
    TVK::SmartPtr<CustomButton> m_pContinueButton;
    TVK::Hash<TVK::String, TVK::String> m_hItemTexts;
    int32_t m_nWrongVoiceChannel;
    // restoreState took the saved arrangement.
    bool m_bArrangementRestored;

private:
    friend class LineupScriptReader;

    SuspectsMode(const SuspectsMode&) = delete;
    SuspectsMode& operator=(const SuspectsMode&) = delete;
};

#endif
