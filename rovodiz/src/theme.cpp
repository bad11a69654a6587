// The theme object: defaults, fonts, styles, sounds and the pictures made on
// first use. The file reader is in theme_load.cpp, the frame pictures in
// theme_frames.cpp.
#include "theme.h"

#include "audiodriver.h"
#include "bitmapfont.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"

namespace {

// Key of the font that setDefaults adds; getFont falls back to it for every name it cannot find,
// so it has to exist before any other lookup misses.
const char* const DEFAULT_FONT = "System::DefaultFont";
// Filed lower-cased, as every frame style key is, so getFrameStyle finds it under any spelling of
// case.
const char* const DEFAULT_FRAME = "System::DefaultFrame";

// Frame part names, lower case; "down" is a second name of the bottom edge.
const struct {
    // Names are lower case because getFramePartIndex lower-cases the asked name before looking it
    // up.
    const char* name;
    int32_t part;
} FRAME_PART_NAMES[] = {
    {"top", FRAME_TOP}, {"bottom", FRAME_BOTTOM}, {"down", FRAME_BOTTOM}, {"left", FRAME_LEFT},
    {"right", FRAME_RIGHT}, {"ul", FRAME_UL}, {"ur", FRAME_UR}, {"ll", FRAME_LL},
    {"lr", FRAME_LR}, {"lt", FRAME_LT}, {"lb", FRAME_LB}, {"rt", FRAME_RT},
    {"rb", FRAME_RB}, {"tl", FRAME_TL}, {"tr", FRAME_TR}, {"bl", FRAME_BL},
    {"br", FRAME_BR}, {"back", FRAME_BACK},
};

// A function-local static, built on the first call and shared by every theme and by the static
// getFramePartIndex, so part names resolve even before any Theme exists.
TVK::Hash<TVK::String, int32_t>& framePartTable()
{
    TVK_TRACE();
    static TVK::Hash<TVK::String, int32_t> table(97);
    return table;
}

// Running this again on each call does no harm: the same keys get the same part numbers, and both
// "bottom" and "down" map to FRAME_BOTTOM.
void fileFramePartNames()
{
    TVK_TRACE();
    for (const auto& entry : FRAME_PART_NAMES)
        framePartTable().set(entry.name, entry.part);
}

} // namespace

ButtonStyle::ButtonStyle()
    : bResize(false), nCapLeft(0), nCapRight(0), bTileCenter(false), nTextMargin(20)
{
    TVK_TRACE();
    // The four states BUTTON_NORMAL to BUTTON_DISABLED index both offset arrays.
    for (int32_t state = 0; state < 4; ++state) {
        // The pushed caption sits 3 pixels right and down.
        lTextOffsetX[state] = state == BUTTON_PUSHED ? 3 : 0;
        lTextOffsetY[state] = state == BUTTON_PUSHED ? 3 : 0;
    }
}

FrameStyle::FrameStyle() : bHasEdges(false), bHasAlpha(false), bBorderGiven(false), nLine(0)
{
    TVK_TRACE();
    for (bool& fixed : bFrameFixed)
        fixed = false;
}

FrameStyle::~FrameStyle()
{
    TVK_TRACE();
    // Each part's list holds the Decoration objects the style owns, and they are freed together
    // with it.
    for (TVK::List<Decoration*>& decorations : lDecorations)
        decorations.deleteAll();
}

// The constructor runs setDefaults, so a Theme can only be built once GameApp::getApp() is set up
// and can serve the picture "RovoDiz::SystemFont".
Theme::Theme()
    : m_hBtnStyle(97), m_hFrmStyle(97), m_hBtnSounds(97), m_hFonts(97), m_bCacheFrames(true),
      m_nSliderRangeStart(-1), m_nSliderRangeEnd(-1), m_fSliderScaleMin(1.0f), m_fSliderScaleMax(1.0f),
      m_eSliderStyle(0)
{
    TVK_TRACE();
    fileFramePartNames();
    setDefaults();
}

