#ifndef ROVODIZ_THEME_H
#define ROVODIZ_THEME_H

#include "rect.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class TokenFileReader;
}

class Font;
class GameMode;
class Image;
class Sample;
class Table;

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
    int32_t nLine;                                          // theme file line that began it; 0: made in code

private:
    FrameStyle(const FrameStyle&) = delete;
    FrameStyle& operator=(const FrameStyle&) = delete;
};

// The look of the whole user interface: button and frame styles, fonts by
// style name, button sounds, the default cursor, separators and the slider
// and radio pictures. The application keeps the current one; a theme is
// filled once (constructor, then at most one load) and never emptied. A new
// theme is usable at once: it holds the font "System::DefaultFont" and the
// frame style "System::DefaultFrame", made without any file (the application
// must be initialised, for the built-in font picture). Styles and sounds are
// keyed by lower-cased name, fonts case-sensitively.
class Theme : public TVK::RefCountedObject {
public:
    Theme();
    ~Theme() override;

    // The font "System::DefaultFont" (a SimpleFont cut from the picture
    // "RovoDiz::SystemFont") and the frame style "System::DefaultFrame".
    void setDefaults();
    // Reads a ".theme" resource into this theme, which must be fresh from its
    // constructor. Whatever fails (an unknown command, a missing argument or
    // picture, an inconsistent style) throws with the message led by
    // 'theme "NAME" line N: '; the lines before the failing one stay carried
    // out, and such a theme must not be installed.
    void load(const TVK::String& name);
    TVK::String getName() const { return m_sName; }
    // Leads the names of drawn caption pictures; the theme's name and "::"
    // unless the file gives one.
    TVK::String getTextPrefix() const { return m_sTextPrefix; }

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
    // A missing style: FatalErrorException "Unknown button style '%s'".
    ButtonStyle* getButtonStyle(const char* name);
    // A missing style: AssertFailException "m_hFrmStyle.hasKey(sKey)".
    FrameStyle* getFrameStyle(const char* name);
    // state 4: all four states; another state outside 0..3 throws
    // TVK::BadParmException.
    void setButtonTextOffset(int32_t x, int32_t y, int32_t state, const char* styleName);
    Rect getFrameBorder(const char* styleName);
    bool hasFrameEdges(const char* styleName);
    TVK::SmartPtr<Image> getFrameBack(const char* styleName);
    bool isFrameBackOnly(const char* styleName);
    // An unknown part name throws TVK::BadParmException.
    void setFramePart(FrameStyle* style, const TVK::String& partName, const TVK::SmartPtr<Image>& picture,
                      bool fixed);
    // Borders from the edge pictures of every style whose border was not given.
    void computeFrameBorders();
    // -1 for an unknown part name (compared lower-cased).
    static int32_t getFramePartIndex(const TVK::String& partName);

    // ---- Pictures built from styles
    // state 0..3; width -1: as wide as the caption plus margins. An unknown
    // style throws FatalErrorException "Unknown button style '%s'". The
    // caption shows a picture or a string-table text when one goes by its
    // name; a literal caption (a player's name) is always drawn as it is.
    TVK::SmartPtr<Image> createButtonImage(const char* caption, int32_t state, int32_t width,
                                           const char* styleName, bool literal = false);
    // Replaces a wanted size by the size the style builds: a free edge keeps
    // any length, an edge with a fixed part snaps up to whole pieces. Edges
    // that disagree ("nTopW == nBotW", "nLeftH == nRightH") or inconsistent
    // fixed parts throw TVK::AssertFailException with those texts.
    void fitFrameSize(int32_t* width, int32_t* height, const char* styleName);
    // The style's frame picture for the fitted size: the back tiled, the
    // edges and corners over it, then one corner decoration per corner that
    // fits. While caching is on it is drawn once and shared through the image
    // cache as "Frm::<style as passed>::<W>x<H>". A style with edges needs
    // its four corners and the middle part of each free edge, and every
    // style its back picture: a missing one throws TVK::BadStateException
    // naming the style, the part and the theme file line that began the style.
    TVK::SmartPtr<Image> createFrameImage(int32_t width, int32_t height, const char* styleName);
    void setFrameCaching(bool cache) { m_bCacheFrames = cache; }
    // The frame as a table of piece sprites for the fitted size: the top
    // edge, then the left edge, the tiled back and the right edge, then the
    // bottom edge, with one decoration per decorated part that fits attached.
    // Edges thinner than their pictures are trimmed on their inner side. The
    // sprites join the mode (which may be null). A missing, empty or
    // inconsistent part throws as createFrameImage does.
    TVK::SmartPtr<Table> buildFrameTable(GameMode* mode, int32_t width, int32_t height, const char* styleName);
    // One edge as a table of pieces, from the first corner to the second;
    // vertical edges hold only the pieces between their corners.
    TVK::SmartPtr<Table> buildFrameEdge(GameMode* mode, bool vertical, int32_t length, int32_t thickness,
                                        int32_t nLCorner, int32_t nLSide, int32_t nMid, int32_t nRSide,
                                        int32_t nRCorner, const char* styleName);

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
    // Runs the lines of a theme file (theme_load.cpp).
    class FileLoader;

    // One edge of a frame: its length and how many pieces make it.
    struct EdgeMeasure {
        int32_t length;
        int32_t sidePieces;
        int32_t middlePieces;
    };

    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // Part numbers run from the first corner to the second along the edge;
    // styleName serves the error messages.
    EdgeMeasure measureFrameEdge(FrameStyle* pStyle, const char* styleName, bool vertical, int32_t nLCorner,
                                 int32_t nLSide, int32_t nMid, int32_t nRSide, int32_t nRCorner, int32_t wanted);
    // Top, bottom, left and right; a style without edges keeps any size.
    void measureFrame(FrameStyle* style, const char* styleName, int32_t width, int32_t height,
                      EdgeMeasure edges[4]);
    // A new picture with the back tiled over it from the top-left corner.
    TVK::SmartPtr<Image> createFrameBase(int32_t width, int32_t height, FrameStyle* style, const char* styleName);
    // The side and middle pieces of one edge at place (y of a horizontal
    // edge, x of a vertical one), each a random variant of its part.
    void drawFrameEdge(FrameStyle* style, Image* picture, bool vertical, int32_t nLCorner, int32_t nLSide,
                       int32_t nMid, int32_t nRSide, const EdgeMeasure& measure, int32_t place);
    void drawCornerDecoration(FrameStyle* style, Image* picture, int32_t part);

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
