// Frames: measuring a frame style's edges for a wanted size, drawing the
// frame into one picture, and building it as a table of pieces.
#include "theme.h"

#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"
#include "uitable.h"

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

// Extent along the edge (height when vertical, width otherwise). An absent part counts as 0, so a
// missing corner or side adds nothing to the sums below.
int32_t extentOf(const TVK::SmartPtr<Image>& picture, bool vertical)
{
    return picture ? picture->getExtent(vertical) : 0;
}

// Found only when a frame is drawn or built, long after the load: the
// message points at the line of the theme file that started the style.
// quality: "" or "usable ", before "picture".
[[noreturn]] void throwMissingPart(const TVK::String& themeName, const FrameStyle* style, const char* styleName,
                                   int32_t part, const char* quality = "")
{
    TVK_TRACE();
    const TVK::String problem = TVK::String::format("Theme : frame style '%s' has no %s%s picture",
                                                    styleName ? styleName : "", quality, PART_NAMES[part]);
    // Without a theme name, or without a known starting line (nLine below 1), the message goes out
    // without the 'theme ... line ...' lead.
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

// Alignment of the objects of frame tables: left and top.
const int32_t PIECE_FLAGS = Font::ALIGN_LEFT | Font::ALIGN_TOP;

// The size across an edge: the first part that has a picture.
int32_t thicknessOf(const FrameStyle* style, bool vertical, std::initializer_list<int32_t> parts)
{
    // Parts are tried in the order given, e.g. top, then the top-left side, then the upper-left
    // corner. A style with none of them gives a thickness of 0.
    for (int32_t part : parts) {
        if (style->lFramePart[part])
            return style->lFramePart[part]->getExtent(!vertical);
    }
    return 0;
}

// Pieces of no pixels show nothing and would make empty surfaces: skipped.
void addPiece(Table* table, const TVK::SmartPtr<Image>& piece)
{
    if (!piece || piece->getWidth() < 1 || piece->getHeight() < 1)
        return;
    table->addObject(TVK::SmartPtr<IVisualObject>(new Sprite(piece, 0, 0, 0)), PIECE_FLAGS);
}

// The first length pixels of the picture along the edge, whole across it.
TVK::SmartPtr<Image> startOf(const TVK::SmartPtr<Image>& picture, bool vertical, int32_t from, int32_t length)
{
    // A null result for a zero or negative length lets addPiece skip it.
    if (length < 1)
        return TVK::SmartPtr<Image>();
    // from and length run along the edge: rows when vertical, columns otherwise.
    if (vertical)
        return picture->subImage(0, from, picture->getWidth(), length);
    return picture->subImage(from, 0, length, picture->getHeight());
}

// The picture trimmed to thickness across the edge (its height on horizontal
// edges, its width on vertical ones), keeping the outer side: the top or
// left rows when outerIsTopOrLeft, else the bottom or right ones. A picture
// no thicker than that is returned as it is.
TVK::SmartPtr<Image> cutFramePiece(const TVK::SmartPtr<Image>& picture, int32_t thickness, bool vertical,
                                   bool outerIsTopOrLeft)
{
    TVK_TRACE();
    if (!picture)
        return picture;
    const int32_t across = picture->getExtent(!vertical);
    if (across <= thickness)
        return picture;
    // Reached only when the picture is thicker than a thickness below 1, which leaves nothing to
    // show.
    if (thickness < 1)
        return TVK::SmartPtr<Image>();
    // Example: a bottom piece 12 rows high cut to 8 keeps rows 4 to 11, its outer, lower side. A
    // top piece would keep rows 0 to 7.
    const int32_t from = outerIsTopOrLeft ? 0 : across - thickness;
    if (vertical)
        return picture->subImage(from, 0, thickness, picture->getHeight());
    return picture->subImage(0, from, picture->getWidth(), thickness);
}

} // namespace