Theme::~Theme()
{
    TVK_TRACE();
    // Styles are held as raw pointers and freed here; fonts, sounds and pictures are smart
    // pointers that the members release on their own.
    m_hBtnStyle.deleteAll();
    m_hFrmStyle.deleteAll();
}

void Theme::setDefaults()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    // The raw pointer is kept so that loadGlyphs can be called after the SmartPtr has taken
    // ownership.
    SimpleFont* font = new SimpleFont();
    TVK::SmartPtr<Font> defaultFont(font);
    font->loadGlyphs(app->getImage("RovoDiz::SystemFont"));
    addFont(DEFAULT_FONT, defaultFont);

    // Corners are 5x5 and edges 100 long by 5 thick, so computeFrameBorders gives the default
    // frame a 5-pixel border on every side; the back is left unfilled.
    TVK::SmartPtr<Image> corner = app->createImage(5, 5, false);
    TVK::SmartPtr<Image> horizontal = app->createImage(100, 5, false);
    TVK::SmartPtr<Image> vertical = app->createImage(5, 100, false);
    TVK::SmartPtr<Image> back = app->createImage(100, 100, false);
    const Color grey(128, 128, 128, 255);
    corner->fill(grey);
    horizontal->fill(grey);
    vertical->fill(grey);

    FrameStyle* style = new FrameStyle();
    // The style is filed before its parts are set so that computeFrameBorders, which walks the
    // table, reaches it.
    m_hFrmStyle.set(TVK::String(DEFAULT_FRAME).toLower(), style);
    setFramePart(style, "back", back, false);
    setFramePart(style, "top", horizontal, false);
    setFramePart(style, "bottom", horizontal, false);
    setFramePart(style, "right", vertical, false);
    setFramePart(style, "left", vertical, false);
    setFramePart(style, "ul", corner, false);
    setFramePart(style, "ur", corner, false);
    setFramePart(style, "ll", corner, false);
    setFramePart(style, "lr", corner, false);
    // Computes every style whose border was not given, which at this point is only the default
    // frame.
    computeFrameBorders();
}

// ---- Fonts

TVK::SmartPtr<Font> Theme::getFont(const TVK::String& name)
{
    TVK_TRACE();
    // The suffixed name wins: with suffix "_big", asking for "Title" returns "Title_big" when it
    // was added, and "Title" otherwise.
    if (const auto* node = m_hFonts.findNode(name + m_sFontSuffix))
        return node->value;
    if (const auto* node = m_hFonts.findNode(name))
        return node->value;
    // Without the default font, the fallback below would call itself without end; the assertion
    // stops that.
    if (name == DEFAULT_FONT)
        TVK_ASSERT(false);
    GameApp::getApp()->reportMissing("[font] " + name);
    return getFont(DEFAULT_FONT);
}

void Theme::addFont(const TVK::String& name, const TVK::SmartPtr<Font>& font)
{
    TVK_TRACE();
    m_hFonts.set(name, font);
}

bool Theme::hasFont(const TVK::String& name) const
{
    TVK_TRACE();
    return m_hFonts.hasKey(name + m_sFontSuffix) || m_hFonts.hasKey(name);
}

// ---- Styles

bool Theme::hasButtonStyle(const TVK::String& name) const
{
    TVK_TRACE();
    return m_hBtnStyle.hasKey(name.toLower());
}

bool Theme::hasFrameStyle(const TVK::String& name) const
{
    TVK_TRACE();
    return m_hFrmStyle.hasKey(name.toLower());
}

ButtonStyle* Theme::getButtonStyle(const char* name)
{
    TVK_TRACE();
    // A null name is looked up as the empty name, so it fails with "Unknown button style ''"
    // unless a style with that name exists.
    const TVK::String key = TVK::String(name ? name : "").toLower();
    const auto* node = m_hBtnStyle.findNode(key);
    if (!node)
        TVK_THROWF(TVK::FatalErrorException, "Unknown button style '%s'", name ? name : "");
    return node->value;
}

