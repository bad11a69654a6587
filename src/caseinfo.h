#ifndef DRAVONIK_CASEINFO_H
#define DRAVONIK_CASEINFO_H

#include "image.h"
#include "point.h"
#include "rect.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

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
// missing list throws its ResourceException).
void loadCaseList(TVK::List<CaseBook*>& books);

#endif
