// Frame pictures: measuring a frame style's edges for a wanted size and
// drawing the frame into one picture.
#include "theme.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

// Part names by number, for messages.
const char* const PART_NAMES[FRAME_PART_COUNT] = {"top", "bottom", "left", "right", "ul", "ur",
                                                  "ll",  "lr",     "lt",   "lb",    "rt", "rb",
                                                  "tl",  "tr",     "bl",   "br",    "back"};

// The spellings of the checks on fixed edges, kept for their messages.
inline bool notNULL(const TVK::SmartPtr<Image>& picture)
{
    return !picture.isNull();
}

inline bool isNULL(const TVK::SmartPtr<Image>& picture)
{
    return picture.isNull();
}

int32_t extentOf(const TVK::SmartPtr<Image>& picture, bool vertical)
{
    return picture ? picture->getExtent(vertical) : 0;
}

// Found only when a frame is drawn, long after the load: the message points
// at the line of the theme file that started the style.
[[noreturn]] void throwMissingPart(const TVK::String& themeName, const FrameStyle* style, const char* styleName,
                                   int32_t part)
{
    TVK_TRACE();
    const TVK::String problem = TVK::String::format("Theme : frame style '%s' has no %s picture",
                                                    styleName ? styleName : "", PART_NAMES[part]);
    if (themeName.isEmpty() || style->nLine < 1)
        TVK_THROW(TVK::BadStateException, problem.c_str());
    TVK_THROWF(TVK::BadStateException, "theme \"%s\" line %d: %s", themeName.c_str(), style->nLine, problem.c_str());
}

// A piece drawn or copied: pictures with alpha replace what lies below, so
// that the frame keeps their transparency.
void putPiece(Image* picture, Image* piece, int32_t x, int32_t y)
{
    TVK_TRACE();
    if (piece->hasAlpha())
        picture->copyFrom(piece, x, y);
    else
        picture->drawImage(piece, x, y);
}

} // namespace

Theme::EdgeMeasure Theme::measureFrameEdge(FrameStyle* pStyle, const char* styleName, bool vertical,
                                           int32_t nLCorner, int32_t nLSide, int32_t nMid, int32_t nRSide,
                                           int32_t nRCorner, int32_t wanted)
{
    TVK_TRACE();
    EdgeMeasure edge = {wanted, 0, 0};
    const int32_t corners = extentOf(pStyle->lFramePart[nLCorner], vertical) +
                            extentOf(pStyle->lFramePart[nRCorner], vertical);
    const int32_t middle = extentOf(pStyle->lFramePart[nMid], vertical);
    const bool fixed = pStyle->bFrameFixed[nMid] || pStyle->bFrameFixed[nLSide] || pStyle->bFrameFixed[nRSide];
    if (!fixed) {
        // A free edge tiles its middle part; without one it could not be
        // filled (and the count would divide by zero).
        if (middle <= 0)
            throwMissingPart(m_sName, pStyle, styleName, nMid);
        edge.middlePieces = (wanted - corners) / middle + 1;
        return edge;
    }

    TVK_ASSERT(notNULL(pStyle->lFramePart[nLCorner]));
    TVK_ASSERT(notNULL(pStyle->lFramePart[nRCorner]));
    TVK_ASSERT(isNULL(pStyle->lFramePart[nLSide]) == isNULL(pStyle->lFramePart[nRSide]));
    TVK_ASSERT(pStyle->bFrameFixed[nLSide] == pStyle->bFrameFixed[nRSide]);
    if (pStyle->bFrameFixed[nLSide])
        TVK_ASSERT(pStyle->bFrameFixed[nMid] || isNULL(pStyle->lFramePart[nMid]));
    const bool hasSides = notNULL(pStyle->lFramePart[nLSide]);
    if (hasSides) {
        const bool bIsY = vertical;
        int32_t lSide1Size[2], lSide2Size[2];
        pStyle->lFramePart[nLSide]->getSize(&lSide1Size[0], &lSide1Size[1]);
        pStyle->lFramePart[nRSide]->getSize(&lSide2Size[0], &lSide2Size[1]);
        TVK_ASSERT(lSide1Size[bIsY] == lSide2Size[bIsY]);
    }

    // The edge grows from its corners by one middle piece, then by pairs of
    // side pieces, to the shortest length at least as long as wanted. The
    // counts are worked out at once: a part without extent would otherwise
    // never lengthen the edge, and a long edge would take as many steps.
    int64_t length = corners;
    if (!hasSides) {
        if (length < wanted) {
            if (middle <= 0)
                throwMissingPart(m_sName, pStyle, styleName, nMid);
            const int64_t pieces = (wanted - length + middle - 1) / middle;
            edge.middlePieces = static_cast<int32_t>(pieces);
            length += pieces * middle;
        }
    } else {
        if (length < wanted && notNULL(pStyle->lFramePart[nMid])) {
            edge.middlePieces = 1;
            length += middle;
        }
        if (length < wanted) {
            const int64_t pair = 2 * static_cast<int64_t>(extentOf(pStyle->lFramePart[nLSide], vertical));
            if (pair <= 0)
                throwMissingPart(m_sName, pStyle, styleName, nLSide);
            const int64_t pairs = (wanted - length + pair - 1) / pair;
            edge.sidePieces = static_cast<int32_t>(2 * pairs);
            length += pairs * pair;
        }
    }
    if (length > std::numeric_limits<int32_t>::max())
        TVK_THROWF(TVK::BadParmException, "Theme : frame style '%s' cannot build an edge of %d pixels",
                   styleName ? styleName : "", wanted);
    edge.length = static_cast<int32_t>(length);
    return edge;
}

