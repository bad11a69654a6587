#include "theme.h"

#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"

namespace {

const char* const DEFAULT_FONT = "System::DefaultFont";
const char* const DEFAULT_FRAME = "System::DefaultFrame";

// Frame part names, lower case; "down" is a second name of the bottom edge.
const struct {
    const char* name;
    int32_t part;
} FRAME_PART_NAMES[] = {
    {"top", FRAME_TOP}, {"bottom", FRAME_BOTTOM}, {"down", FRAME_BOTTOM}, {"left", FRAME_LEFT},
    {"right", FRAME_RIGHT}, {"ul", FRAME_UL}, {"ur", FRAME_UR}, {"ll", FRAME_LL},
    {"lr", FRAME_LR}, {"lt", FRAME_LT}, {"lb", FRAME_LB}, {"rt", FRAME_RT},
    {"rb", FRAME_RB}, {"tl", FRAME_TL}, {"tr", FRAME_TR}, {"bl", FRAME_BL},
    {"br", FRAME_BR}, {"back", FRAME_BACK},
};

TVK::Hash<TVK::String, int32_t>& framePartTable()
{
    TVK_TRACE();
    static TVK::Hash<TVK::String, int32_t> table(97);
    return table;
}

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
    for (int32_t state = 0; state < 4; ++state) {
        // The pushed caption sits 3 pixels right and down.
        lTextOffsetX[state] = state == BUTTON_PUSHED ? 3 : 0;
        lTextOffsetY[state] = state == BUTTON_PUSHED ? 3 : 0;
    }
}

FrameStyle::FrameStyle() : bHasEdges(false), bHasAlpha(false), bBorderGiven(false)
{
    TVK_TRACE();
    for (bool& fixed : bFrameFixed)
        fixed = false;
}

FrameStyle::~FrameStyle()
{
    TVK_TRACE();
    for (TVK::List<Decoration*>& decorations : lDecorations)
        decorations.deleteAll();
}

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
    m_hBtnStyle.deleteAll();
    m_hFrmStyle.deleteAll();
}

// The default font, a SimpleFont cut from "RovoDiz::SystemFont", joins the
// defaults with the image-glyph fonts.
void Theme::setDefaults()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    TVK::SmartPtr<Image> corner = app->createImage(5, 5, false);
    TVK::SmartPtr<Image> horizontal = app->createImage(100, 5, false);
    TVK::SmartPtr<Image> vertical = app->createImage(5, 100, false);
    TVK::SmartPtr<Image> back = app->createImage(100, 100, false);
    const Color grey(128, 128, 128, 255);
    corner->fill(grey);
    horizontal->fill(grey);
    vertical->fill(grey);

    FrameStyle* style = new FrameStyle();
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
    computeFrameBorders();
}

// ---- Fonts

TVK::SmartPtr<Font> Theme::getFont(const TVK::String& name)
{
    TVK_TRACE();
    if (const auto* node = m_hFonts.findNode(name + m_sFontSuffix))
        return node->value;
    if (const auto* node = m_hFonts.findNode(name))
        return node->value;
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

FrameStyle* Theme::getFrameStyle(const char* name)
{
    TVK_TRACE();
    const TVK::String sKey = TVK::String(name ? name : "").toLower();
    TVK_ASSERT(m_hFrmStyle.hasKey(sKey));
    return m_hFrmStyle.get(sKey);
}

int32_t Theme::getFramePartIndex(const TVK::String& partName)
{
    TVK_TRACE();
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
    style->lFramePart[part] = picture;
    style->lFrameVariants[part].append(picture);
    if (picture && picture->hasAlpha())
        style->bHasAlpha = true;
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
        if (style->bBorderGiven)
            continue;
        const TVK::SmartPtr<Image>* parts = style->lFramePart;
        style->rBorder.top = parts[FRAME_TOP] ? parts[FRAME_TOP]->getHeight() : 0;
        style->rBorder.left = parts[FRAME_LEFT] ? parts[FRAME_LEFT]->getWidth() : 0;
        style->rBorder.bottom = parts[FRAME_BOTTOM] ? parts[FRAME_BOTTOM]->getHeight() : 0;
        style->rBorder.right = parts[FRAME_RIGHT] ? parts[FRAME_RIGHT]->getWidth() : 0;
    }
}

// ---- Cursor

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