void Theme::setButtonTextOffset(int32_t x, int32_t y, int32_t state, const char* styleName)
{
    TVK_TRACE();
    // 4 passes this check and stands for all states, as the loop below shows.
    if (state < 0 || state > 4)
        TVK_THROWF(TVK::BadParmException, "Theme::setButtonTextOffset : state %d outside 0..4", state);
    ButtonStyle* style = getButtonStyle(styleName);
    // With state 1, only the pushed offsets change; with state 4, all four do.
    for (int32_t s = 0; s < 4; ++s) {
        if (state == 4 || s == state) {
            style->lTextOffsetX[s] = x;
            style->lTextOffsetY[s] = y;
        }
    }
}

FrameStyle* Theme::getFrameStyle(const char* name)
{
    TVK_TRACE();
    const TVK::String sKey = TVK::String(name ? name : "").toLower();
    TVK_ASSERT(m_hFrmStyle.hasKey(sKey));
    return m_hFrmStyle.get(sKey);
}

Rect Theme::getFrameBorder(const char* styleName)
{
    TVK_TRACE();
    return getFrameStyle(styleName)->rBorder;
}

bool Theme::hasFrameEdges(const char* styleName)
{
    TVK_TRACE();
    return getFrameStyle(styleName)->bHasEdges;
}

TVK::SmartPtr<Image> Theme::getFrameBack(const char* styleName)
{
    TVK_TRACE();
    return getFrameStyle(styleName)->lFramePart[FRAME_BACK];
}

bool Theme::isFrameBackOnly(const char* styleName)
{
    TVK_TRACE();
    FrameStyle* style = getFrameStyle(styleName);
    // True only when no part other than "back" was ever set and a back picture exists.
    return !style->bHasEdges && style->lFramePart[FRAME_BACK];
}

int32_t Theme::getFramePartIndex(const TVK::String& partName)
{
    TVK_TRACE();
    // The names are filed here as well, because this static method can run before any constructor
    // has filed them.
    fileFramePartNames();
    const auto* node = framePartTable().findNode(partName.toLower());
    return node ? node->value : -1;
}

void Theme::setFramePart(FrameStyle* style, const TVK::String& partName, const TVK::SmartPtr<Image>& picture,
                         bool fixed)
{
    TVK_TRACE();
    const int32_t part = getFramePartIndex(partName);
    if (part < 0)
        TVK_THROWF(TVK::BadParmException, "Theme::setFramePart : unknown frame part '%s'", partName.c_str());
    // lFramePart keeps only the latest picture, while lFrameVariants collects every one given, so
    // setting a part twice leaves two variants for the drawing code to pick between.
    style->lFramePart[part] = picture;
    style->lFrameVariants[part].append(picture);
    if (picture && picture->hasAlpha())
        style->bHasAlpha = true;
    // The test is by name, so "BACK" also counts as the back; any other part, even one set with a
    // null picture, marks the style as having edges.
    if (partName.toLower() != "back")
        style->bHasEdges = true;
    if (fixed)
        style->bFrameFixed[part] = true;
}

void Theme::computeFrameBorders()
{
    TVK_TRACE();
    const TVK::List<FrameStyle*> styles = m_hFrmStyle.values();
    for (TVK::ListNode<FrameStyle*>* n = styles.getHead(); n; n = n->next) {
        FrameStyle* style = n->value;
        // Styles whose border came from "border_udlr" keep the widths they were given.
        if (style->bBorderGiven)
            continue;
        const TVK::SmartPtr<Image>* parts = style->lFramePart;
        // Top and bottom thickness come from picture heights, left and right from widths, and a
        // missing part counts as 0; the default frame gets 5 on each side.
        style->rBorder.top = parts[FRAME_TOP] ? parts[FRAME_TOP]->getHeight() : 0;
        style->rBorder.left = parts[FRAME_LEFT] ? parts[FRAME_LEFT]->getWidth() : 0;
        style->rBorder.bottom = parts[FRAME_BOTTOM] ? parts[FRAME_BOTTOM]->getHeight() : 0;
        style->rBorder.right = parts[FRAME_RIGHT] ? parts[FRAME_RIGHT]->getWidth() : 0;
    }
}

