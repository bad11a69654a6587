#ifndef DRAVONIK_PZ_C11SHEET_H
#define DRAVONIK_PZ_C11SHEET_H

#include "comparepicture.h"

#include "tvk2/list.h"
#include "tvk2/str.h"

// The case-11 differences sheet: a picture pair whose differences each give
// a letter, the last character of the description. The letters, in the order
// found, are the starting row of the letter-swap puzzle "c11_letters", which
// the sheet opens itself as its final puzzle. The letters are not saved: a
// restore replays the finds in their order and so rebuilds them.
class PuzzleDifferenceCase11 : public ComparePicture {
public:
    // The letter-swap puzzle's row: the sheet's letters must be these, in
    // any order, or the row could never be put right.
    static const char* const LETTERS;

    PuzzleDifferenceCase11(const char* sceneName, const char* title, const char* text, bool subScene);
    ~PuzzleDifferenceCase11() override;

    // Every button but the right one is a click on a picture, the wheel's
    // too; once all is found clicks cost nothing.
    bool onMouseButtonUp(int button, int x, int y) override;
    // The script, then its letters checked: ten differences whose
    // descriptions end in the letters of LETTERS.
    void readScript(const TVK::String& text, const TVK::String& fileName) override;
    // The circles, the letter, a quiet list line; after the last find the
    // end speech is queued at once and no sting plays.
    void onDifferenceFound(DifferenceItem* item) override;
    // "c11_letters" is made here with the letters collected; one put aside
    // is taken up again; any other id is ignored.
    void launchPuzzle(const char* id, void* cookie) override;

    const TVK::List<TVK::String>& getLetters() const { return m_lLetters; }

    // The letter a description gives: its last character, lower-cased; ""
    // for an empty one.
    static TVK::String letterOf(const TVK::String& desc);

private:
    TVK::List<TVK::String> m_lLetters;

    PuzzleDifferenceCase11(const PuzzleDifferenceCase11&) = delete;
    PuzzleDifferenceCase11& operator=(const PuzzleDifferenceCase11&) = delete;
};

#endif
