#ifndef DRAVONIK_CASEINFO_H
#define DRAVONIK_CASEINFO_H

#include "animation.h"
#include "animsprite.h"
#include "custombutton.h"
#include "gamemode.h"
#include "image.h"
#include "label.h"
#include "point.h"
#include "rect.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class SelectCase;

// One case of the case list: its number, its book on the shelf and what the
// case book page shows. The case shelf owns the records (in file order) and
// lends them by plain pointer to the case book page and the city map, which
// mark a case just solved through m_bCompleted and m_bHatFound.
class CaseBook {
public:
    enum {
        DEFAULT_TIME_LIMIT = 1500  // seconds, for a case whose list gives none
    };

    CaseBook();

    int32_t m_nId;
    bool m_bUnlocked;
    Rect m_rect;
    TVK::String m_sTitle;
    TVK::String m_sDescription;
    TVK::String m_sBookText;
    Point m_titlePos;
    int32_t m_nTimeLimit;
    int32_t m_nStartHints;
    TVK::SmartPtr<Image> m_pTitleImage;
    TVK::SmartPtr<Image> m_pLockedImage;
    TVK::SmartPtr<Image> m_pHighlightImage;
    TVK::SmartPtr<Sprite> m_pSprite;
    bool m_bCompleted;
    bool m_bHatFound;
};

// The name of the case list among the resources.
extern const char* const CASE_LIST_NAME;

// Appends a new record with the number and the shelf rectangle (edges put in
// order); the list owns it.
CaseBook* addCaseBook(TVK::List<CaseBook*>& books, int32_t id, int32_t left, int32_t top, int32_t right,
                      int32_t bottom);
// The first record with the number, or null.
CaseBook* findCaseBook(const TVK::List<CaseBook*>& books, int32_t id);

// Appends the records of a case list text to books, which owns them (also
// those read before an error). fileName only names the text in errors: a bad
// line throws FatalErrorException naming the file, the line and the problem.
void readCaseList(const TVK::String& text, const TVK::String& fileName, TVK::List<CaseBook*>& books);
// readCaseList on CASE_LIST_NAME, read through GameApp::getResource (a
// missing list throws its ResourceException, a NUL byte in it
// BadStreamFormatException).
void loadCaseList(TVK::List<CaseBook*>& books);

// The case book page: a book opens over the case shelf with the case's
// title, description and time limit, its best results and signature once
// solved, its hat stamp once the hat was found, and a start (or continue)
// and a close button. Starting pushes the city map; when the map ends the
// page closes (case lost or left) or signs the solved case, opens the next
// one, shows the new best results and stores the profiles. The record and
// the shelf are borrowed from the shelf, which outlives the page.
class CaseInfo : public GameMode {
public:
    // Commands: the start button, the start itself (also the abandon
    // dialog's answer) and the close button.
    enum { CMD_START = 1, CMD_START_NOW = 2, CMD_CLOSE = 3 };
    enum { STATE_IDLE = 0, STATE_SIGNING = 1, STATE_SIGNED = 2, STATE_CLOSING = 3 };

    // shelfMessage: sent to the shelf after a solved case.
    CaseInfo(CaseBook* record, SelectCase* shelf, int32_t shelfMessage);

    void onBeginMode() override;
    void onEndMode() override;
    // After the map: closes, or celebrates a solved case.
    void onBecomeTop() override;
    void update(float dt) override;
    // Escape closes the page at once.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    // The profile's best score and time of the case; with fade they fade in
    // after delay seconds.
    void showBestResults(bool fade, float delay);

    CaseBook* getCaseBook() const { return m_pCaseBook; }
    bool isMapStarted() const { return m_bMapStarted; }
    // Start was pressed before the map was ready: it opens once it is.
    bool isStartPending() const { return m_bStartPending; }
    // The map's pictures are loaded (its opening movie may still be parsing).
    bool isMapPrepared() const;
    int32_t getState() const { return m_eState; }
    TVK::SmartPtr<AnimSprite> getSignature() const { return m_pSignature; }
    TVK::SmartPtr<CustomButton> getStartButton() const { return m_pStartButton; }
    TVK::SmartPtr<Sprite> getHatStamp() const { return m_pHatStamp; }
    TVK::SmartPtr<Label> getBestScoreLabel() const { return m_pBestScoreLabel; }
    TVK::SmartPtr<Label> getBestTimeLabel() const { return m_pBestTimeLabel; }
    TVK::SmartPtr<AnimSprite> getBook() const { return m_pBook; }

private:
    CaseInfo(const CaseInfo&) = delete;
    CaseInfo& operator=(const CaseInfo&) = delete;

    // Another case than this one is in progress in the current profile.
    bool isOtherCaseInProgress() const;
    // Solved before: for cases 1 to 15 the next case is open.
    bool wasSolved() const;
    void addSignature();
    // The map's pictures load a few a frame while the page is read, and its
    // opening movie is parsed on a worker, so that no frame after Start
    // stalls on them.
    void prepareMap();
    void startMap();

    CaseBook* m_pCaseBook;
    bool m_bMapStarted;
    int32_t m_eState;
    TVK::SmartPtr<AnimSprite> m_pSignature;
    TVK::SmartPtr<CustomButton> m_pStartButton;
    TVK::SmartPtr<Sprite> m_pHatStamp;
    TVK::SmartPtr<Label> m_pBestScoreLabel;
    TVK::SmartPtr<Label> m_pBestTimeLabel;
    TVK::SmartPtr<AnimSprite> m_pBook;
    SelectCase* m_pShelf;
    int32_t m_nShelfMessage;
    bool m_bStartPending;
    TVK::List<TVK::String> m_lImagesToLoad;
    TVK::List<TVK::String> m_lAnimationsToLoad;
    // Held until the map holds them, so that no purge drops them.
    TVK::List<TVK::SmartPtr<Image>> m_lPreparedImages;
    TVK::List<TVK::SmartPtr<Animation>> m_lPreparedAnimations;
};

#endif