// ---- Sounds and cursor

namespace {

void playOneOf(const TVK::Hash<TVK::String, TVK::List<TVK::SmartPtr<Sample>>>& sounds, const char* event)
{
    TVK_TRACE();
    // The event is looked up exactly as passed, so it has to match the lower-cased keys the sounds
    // are filed under.
    const auto* node = sounds.findNode(event);
    if (node && !node->value.isEmpty())
        GameApp::getApp()->playSample(pickRandomItem(node->value), 0, -1);
}

} // namespace

void Theme::playClickSound()
{
    TVK_TRACE();
    playOneOf(m_hBtnSounds, "clicked");
}

void Theme::playHighlightSound()
{
    TVK_TRACE();
    playOneOf(m_hBtnSounds, "highlighted");
}

TVK::SmartPtr<Image> Theme::getDefaultCursor() const
{
    TVK_TRACE();
    return m_pDefaultCursor;
}

void Theme::setDefaultCursor(const TVK::SmartPtr<Image>& cursor)
{
    TVK_TRACE();
    m_pDefaultCursor = cursor;
}

// ---- Pictures made blank on first use

TVK::SmartPtr<Image> Theme::getLongSeparator()
{
    TVK_TRACE();
    // A blank 10x10 picture, made once and then reused.
    if (!m_pLongSeparator)
        m_pLongSeparator = GameApp::getApp()->createImage(10, 10, false);
    return m_pLongSeparator;
}

TVK::SmartPtr<Image> Theme::getShortSeparator()
{
    TVK_TRACE();
    // When none was set, the short separator is the very same picture object as the long one, so
    // changing one changes the other.
    if (!m_pShortSeparator)
        m_pShortSeparator = getLongSeparator();
    return m_pShortSeparator;
}

void Theme::getSliderImages(TVK::SmartPtr<Image>* empty, TVK::SmartPtr<Image>* full, TVK::SmartPtr<Image>* thumb)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    // Each picture is created only when unset, so pictures set earlier are kept and later calls
    // return the same objects.
    if (!m_pSliderEmpty)
        m_pSliderEmpty = app->createImage(100, 25, false);
    if (!m_pSliderFull)
        m_pSliderFull = app->createImage(100, 25, false);
    if (!m_pSliderThumb)
        m_pSliderThumb = app->createImage(25, 25, false);
    *empty = m_pSliderEmpty;
    *full = m_pSliderFull;
    *thumb = m_pSliderThumb;
}

void Theme::getRadioButtonImages(TVK::SmartPtr<Image>* unchecked, TVK::SmartPtr<Image>* checked)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!m_pRadioUnchecked)
        m_pRadioUnchecked = app->createImage(25, 25, false);
    // The checked picture is 35x35, larger than the 25x25 unchecked one.
    if (!m_pRadioChecked)
        m_pRadioChecked = app->createImage(35, 35, false);
    *unchecked = m_pRadioUnchecked;
    *checked = m_pRadioChecked;
}

bool Theme::getSliderRange(int32_t* start, int32_t* end) const
{
    TVK_TRACE();
    *start = m_nSliderRangeStart;
    *end = m_nSliderRangeEnd;
    // A start of -1 marks that no range was given; both outputs are written either way.
    return m_nSliderRangeStart != -1;
}

void Theme::getSliderScale(float* atMinimum, float* atMaximum) const
{
    // Both values are 1.0 unless the theme sets them.
    TVK_TRACE();
    *atMinimum = m_fSliderScaleMin;
    *atMaximum = m_fSliderScaleMax;
}