void Theme::measureFrame(FrameStyle* style, const char* styleName, int32_t width, int32_t height,
                         EdgeMeasure edges[4])
{
    TVK_TRACE();
    if (!style->bHasEdges) {
        for (int32_t i = 0; i < 4; ++i)
            edges[i] = EdgeMeasure{i < 2 ? width : height, 0, 0};
        return;
    }
    edges[0] = measureFrameEdge(style, styleName, false, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, FRAME_UR, width);
    edges[1] = measureFrameEdge(style, styleName, false, FRAME_LL, FRAME_BL, FRAME_BOTTOM, FRAME_BR, FRAME_LR,
                                width);
    edges[2] = measureFrameEdge(style, styleName, true, FRAME_UL, FRAME_LT, FRAME_LEFT, FRAME_LB, FRAME_LL, height);
    edges[3] = measureFrameEdge(style, styleName, true, FRAME_UR, FRAME_RT, FRAME_RIGHT, FRAME_RB, FRAME_LR,
                                height);
    const int32_t nTopW = edges[0].length;
    const int32_t nBotW = edges[1].length;
    const int32_t nLeftH = edges[2].length;
    const int32_t nRightH = edges[3].length;
    TVK_ASSERT(nTopW == nBotW);
    TVK_ASSERT(nLeftH == nRightH);
}

void Theme::fitFrameSize(int32_t* width, int32_t* height, const char* styleName)
{
    TVK_TRACE();
    EdgeMeasure edges[4];
    measureFrame(getFrameStyle(styleName), styleName, *width, *height, edges);
    *width = edges[0].length;
    *height = edges[2].length;
}