Theme::EdgeMeasure Theme::measureFrameEdge(FrameStyle* pStyle, const char* styleName, bool vertical,
                                           int32_t nLCorner, int32_t nLSide, int32_t nMid, int32_t nRSide,
                                           int32_t nRCorner, int32_t wanted)
{
    TVK_TRACE();
    // length starts at wanted and only a fixed edge changes it, so a free edge always measures
    // exactly as asked.
    EdgeMeasure edge = {wanted, 0, 0};
    const int32_t corners = extentOf(pStyle->lFramePart[nLCorner], vertical) +
                            extentOf(pStyle->lFramePart[nRCorner], vertical);
    const int32_t middle = extentOf(pStyle->lFramePart[nMid], vertical);
    // A fixed middle or side part makes the whole edge fixed. It is built only of whole pieces,
    // and its length may come out longer than wanted.
    const bool fixed = pStyle->bFrameFixed[nMid] || pStyle->bFrameFixed[nLSide] || pStyle->bFrameFixed[nRSide];
    if (!fixed) {
        // A free edge tiles its middle part; without one it could not be
        // filled (and the count would divide by zero).
        if (middle <= 0)
            throwMissingPart(m_sName, pStyle, styleName, nMid);
        // One piece more than fits, so the pieces overrun the far corner rather than fall short;
        // the corners are drawn over that overrun afterwards. Example: wanted 100, corners 16 and
        // 16, middle 10 gives 68 / 10 + 1 = 7 pieces, 70 pixels for a gap of 68.
        edge.middlePieces = (wanted - corners) / middle + 1;
        return edge;
    }

    // A fixed edge needs both corners, sides in matching pairs, and, once the sides are fixed,
    // either a fixed middle or none.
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
        // The two sides must agree in size along the edge's axis, since pairs are counted from the
        // left side's extent alone.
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
            // Ceiling division. Example: wanted 100, corners 32 and middle 10 give (68 + 9) / 10 =
            // 7 pieces and a length of 102.
            const int64_t pieces = (wanted - length + middle - 1) / middle;
            edge.middlePieces = static_cast<int32_t>(pieces);
            length += pieces * middle;
        }
    } else {
        // With sides, the middle is used at most once, and only when the corners alone fall short.
        if (length < wanted && notNULL(pStyle->lFramePart[nMid])) {
            edge.middlePieces = 1;
            length += middle;
        }
        if (length < wanted) {
            const int64_t pair = 2 * static_cast<int64_t>(extentOf(pStyle->lFramePart[nLSide], vertical));
            if (pair <= 0)
                throwMissingPart(m_sName, pStyle, styleName, nLSide);
            // Example: corners 32 plus a middle of 20 give 52. Sides 8 long make pairs of 16, so
            // (48 + 15) / 16 = 3 pairs, 6 side pieces and a length of exactly 100.
            const int64_t pairs = (wanted - length + pair - 1) / pair;
            edge.sidePieces = static_cast<int32_t>(2 * pairs);
            length += pairs * pair;
        }
    }
    // The sum is kept in 64 bits so that a huge wanted length rounded up past the int32 range is
    // caught here instead of wrapping.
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
    // A style without edges is only its back: it fits any size and needs no piece counts.
    if (!style->bHasEdges) {
        for (int32_t i = 0; i < 4; ++i)
            edges[i] = EdgeMeasure{i < 2 ? width : height, 0, 0};
        return;
    }
    // Top and bottom are measured against the width, left and right against the height. Entries 0
    // and 2 hold the fitted size that fitFrameSize and createFrameImage read.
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
    // Both horizontal edges must come out equal, as must both vertical ones, since the picture
    // takes a single width and height.
    TVK_ASSERT(nTopW == nBotW);
    TVK_ASSERT(nLeftH == nRightH);
}

