#ifndef DRAVONIK_TALKMODES_H
#define DRAVONIK_TALKMODES_H

#include "gamemode.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

class CustomButton;
class Font;
class Label;
class Sprite;

// A mode that pages through a speech: the text is split at "%" into pages of
// the form "speaker|text", and each page shows its speaker's portrait (the
// speaker's name + the portrait suffix) beside a four-line label. The text is
// shown as given (no string-table lookup). Pushed without extra flags, so the
// modes below get neither updates nor input while it shows. The base pages on
// any key or a left click and ends on Escape or past the last page.
class TalkModeBase : public GameMode {
public:
    // The label shows TEXT_LINES lines.
    enum { TEXT_LINES = 4 };
    // Seconds of a portrait's cross-fade when the speaker changes.
    static const float PORTRAIT_FADE_SECONDS;

    explicit TalkModeBase(const char* text);
    ~TalkModeBase() override;

    // Shows the first page (or ends at once without one), then the cursor.
    void onBeginMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Escape ends the mode, any other key turns the page. Always handled.
    bool onKeyUp(int key, int modifiers) override;
    // The left button turns the page. Always handled.
    bool onMouseButtonUp(int button, int x, int y) override;
    // Puts the page text into a new label in the text box, in the current font.
    virtual void refreshText();

    // Takes the next page off the list and shows it with its speaker's
    // portrait; ends the mode when none is left. A page whose "|" is missing
    // or first throws TVK::AssertFailException "nIdx > 0".
    void showNextPage();

    int getPagesLeft() const { return m_lPages.size(); }
    const TVK::String& getSpeaker() const { return m_sSpeaker; }
    const TVK::String& getPageText() const { return m_sPageText; }
    TVK::SmartPtr<Font> getFont() const { return m_pFont; }
    TVK::SmartPtr<Label> getTextLabel() const { return m_pTextLabel; }
    TVK::SmartPtr<Sprite> getPortrait() const { return m_pPortrait; }
    const Rect& getTextBox() const { return m_textBox; }
    const Point& getCentre() const { return m_centre; }
    const Point& getOrigin() const { return m_origin; }

protected:
    TVK::SmartPtr<Font> m_pFont;
    TVK::String m_sPortraitSuffix;
    Rect m_textBox;
    Point m_centre;
    TVK::String m_sSpeaker;
    TVK::List<TVK::String> m_lPages;
    TVK::SmartPtr<Label> m_pTextLabel;
    TVK::SmartPtr<Sprite> m_pPortrait;
    TVK::String m_sPageText;
    Point m_origin;
};

// The speech window laid over the current screen (see-through): window and
// letter-mask pictures, the speaker's portrait ("<speaker>PU"), up to four
// lines in a font fitted to the text box, an optional picture above the
// window and a Next button that becomes OK on the last page. Pages turn only
// through the button; keys and other clicks are swallowed. Behind it lies the
// play-area overlay, or the full-screen grey overlay when asked for. Configure
// it (moveTo, setFullScreenOverlay) before pushing it.
class SpeechPopup : public TalkModeBase {
public:
    enum { BUTTON_ID = 2, START_FONT_SIZE = 18 };

    explicit SpeechPopup(const char* text);
    // With a private copy of the named picture, top-left hot spot, centred at
    // x 490 and top at y 34.
    SpeechPopup(const char* text, const char* pictureName);
    ~SpeechPopup() override;

    void onBeginMode() override;
    bool onKeyUp(int key, int modifiers) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    // BUTTON_ID turns the page; others are ignored.
    void onCustomMessage(int id) override;

    virtual void initLayout();
    // Fits the font to the text box and shows the text.
    virtual void setText(const char* text);
    // The next page, or the end of the mode when none is left.
    virtual void nextPage();

    // Before pushing.
    void setFullScreenOverlay(bool fullScreen) { m_bFullScreenOverlay = fullScreen; }
    bool hasFullScreenOverlay() const { return m_bFullScreenOverlay; }
    // Before pushing: centres the window on p, moving the text box and the
    // picture with it.
    void moveTo(const Point& p);

    TVK::SmartPtr<CustomButton> getButton() const { return m_pButton; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPictures() const { return m_lPictures; }

private:
    // Adds the window's button at centre + (62, 160), depth 5, with the
    // pictures base + "_normal", "_pressed", "_high" (disabled: "_normal");
    // fadeIn hides it until the window has grown.
    void addButton(const TVK::String& base, bool fadeIn);

    TVK::SmartPtr<CustomButton> m_pButton;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPictures;
    bool m_bFullScreenOverlay;
};

#endif