TVK::SmartPtr<Image> Theme::createFrameImage(int32_t width, int32_t height, const char* styleName)
{
    TVK_TRACE();
    FrameStyle* style = getFrameStyle(styleName);
    EdgeMeasure edges[4];
    measureFrame(style, styleName, width, height, edges);
    const int32_t w = edges[0].length;
    const int32_t h = edges[2].length;

    GameApp* app = GameApp::getApp();
    const TVK::String name = TVK::String::format("Frm::%s::%dx%d", styleName ? styleName : "", w, h);
    if (m_bCacheFrames && app->isImageCached(name))
        return app->getImage(name);

    if (!style->lFramePart[FRAME_BACK])
        throwMissingPart(m_sName, style, styleName, FRAME_BACK);
    if (style->bHasEdges) {
        for (int32_t corner : {FRAME_UL, FRAME_UR, FRAME_LL, FRAME_LR}) {
            if (!style->lFramePart[corner])
                throwMissingPart(m_sName, style, styleName, corner);
        }
    }

    TVK::SmartPtr<Image> picture = createFrameBase(w, h, style, styleName);
    // The drawn style's own edges decide, so that a style of only a back
    // draws its back whatever the other styles hold.
    if (style->bHasEdges) {
        const TVK::SmartPtr<Image>* parts = style->lFramePart;
        const int32_t right = w - parts[FRAME_UR]->getWidth();
        const int32_t bottom = h - parts[FRAME_LL]->getHeight();
        drawFrameEdge(style, picture.get(), false, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, edges[0], 0);
        drawFrameEdge(style, picture.get(), false, FRAME_LL, FRAME_BL, FRAME_BOTTOM, FRAME_BR, edges[1], bottom);
        drawFrameEdge(style, picture.get(), true, FRAME_UL, FRAME_LT, FRAME_LEFT, FRAME_LB, edges[2], 0);
        drawFrameEdge(style, picture.get(), true, FRAME_UR, FRAME_RT, FRAME_RIGHT, FRAME_RB, edges[3], right);
        // The lower-right corner lines up with the right and bottom edges.
        picture->copyFrom(parts[FRAME_UL].get(), 0, 0);
        picture->copyFrom(parts[FRAME_UR].get(), right, 0);
        picture->copyFrom(parts[FRAME_LL].get(), 0, bottom);
        picture->copyFrom(parts[FRAME_LR].get(), right, bottom);
        for (int32_t corner : {FRAME_UL, FRAME_UR, FRAME_LL, FRAME_LR})
            drawCornerDecoration(style, picture.get(), corner);
    }
    if (m_bCacheFrames)
        app->cacheImage(name, picture, false);
    return picture;
}

TVK::SmartPtr<Image> Theme::createFrameBase(int32_t width, int32_t height, FrameStyle* style, const char* styleName)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> picture = GameApp::getApp()->createImage(width, height, style->bHasAlpha);
    Image* back = style->lFramePart[FRAME_BACK].get();
    const int32_t backWidth = back->getWidth();
    const int32_t backHeight = back->getHeight();
    if (backWidth < 1 || backHeight < 1)
        throwMissingPart(m_sName, style, styleName, FRAME_BACK);
    for (int32_t y = 0; y < height; y += backHeight) {
        for (int32_t x = 0; x < width; x += backWidth)
            putPiece(picture.get(), back, x, y);
    }
    return picture;
}

void Theme::drawFrameEdge(FrameStyle* style, Image* picture, bool vertical, int32_t nLCorner, int32_t nLSide,
                          int32_t nMid, int32_t nRSide, const EdgeMeasure& measure, int32_t place)
{
    TVK_TRACE();
    int32_t along = extentOf(style->lFramePart[nLCorner], vertical);
    auto run = [&](int32_t part, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            TVK::SmartPtr<Image> piece = pickRandomItem(style->lFrameVariants[part]);
            if (vertical)
                putPiece(picture, piece.get(), place, along);
            else
                putPiece(picture, piece.get(), along, place);
            along += piece->getExtent(vertical);
        }
    };
    run(nLSide, measure.sidePieces / 2);
    run(nMid, measure.middlePieces);
    run(nRSide, measure.sidePieces / 2);
}

void Theme::drawCornerDecoration(FrameStyle* style, Image* picture, int32_t part)
{
    TVK_TRACE();
    const TVK::List<Decoration*>& decorations = style->lDecorations[part];
    const int32_t count = decorations.getLength();
    if (count == 0)
        return;
    const int32_t width = picture->getWidth();
    const int32_t height = picture->getHeight();
    const int32_t start = m_random.nextInt(0, count - 1);
    for (int32_t i = 0; i < count; ++i) {
        const Decoration* decoration = decorations.at((start + i) % count);
        Image* image = decoration->pImage.get();
        if (!decoration->bIgnoreSize && (image->getWidth() > width || image->getHeight() > height))
            continue;
        const bool rightSide = part == FRAME_UR || part == FRAME_LR;
        const bool bottomSide = part == FRAME_LL || part == FRAME_LR;
        picture->drawImage(image, rightSide ? width - image->getWidth() : 0,
                           bottomSide ? height - image->getHeight() : 0);
        return;
    }
}