void Theme::fitFrameSize(int32_t* width, int32_t* height, const char* styleName)
{
    TVK_TRACE();
    EdgeMeasure edges[4];
    // The sizes are replaced by the nearest ones the style can build; for example, a fixed style
    // asked for 100 may answer 102.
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
    // Named by the fitted size, so requests that fit to the same size share one cached picture.
    const TVK::String name = TVK::String::format("Frm::%s::%dx%d", styleName ? styleName : "", w, h);
    // With frame caching off, each call builds and returns a new picture.
    if (m_bCacheFrames && app->isImageCached(name))
        return app->getImage(name);

    // Checked before drawing, since the back and, for a style with edges, all four corners are
    // used below without further checks.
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
        // The right and bottom edges are placed so that the upper-right corner ends at the right
        // border and the lower-left corner at the bottom. For example, w 102 with a 16-wide corner
        // puts them at x 86.
        const int32_t right = w - parts[FRAME_UR]->getWidth();
        const int32_t bottom = h - parts[FRAME_LL]->getHeight();
        // Edges go first and corners over them, covering any overrun from a free edge's extra
        // middle piece.
        drawFrameEdge(style, picture.get(), false, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, edges[0], 0);
        drawFrameEdge(style, picture.get(), false, FRAME_LL, FRAME_BL, FRAME_BOTTOM, FRAME_BR, edges[1], bottom);
        drawFrameEdge(style, picture.get(), true, FRAME_UL, FRAME_LT, FRAME_LEFT, FRAME_LB, edges[2], 0);
        drawFrameEdge(style, picture.get(), true, FRAME_UR, FRAME_RT, FRAME_RIGHT, FRAME_RB, edges[3], right);
        // The lower-right corner lines up with the right and bottom edges.
        picture->copyFrom(parts[FRAME_UL].get(), 0, 0);
        picture->copyFrom(parts[FRAME_UR].get(), right, 0);
        picture->copyFrom(parts[FRAME_LL].get(), 0, bottom);
        picture->copyFrom(parts[FRAME_LR].get(), right, bottom);
        // Decorations come last, over both corners and edges.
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
    // The back is tiled from the top-left in steps of its own size, until a step reaches the width
    // or height.
    TVK::SmartPtr<Image> picture = GameApp::getApp()->createImage(width, height, style->bHasAlpha);
    Image* back = style->lFramePart[FRAME_BACK].get();
    const int32_t backWidth = back->getWidth();
    const int32_t backHeight = back->getHeight();
    // A back of no pixels would keep the tiling loops from ever advancing.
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
    // Drawing starts just past the leading corner, which covers the edge from 0.
    int32_t along = extentOf(style->lFramePart[nLCorner], vertical);
    auto run = [&](int32_t part, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // Each piece is a variant picked by pickRandomItem from the part's list. along
            // advances by that variant's own extent, so variants of different lengths still join
            // end to end.
            TVK::SmartPtr<Image> piece = pickRandomItem(style->lFrameVariants[part]);
            if (vertical)
                putPiece(picture, piece.get(), place, along);
            else
                putPiece(picture, piece.get(), along, place);
            along += piece->getExtent(vertical);
        }
    };
    // Left sides, then middles, then right sides. sidePieces counts both sides, so each side gets
    // half.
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
    // Decorations are tried from a random start, wrapping round: with 3 of them and a start of 2,
    // the order is 2, 0, 1. The first that fits is drawn and the rest are skipped.
    const int32_t start = m_random.nextInt(0, count - 1);
    for (int32_t i = 0; i < count; ++i) {
        const Decoration* decoration = decorations.at((start + i) % count);
        Image* image = decoration->pImage.get();
        // A decoration bigger than the picture is passed over unless it is marked to ignore its
        // size.
        if (!decoration->bIgnoreSize && (image->getWidth() > width || image->getHeight() > height))
            continue;
        const bool rightSide = part == FRAME_UR || part == FRAME_LR;
        const bool bottomSide = part == FRAME_LL || part == FRAME_LR;
        // Placed flush into its corner: right-side corners line up its right edge with the
        // picture's, and bottom corners its bottom edge.
        picture->drawImage(image, rightSide ? width - image->getWidth() : 0,
                           bottomSide ? height - image->getHeight() : 0);
        return;
    }
}

// ---- Frame tables

