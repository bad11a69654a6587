#ifndef ROVODIZ_THEME_H
#define ROVODIZ_THEME_H

#include "rect.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Font;
class Image;
class Sample;

// Button visual states, shared by the buttons and the theme's button styles.
enum { BUTTON_NORMAL = 0, BUTTON_PUSHED = 1, BUTTON_HIGHLIGHT = 2, BUTTON_DISABLED = 3 };

// One button style of a theme; made and deleted by the theme.
struct ButtonStyle {
    ButtonStyle();

    TVK::String sFont;                  // "": the font "Theme::Button"
    TVK::SmartPtr<Image> lImage[4];     // background per state
    int32_t lTextOffsetX[4];
    int32_t lTextOffsetY[4];
    bool bResize;                       // pictures are built to the width asked for
    int32_t nCapLeft;
    int32_t nCapRight;
    bool bTileCenter;                   // built widths snap to whole centre tiles
    int32_t nTextMargin;                // free width each side when no width is asked for
};

// A decoration picture of a frame part.
struct Decoration {
    TVK::SmartPtr<Image> pImage;
    bool bIgnoreSize;                   // usable whatever the frame's size
};

// Frame parts by number; a theme file names them (see Theme::getFramePartIndex).
enum {
    FRAME_TOP, FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT,
    FRAME_UL, FRAME_UR, FRAME_LL, FRAME_LR,
    FRAME_LT, FRAME_LB, FRAME_RT, FRAME_RB,
    FRAME_TL, FRAME_TR, FRAME_BL, FRAME_BR,
    FRAME_BACK,
    FRAME_PART_COUNT
};

// One frame style of a theme; made by the theme and deleted with it. Owns its
// decorations.
class FrameStyle {
public:
    FrameStyle();
    virtual ~FrameStyle();

    Rect rBorder;                                           // border widths
    TVK::SmartPtr<Image> lFramePart[FRAME_PART_COUNT];      // latest picture per part
    bool bFrameFixed[FRAME_PART_COUNT];                     // used in whole tiles only
    TVK::List<TVK::SmartPtr<Image>> lFrameVariants[FRAME_PART_COUNT];
    TVK::List<Decoration*> lDecorations[FRAME_PART_COUNT];
    bool bHasEdges;                                         // a part other than "back" was given
    bool bHasAlpha;
    bool bBorderGiven;                                      // "border_udlr": not computed

private:
    FrameStyle(const FrameStyle&) = delete;
    FrameStyle& operator=(const FrameStyle&) = delete;
};

// The look of the whole user interface: button and frame styles, fonts by
// style name, button sounds, the default cursor, separators and the slider
// and radio pictures. The application keeps the current one; a theme is
// filled once (constructor, then at most one load) and never emptied. A new
// theme is usable at once: it holds the default frame style
// "System::DefaultFrame" made without any file. Styles and sounds are keyed
// by lower-cased name, fonts case-sensitively.
class Theme : public TVK::RefCountedObject {
public:
    Theme();
    ~Theme() override;

    void setDefaults();
    // Reads a ".theme" resource into this theme.
    void load(const TVK::String& name);
    TVK::String getName() const { return m_sName; }

    // ---- Fonts
    // The name with the suffix, then the plain name; else reported missing and
    // "System::DefaultFont".
    TVK::SmartPtr<Font> getFont(const TVK::String& name);
    void addFont(const TVK::String& name, const TVK::SmartPtr<Font>& font);
    bool hasFont(const TVK::String& name) const;
    void setFontSuffix(const TVK::String& suffix) { m_sFontSuffix = suffix; }

    // ---- Styles
    bool hasButtonStyle(const TVK::String& name) const;
    bool hasFrameStyle(const TVK::String& name) const;
    // The style must exist.
    ButtonStyle* getButtonStyle(const char* name);
    // A missing style: AssertFailException "m_hFrmStyle.hasKey(sKey)".
    FrameStyle* getFrameStyle(const char* name);
    // state 4: all four states.
    void setButtonTextOffset(int32_t x, int32_t y, int32_t state, const char* styleName);
    Rect getFrameBorder(const char* styleName);
    bool hasFrameEdges(const char* styleName);
    TVK::SmartPtr<Image> getFrameBack(const char* styleName);
    bool isFrameBackOnly(const char* styleName);
    void setFramePart(FrameStyle* style, const TVK::String& partName, const TVK::SmartPtr<Image>& picture,
                      bool fixed);
    // Borders from the edge pictures of every style whose border was not given.
    void computeFrameBorders();
    // -1 for an unknown part name (compared lower-cased).
    static int32_t getFramePartIndex(const TVK::String& partName);

    // ---- Pictures built from styles
    // state 0..3; width -1: as wide as the caption plus margins. An unknown
    // style throws FatalErrorException "Unknown button style '%s'".
    TVK::SmartPtr<Image> createButtonImage(const char* caption, int32_t state, int32_t width,
                                           const char* styleName);
    void fitFrameSize(const char* styleName, int32_t* width, int32_t* height);
    TVK::SmartPtr<Image> createFrameImage(const char* styleName, int32_t width, int32_t height);
    void setFrameCaching(bool cache) { m_bCacheFrames = cache; }

    // ---- Sounds and cursor
    void playClickSound();
    void playHighlightSound();
    // Empty when the theme names none.
    TVK::SmartPtr<Image> getDefaultCursor() const;
    void setDefaultCursor(const TVK::SmartPtr<Image>& cursor);

    // ---- Pictures made blank on first use
    TVK::SmartPtr<Image> getLongSeparator();
    TVK::SmartPtr<Image> getShortSeparator();
    void getSliderImages(TVK::SmartPtr<Image>* empty, TVK::SmartPtr<Image>* full, TVK::SmartPtr<Image>* thumb);
    void getRadioButtonImages(TVK::SmartPtr<Image>* unchecked, TVK::SmartPtr<Image>* checked);
    // True when a range was given.
    bool getSliderRange(int32_t* start, int32_t* end) const;
    void getSliderScale(float* atMinimum, float* atMaximum) const;
    int32_t getSliderStyle() const { return m_eSliderStyle; }
    TVK::String getSliderStyleImage() const { return m_sSliderStyleImage; }

private:
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    TVK::Hash<TVK::String, ButtonStyle*> m_hBtnStyle;
    TVK::Hash<TVK::String, FrameStyle*> m_hFrmStyle;
    TVK::Hash<TVK::String, TVK::List<TVK::SmartPtr<Sample>>> m_hBtnSounds;
    TVK::Hash<TVK::String, TVK::SmartPtr<Font>> m_hFonts;
    TVK::String m_sFontSuffix;
    TVK::SmartPtr<Image> m_pLongSeparator;
    TVK::SmartPtr<Image> m_pShortSeparator;
    TVK::String m_sName;
    TVK::String m_sTextPrefix;
    TVK::SmartPtr<Image> m_pDefaultCursor;
    bool m_bCacheFrames;
    TVK::SmartPtr<Image> m_pSliderFull;
    TVK::SmartPtr<Image> m_pSliderEmpty;
    TVK::SmartPtr<Image> m_pSliderThumb;
    int32_t m_nSliderRangeStart;
    int32_t m_nSliderRangeEnd;
    float m_fSliderScaleMin;
    float m_fSliderScaleMax;
    int32_t m_eSliderStyle;
    TVK::String m_sSliderStyleImage;
    TVK::SmartPtr<Image> m_pRadioUnchecked;
    TVK::SmartPtr<Image> m_pRadioChecked;
    TVK::Random m_random;
};

#endif
