#ifndef DRAVONIK_TIPMODE_H
#define DRAVONIK_TIPMODE_H

#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

class Label;
class Sprite;

// A small framed note with one text and a button (command BUTTON_ID) that
// alone closes it; every key is swallowed. See-through without update or
// input below: the screen under a tip stays drawn but stands still. The text
// comes already looked up in the string table; nothing is built before the
// mode is pushed. Whether a numbered tip has been shown is the pushing
// screen's business (the profile's m_lTipShown).
class TipMode : public GameMode {
public:
    // MODE_FLAGS: active and see-through. Texts are fitted to a TEXT_WIDTH x
    // TEXT_HEIGHT box from START_FONT_SIZE down and shown in at most
    // TEXT_LINES lines.
    enum {
        MODE_FLAGS = 5,
        BUTTON_ID = 0,
        START_FONT_SIZE = 23,
        TEXT_WIDTH = 255,
        TEXT_HEIGHT = 144,
        TEXT_LINES = 10
    };
    static const char* const FONT_FILE;
    // The code-breaking win's face: it counts the tries, and FONT_FILE's
    // figures are old-style where every other number shows lining ones.
    static const char* const NUMBERS_FONT_FILE;

    // x, y: the tip's centre on the screen.
    TipMode(const char* text, int x, int y, int extraFlags = MODE_FLAGS);
    ~TipMode() override;

    void onBeginMode() override;
    void onBecomeTop() override;
    // Brings the cursor back whenever something hid it.
    void update(float dt) override;
    bool onKeyDown(int key, int modifiers) override;
    bool onKeyUp(int key, int modifiers) override;
    // BUTTON_ID ends the tip; other ids are ignored.
    void onCustomMessage(int id) override;

    // The sprites the tip has so far grow into place about its centre, then
    // "sfx_tip" plays.
    void playOpenEffect();

    const TVK::String& getText() const { return m_sText; }
    int getX() const { return m_nX; }
    int getY() const { return m_nY; }

protected:
    // A picture centred on (x, y); the cached picture keeps its hot spot.
    TVK::SmartPtr<Sprite> addCentredPicture(const char* name, int x, int y, int depth);
    // The text fitted to a box of boxWidth x boxHeight from startSize down,
    // black, as a label at (x, y); kept above the button when it stands
    // above it.
    TVK::SmartPtr<Label> addText(const char* text, int x, int y, int startSize, int boxWidth = TEXT_WIDTH,
                                 int boxHeight = TEXT_HEIGHT, const char* fontFile = FONT_FILE);
    // The closing button at the tip's place for it, showing base + "_normal",
    // "_pressed", "_high" (disabled: "_normal"), faded in once the tip has
    // grown. Not kept: it lives in the mode's lists.
    void addButton(const char* base);

    TVK::String m_sText;
    int m_nX;
    int m_nY;
};

// A tip whose button reads Next: one of a series.
class TipNextMode : public TipMode {
public:
    TipNextMode(const char* text, int x, int y);
    void onBeginMode() override;
};

// A puzzle's hint: the text of "HINT_PUZZLE_<id>" beside a magnifier and the
// picture "<id>_hint".
class PuzzleHint : public TipMode {
public:
    PuzzleHint(const char* puzzleId, int x, int y);
    void onBeginMode() override;

    const TVK::String& getPictureName() const { return m_sPictureName; }

private:
    TVK::String m_sPictureName;
};

// The end of the colour code-breaking game after a win: a congratulation by
// the number of guesses and a rating drawn at random from three texts of the
// band (great below 5 guesses, normal 5 to 8, poor from 9).
class MasterMindWinMode : public TipMode {
public:
    MasterMindWinMode(int x, int y, int tries);
    void onBeginMode() override;

    int getTries() const { return m_nTries; }

private:
    int m_nTries;
};

// The end of the colour code-breaking game after a loss: the hidden code as a
// row of small tubes, one picture "mm_smalltube<colour>" per entry.
class MasterMindLoseMode : public TipMode {
public:
    MasterMindLoseMode(int x, int y, const TVK::List<int>& code);
    void onBeginMode() override;

    const TVK::List<int>& getCode() const { return m_lCode; }

private:
    TVK::List<int> m_lCode;
};

#endif