TVK::SmartPtr<Table> Theme::buildFrameEdge(GameMode* mode, bool vertical, int32_t length, int32_t thickness,
                                           int32_t nLCorner, int32_t nLSide, int32_t nMid, int32_t nRSide,
                                           int32_t nRCorner, const char* styleName)
{
    TVK_TRACE();
    FrameStyle* pStyle = getFrameStyle(styleName);
    // The edge is a table of pieces. A horizontal edge puts each piece in a new cell of one row, a
    // vertical edge each piece in a new row.
    TVK::SmartPtr<Table> edge(new Table(mode));
    edge->setLayerDepths(0, 1);
    // The upper-left corner starts both the top and the left edges, so those keep their top or
    // left rows when cut. The bottom and right edges keep the opposite side.
    const bool outerIsTopOrLeft = nLCorner == FRAME_UL;
    auto next = [&]() {
        if (vertical)
            edge->newRow();
        else
            edge->newCell(1);
    };

    // Only horizontal edges hold corners; the vertical edges fill the rows between the top and
    // bottom tables.
    if (!vertical) {
        TVK_ASSERT(notNULL(pStyle->lFramePart[nLCorner]));
        edge->newCell(1);
        addPiece(edge.get(), cutFramePiece(pStyle->lFramePart[nLCorner], thickness, false, outerIsTopOrLeft));
    }
    TVK_ASSERT(isNULL(pStyle->lFramePart[nLSide]) == isNULL(pStyle->lFramePart[nRSide]));
    TVK_ASSERT(pStyle->bFrameFixed[nLSide] == pStyle->bFrameFixed[nRSide]);
    if (pStyle->bFrameFixed[nLSide])
        TVK_ASSERT(pStyle->bFrameFixed[nMid] || isNULL(pStyle->lFramePart[nMid]));

    // Corners are subtracted for vertical edges too, leaving room for the corner rows above and
    // below. span is clamped, so corners longer than the edge leave no pieces.
    int32_t span = length - extentOf(pStyle->lFramePart[nLCorner], vertical) -
                   extentOf(pStyle->lFramePart[nRCorner], vertical);
    if (span < 0)
        span = 0;
    // The middle is cut to thickness across the edge; its extent along the edge is unchanged.
    TVK::SmartPtr<Image> pMid = cutFramePiece(pStyle->lFramePart[nMid], thickness, vertical, outerIsTopOrLeft);

    // Example: a span of 68 with a middle 10 long gives 6 whole pieces and a last piece of its
    // first 8 pixels.
    if (isNULL(pStyle->lFramePart[nLSide])) {
        TVK_ASSERT(notNULL(pMid));
        const int32_t e = extentOf(pMid, vertical);
        if (e < 1)
            throwMissingPart(m_sName, pStyle, styleName, nMid, "usable ");
        const int32_t n = span / e;
        for (int32_t i = 0; i < n; ++i) {
            next();
            addPiece(edge.get(), pMid);
        }
        const int32_t r = span - n * e;
        if (r > 0) {
            next();
            addPiece(edge.get(), startOf(pMid, vertical, 0, r));
        }
    } else {
        // The single middle piece takes its length off the span. The rest is split between the
        // sides, the left getting the smaller half when it is odd.
        if (notNULL(pStyle->lFramePart[nMid]))
            span -= extentOf(pMid, vertical);
        const int32_t half = span / 2;
        const TVK::SmartPtr<Image>& first = pStyle->lFramePart[nLSide];
        const int32_t e = extentOf(first, vertical);
        if (e < 1)
            throwMissingPart(m_sName, pStyle, styleName, nLSide, "usable ");
        // The partial first piece ends one pixel short of the part's end:
        // the themes' side pieces were drawn for that cut.
        const int32_t r = half % e;
        // Example: a span of 50 with sides 8 long. The left half of 25 gives a 1-pixel piece cut
        // from offset 6, then 3 whole pieces; the right's 25 gives 3 whole pieces and a 1-pixel
        // piece from the start.
        if (r > 0) {
            next();
            addPiece(edge.get(), startOf(first, vertical, e - r - 1, r));
        }
        for (int32_t i = 0; i < half / e; ++i) {
            next();
            addPiece(edge.get(), first);
        }
        if (notNULL(pStyle->lFramePart[nMid])) {
            next();
            addPiece(edge.get(), pStyle->lFramePart[nMid]);
        }
        const TVK::SmartPtr<Image>& second = pStyle->lFramePart[nRSide];
        const int32_t rest = span - half;
        const int32_t e2 = extentOf(second, vertical);
        if (e2 < 1)
            throwMissingPart(m_sName, pStyle, styleName, nRSide, "usable ");
        for (int32_t i = 0; i < rest / e2; ++i) {
            next();
            addPiece(edge.get(), second);
        }
        const int32_t r2 = rest % e2;
        if (r2 > 0) {
            next();
            addPiece(edge.get(), startOf(second, vertical, 0, r2));
        }
    }

    // The right corner closes the row, cut to the same thickness as the left one.
    if (!vertical) {
        TVK_ASSERT(notNULL(pStyle->lFramePart[nRCorner]));
        edge->newCell(1);
        addPiece(edge.get(), cutFramePiece(pStyle->lFramePart[nRCorner], thickness, false, outerIsTopOrLeft));
    }
    return edge;
}

TVK::SmartPtr<Table> Theme::buildFrameTable(GameMode* mode, int32_t width, int32_t height, const char* styleName)
{
    TVK_TRACE();
    FrameStyle* style = getFrameStyle(styleName);
    int32_t w = width, h = height;
    // The table is built at the fitted size, the same size createFrameImage would use.
    fitFrameSize(&w, &h, styleName);
    const TVK::SmartPtr<Image> back = style->lFramePart[FRAME_BACK];
    // A usable back is needed to tile the centre, and its size is divided by below.
    if (!back || back->getWidth() < 1 || back->getHeight() < 1)
        throwMissingPart(m_sName, style, styleName, FRAME_BACK, "usable ");

    TVK::SmartPtr<Table> frame(new Table(mode));
    frame->setLayerDepths(0, 1);

    // An edge of side parts only has no middle picture to measure across:
    // its side part, or else its corner, gives the thickness.
    int32_t tT = thicknessOf(style, false, {FRAME_TOP, FRAME_TL, FRAME_UL});
    int32_t tB = thicknessOf(style, false, {FRAME_BOTTOM, FRAME_BL, FRAME_LL});
    int32_t tL = thicknessOf(style, true, {FRAME_LEFT, FRAME_LT, FRAME_UL});
    int32_t tR = thicknessOf(style, true, {FRAME_RIGHT, FRAME_RT, FRAME_UR});
    // When the two thicknesses exceed the size, the excess is taken off both, the top (or left)
    // losing the smaller half. Example: 10 and 9 in a height of 15 give an excess of 4, leaving 8
    // and 7.
    if (tT + tB > h) {
        const int32_t x = tT + tB - h;
        tT -= x / 2;
        tB -= x - x / 2;
    }
    if (tL + tR > w) {
        const int32_t x = tL + tR - w;
        tL -= x / 2;
        tR -= x - x / 2;
    }

    TVK::SmartPtr<Table> top =
        buildFrameEdge(mode, false, w, tT, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, FRAME_UR, styleName);
    TVK::SmartPtr<Table> bottom =
        buildFrameEdge(mode, false, w, tB, FRAME_LL, FRAME_BL, FRAME_BOTTOM, FRAME_BR, FRAME_LR, styleName);
    TVK::SmartPtr<Table> left =
        buildFrameEdge(mode, true, h, tL, FRAME_UL, FRAME_LT, FRAME_LEFT, FRAME_LB, FRAME_LL, styleName);
    TVK::SmartPtr<Table> right =
        buildFrameEdge(mode, true, h, tR, FRAME_UR, FRAME_RT, FRAME_RIGHT, FRAME_RB, FRAME_LR, styleName);
    // The centre gets what the built left and right edges leave of the width, and the top and
    // bottom of the height. Each is clamped to 0 when the edges overlap.
    int32_t cW = w - left->getWidth() - right->getWidth();
    int32_t cH = h - top->getHeight() - bottom->getHeight();
    if (cW < 0)
        cW = 0;
    if (cH < 0)
        cH = 0;

    // The centre: whole back pictures from the top-left, the rest of each
    // row and the last row cut from the back's top-left corner.
    TVK::SmartPtr<Table> centre(new Table(mode));
    centre->setLayerDepths(0, 1);
    const int32_t bw = back->getWidth();
    const int32_t bh = back->getHeight();
    // pieceA ends each full row, pieceB fills the last, partial row, and pieceZ is that row's
    // corner. Example: cW 70 with a back 32 wide gives two whole backs and a pieceA 6 wide.
    const TVK::SmartPtr<Image> pieceA = cW % bw ? back->subImage(0, 0, cW % bw, bh) : TVK::SmartPtr<Image>();
    const TVK::SmartPtr<Image> pieceB = cH % bh ? back->subImage(0, 0, bw, cH % bh) : TVK::SmartPtr<Image>();
    const TVK::SmartPtr<Image> pieceZ =
        (cW % bw && cH % bh) ? back->subImage(0, 0, cW % bw, cH % bh) : TVK::SmartPtr<Image>();
    // Each whole piece is followed by a new cell, so the partial piece sits in the row's last
    // cell.
    auto fillRow = [&](const TVK::SmartPtr<Image>& whole, const TVK::SmartPtr<Image>& rest) {
        int32_t remaining = cW;
        while (remaining >= bw) {
            remaining -= bw;
            addPiece(centre.get(), whole);
            centre->newCell(1);
        }
        if (remaining > 0)
            addPiece(centre.get(), rest);
    };
    for (int32_t remaining = cH; remaining >= bh; remaining -= bh) {
        fillRow(back, pieceA);
        centre->newRow();
    }
    // When cH is a multiple of the back's height, pieceB and pieceZ are null and addPiece skips
    // them, so the last row shows no pictures.
    fillRow(pieceB, pieceZ);

    const TVK::SmartPtr<IVisualObject> cells[] = {top, left, centre, right, bottom};
    // The top spans three cells, then come left, centre and right in one row, then the bottom
    // spanning three. The corners are inside the top and bottom tables.
    frame->newCell(3);
    frame->addObject(cells[0], PIECE_FLAGS);
    frame->newRow();
    frame->addObject(cells[1], PIECE_FLAGS);
    frame->newCell(1);
    frame->addObject(cells[2], PIECE_FLAGS);
    frame->newCell(1);
    frame->addObject(cells[3], PIECE_FLAGS);
    frame->newRow();
    frame->newCell(3);
    frame->addObject(cells[4], PIECE_FLAGS);

    struct DecoratedPart {
        int32_t part;
        int32_t flags;
    };
    // Each decorated part with the alignment its sprite is attached by: edge middles centred on
    // their side, corners in their corner.
    static const DecoratedPart DECORATED[] = {{FRAME_TOP, Font::ALIGN_HCENTER | Font::ALIGN_TOP},
                                              {FRAME_BOTTOM, Font::ALIGN_HCENTER | Font::ALIGN_BOTTOM},
                                              {FRAME_LEFT, Font::ALIGN_LEFT | Font::ALIGN_VCENTER},
                                              {FRAME_RIGHT, Font::ALIGN_RIGHT | Font::ALIGN_VCENTER},
                                              {FRAME_UL, Font::ALIGN_LEFT | Font::ALIGN_TOP},
                                              {FRAME_UR, Font::ALIGN_RIGHT | Font::ALIGN_TOP},
                                              {FRAME_LL, Font::ALIGN_LEFT | Font::ALIGN_BOTTOM},
                                              {FRAME_LR, Font::ALIGN_RIGHT | Font::ALIGN_BOTTOM}};
    // At most one decoration per part. From a random start, the first one with a picture that fits
    // the fitted frame size, or that ignores size, is attached.
    for (const DecoratedPart& decorated : DECORATED) {
        const TVK::List<Decoration*>& decorations = style->lDecorations[decorated.part];
        const int32_t count = decorations.getLength();
        if (count == 0)
            continue;
        const int32_t start = m_random.nextInt(0, count - 1);
        for (int32_t i = 0; i < count; ++i) {
            const Decoration* decoration = decorations.at((start + i) % count);
            const TVK::SmartPtr<Image>& image = decoration->pImage;
            if (!image || (!decoration->bIgnoreSize && (image->getWidth() > w || image->getHeight() > h)))
                continue;
            TVK::SmartPtr<Sprite> sprite(new Sprite(image, 0, 0, 0));
            // The sprite is added to the mode only when one is given; it is attached to the frame
            // either way.
            if (mode)
                mode->addSprite(sprite);
            frame->attachSprite(sprite, decorated.flags, 1);
            break;
        }
    }
    return frame;
}
