// Everything around a table's grid: its theme frame, the sprites attached to
// its box, named objects, taking its contents out of the mode, and the
// theme's frame tables themselves.
#include "uitable.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"
#include "theme.h"

#include "tvk2/error.h"

#include <cstdint>

namespace {

// The spellings of the checks, kept for their messages.
template <class T>
inline bool notNULL(const TVK::SmartPtr<T>& p)
{
    return !p.isNull();
}

template <class T>
inline bool isNULL(const TVK::SmartPtr<T>& p)
{
    return p.isNull();
}

const char* const PART_NAMES[FRAME_PART_COUNT] = {"top", "bottom", "left", "right", "ul", "ur",
                                                  "ll",  "lr",     "lt",   "lb",    "rt", "rb",
                                                  "tl",  "tr",     "bl",   "br",    "back"};

// Alignment of the objects of frame tables: left and top.
const int32_t PIECE_FLAGS = 0x09;

int32_t extentOf(const TVK::SmartPtr<Image>& picture, bool vertical)
{
    return picture ? picture->getExtent(vertical) : 0;
}

// The size across an edge: the first part that has a picture.
int32_t thicknessOf(const FrameStyle* style, bool vertical, std::initializer_list<int32_t> parts)
{
    for (int32_t part : parts) {
        if (style->lFramePart[part])
            return style->lFramePart[part]->getExtent(!vertical);
    }
    return 0;
}

// A frame table is asked for long after the theme was read: the message
// points at the line of the theme file that started the style.
[[noreturn]] void throwMissingPiece(const TVK::String& themeName, const FrameStyle* style, const char* styleName,
                                    int32_t part)
{
    TVK_TRACE();
    const TVK::String problem = TVK::String::format("Theme : frame style '%s' has no usable %s picture",
                                                    styleName ? styleName : "", PART_NAMES[part]);
    if (themeName.isEmpty() || style->nLine < 1)
        TVK_THROW(TVK::BadStateException, problem.c_str());
    TVK_THROWF(TVK::BadStateException, "theme \"%s\" line %d: %s", themeName.c_str(), style->nLine, problem.c_str());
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
    if (length < 1)
        return TVK::SmartPtr<Image>();
    if (vertical)
        return picture->subImage(0, from, picture->getWidth(), length);
    return picture->subImage(from, 0, length, picture->getHeight());
}

} // namespace

Table::~Table()
{
    TVK_TRACE();
    m_lAttached.deleteAll();
    if (m_bOwnsContents)
        destroyContents();
}

void Table::takeOutOfMode(const TVK::SmartPtr<Sprite>& sprite)
{
    if (sprite && sprite->getMode())
        sprite->getMode()->removeSprite(sprite);
}

// ---- Frame

void Table::setFrameStyle(const TVK::String& styleName)
{
    m_bHasFrame = true;
    m_sFrameStyle = styleName;
}

void Table::getOuterSize(int32_t* width, int32_t* height, bool includeFrame)
{
    TVK_TRACE();
    getSize(width, height);
    if (includeFrame && m_bHasFrame) {
        const Rect border = GameApp::getApp()->getTheme()->getFrameBorder(m_sFrameStyle.c_str());
        *width += border.left + border.right;
        *height += border.top + border.bottom;
    }
}

void Table::setOuterSize(int32_t width, int32_t height, bool includeFrame)
{
    TVK_TRACE();
    if (includeFrame && m_bHasFrame) {
        const Rect border = GameApp::getApp()->getTheme()->getFrameBorder(m_sFrameStyle.c_str());
        width -= border.left + border.right;
        height -= border.top + border.bottom;
    }
    setSize(width, height);
}

void Table::setOuterPosition(int32_t x, int32_t y, bool includeFrame)
{
    TVK_TRACE();
    if (includeFrame && m_bHasFrame) {
        const Rect border = GameApp::getApp()->getTheme()->getFrameBorder(m_sFrameStyle.c_str());
        x += border.left;
        y += border.top;
    }
    setPosition(x, y);
}

void Table::updateFrame()
{
    TVK_TRACE();
    if (!m_bHasFrame) {
        if (m_pFrameTable) {
            m_pFrameTable->removeFromMode();
            m_pFrameTable = TVK::SmartPtr<Table>();
        }
        m_sOldFrameSpec = "";
        return;
    }
    TVK::SmartPtr<Theme> theme = GameApp::getApp()->getTheme();
    const char* style = m_sFrameStyle.c_str();
    const Rect border = theme->getFrameBorder(style);
    const int32_t w0 = m_nWidth + border.left + border.right + m_nMarginLeft + m_nMarginRight;
    const int32_t h0 = m_nHeight + border.top + border.bottom + m_nMarginTop + m_nMarginBottom;
    int32_t w = w0, h = h0;
    theme->fitFrameSize(&w, &h, style);
    // The style's name belongs to the remembered frame key: another style of the same border
    // and fitted size must still be drawn as itself.
    const TVK::String frameKey = border.toString() + TVK::String::format(" %d %d %s", w, h, style);
    TVK_ASSERT(notNULL(m_pFrameTable) || m_sOldFrameSpec == "");

    const float frameX = m_position.x - m_nMarginLeft - (w - w0) / 2 - border.left;
    const float frameY = m_position.y - m_nMarginTop - (h - h0) / 2 - border.top;
    bool built = false;
    if (frameKey != m_sOldFrameSpec) {
        if (m_pFrameTable)
            m_pFrameTable->removeFromMode();
        m_pFrameTable = theme->buildFrameTable(m_pMode, w, h, style);
        if (!m_bVisible)
            m_pFrameTable->setVisible(false);
        built = true;
    }
    // A new frame table has never been laid out: it is placed even when it
    // already stands at the right point.
    float x = 0, y = 0;
    m_pFrameTable->getPosition(&x, &y);
    if (built || x != frameX || y != frameY)
        m_pFrameTable->setPosition(frameX, frameY);
    if (m_pFrameTable->getDepth() != getDepth())
        m_pFrameTable->setDepth(getDepth());
    m_sOldFrameSpec = frameKey;
    positionAttachedSprites();
}

// ---- Attached sprites

void Table::attachSprite(const TVK::SmartPtr<Sprite>& sprite, int32_t flags, int32_t depthOffset)
{
    TVK_TRACE();
    TVK_ASSERT(notNULL(sprite));
    AttachedSprite* attached = new AttachedSprite{sprite, sprite.cast<AnimSprite>(), flags, depthOffset};
    m_lAttached.append(attached);
    if (attached->pAnimSprite)
        sprite->addController(new SCPlayAnimation(false));
    positionAttachedSprites();
}

void Table::positionAttachedSprites()
{
    TVK_TRACE();
    int32_t x = 0, y = 0, w = 0, h = 0;
    getPosition(&x, &y);
    getSize(&w, &h);
    for (TVK::ListNode<AttachedSprite*>* n = m_lAttached.getHead(); n; n = n->next) {
        const AttachedSprite* attached = n->value;
        const int32_t flags = attached->nFlags;
        const int32_t px = (flags & 0x02) ? x + w : (flags & 0x04) ? x + w / 2 : x;
        const int32_t py = (flags & 0x10) ? y + h : (flags & 0x20) ? y + h / 2 : y;
        attached->pSprite->setPosition(px, py);
        attached->pSprite->setDepth(getDepth() + attached->nDepthOffset);
    }
}

void Table::removeAttachedSprites()
{
    TVK_TRACE();
    for (TVK::ListNode<AttachedSprite*>* n = m_lAttached.getHead(); n; n = n->next)
        takeOutOfMode(n->value->pSprite);
    m_lAttached.deleteAll();
}

TVK::List<TVK::SmartPtr<Sprite>> Table::getAttachedSprites() const
{
    TVK::List<TVK::SmartPtr<Sprite>> sprites;
    for (TVK::ListNode<AttachedSprite*>* n = m_lAttached.getHead(); n; n = n->next)
        sprites.append(n->value->pSprite);
    return sprites;
}

// ---- Named objects

void Table::setObjectName(const TVK::String& name)
{
    TVK_TRACE();
    TVK::SmartPtr<Cell> cell = getLastCell();
    if (cell->lLayers.isEmpty())
        TVK_THROWF(TVK::BadStateException, "Table::setObjectName : no object in the last cell to name '%s'",
                   name.c_str());
    m_hNamedObjects.set(name, cell->lLayers.last()->pObject);
}

TVK::SmartPtr<IVisualObject> Table::findObject(const TVK::String& name)
{
    TVK_TRACE();
    if (m_hNamedObjects.hasKey(name))
        return m_hNamedObjects.get(name);
    for (TVK::ListNode<TVK::SmartPtr<Table>>* n = m_lNestedTables.getHead(); n; n = n->next) {
        TVK::SmartPtr<IVisualObject> found = n->value->findObject(name);
        if (found)
            return found;
    }
    return TVK::SmartPtr<IVisualObject>();
}

// ---- Contents

TVK::List<TVK::SmartPtr<Sprite>> Table::collectSprites(bool recursive)
{
    TVK_TRACE();
    TVK::List<TVK::SmartPtr<Sprite>> sprites;
    if (recursive && m_pFrameTable)
        sprites.appendAll(m_pFrameTable->collectSprites(true));
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = c->value->lLayers.getHead(); l; l = l->next) {
                const TVK::SmartPtr<IVisualObject>& object = l->value->pObject;
                if (TVK::SmartPtr<Sprite> sprite = object.cast<Sprite>())
                    sprites.append(sprite);
                else if (recursive && object.cast<Table>())
                    sprites.appendAll(object.cast<Table>()->collectSprites(true));
            }
        }
    }
    return sprites;
}

void Table::releaseContents(bool destroyNested)
{
    TVK_TRACE();
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = c->value->lLayers.getHead(); l; l = l->next) {
                TVK::SmartPtr<IVisualObject> object = l->value->pObject;
                if (TVK::SmartPtr<Sprite> sprite = object.cast<Sprite>()) {
                    takeOutOfMode(sprite);
                } else if (TVK::SmartPtr<Table> table = object.cast<Table>()) {
                    if (destroyNested)
                        table->destroyContents();
                    else
                        table->removeFromMode();
                }
                l->value->pObject = TVK::SmartPtr<IVisualObject>();
            }
        }
    }
    m_bSizesValid = false;
    removeAttachedSprites();
}

void Table::removeFromMode()
{
    TVK_TRACE();
    releaseContents(false);
}

void Table::destroyContents()
{
    TVK_TRACE();
    releaseContents(true);
    if (m_pFrameTable) {
        m_bHasFrame = false;
        m_pFrameTable->destroyContents();
        m_pFrameTable = TVK::SmartPtr<Table>();
        // Forgotten with the frame table, so that switching the frame on again
        // builds a new one instead of failing the frame update's check.
        m_sOldFrameSpec = "";
    }
}

void Table::clear()
{
    TVK_TRACE();
    removeFromMode();
    m_lRows.clear();
    m_bSizesValid = false;
}

// ---- Frame tables

TVK::SmartPtr<Image> cutFramePiece(const TVK::SmartPtr<Image>& picture, int32_t thickness, bool vertical,
                                   bool outerIsTopOrLeft)
{
    TVK_TRACE();
    if (!picture)
        return picture;
    const int32_t across = picture->getExtent(!vertical);
    if (across <= thickness)
        return picture;
    if (thickness < 1)
        return TVK::SmartPtr<Image>();
    const int32_t from = outerIsTopOrLeft ? 0 : across - thickness;
    if (vertical)
        return picture->subImage(from, 0, thickness, picture->getHeight());
    return picture->subImage(0, from, picture->getWidth(), thickness);
}

TVK::SmartPtr<Table> Theme::buildFrameEdge(GameMode* mode, bool vertical, int32_t length, int32_t thickness,
                                           int32_t nLCorner, int32_t nLSide, int32_t nMid, int32_t nRSide,
                                           int32_t nRCorner, const char* styleName)
{
    TVK_TRACE();
    FrameStyle* pStyle = getFrameStyle(styleName);
    TVK::SmartPtr<Table> edge(new Table(mode));
    edge->setLayerDepths(0, 1);
    const bool outerIsTopOrLeft = nLCorner == FRAME_UL;
    auto next = [&]() {
        if (vertical)
            edge->newRow();
        else
            edge->newCell(1);
    };

    if (!vertical) {
        TVK_ASSERT(notNULL(pStyle->lFramePart[nLCorner]));
        edge->newCell(1);
        addPiece(edge.get(), cutFramePiece(pStyle->lFramePart[nLCorner], thickness, false, outerIsTopOrLeft));
    }
    TVK_ASSERT(isNULL(pStyle->lFramePart[nLSide]) == isNULL(pStyle->lFramePart[nRSide]));
    TVK_ASSERT(pStyle->bFrameFixed[nLSide] == pStyle->bFrameFixed[nRSide]);
    if (pStyle->bFrameFixed[nLSide])
        TVK_ASSERT(pStyle->bFrameFixed[nMid] || isNULL(pStyle->lFramePart[nMid]));

    int32_t span = length - extentOf(pStyle->lFramePart[nLCorner], vertical) -
                   extentOf(pStyle->lFramePart[nRCorner], vertical);
    if (span < 0)
        span = 0;
    TVK::SmartPtr<Image> pMid = cutFramePiece(pStyle->lFramePart[nMid], thickness, vertical, outerIsTopOrLeft);

    if (isNULL(pStyle->lFramePart[nLSide])) {
        TVK_ASSERT(notNULL(pMid));
        const int32_t e = extentOf(pMid, vertical);
        if (e < 1)
            throwMissingPiece(m_sName, pStyle, styleName, nMid);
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
        if (notNULL(pStyle->lFramePart[nMid]))
            span -= extentOf(pMid, vertical);
        const int32_t half = span / 2;
        const TVK::SmartPtr<Image>& first = pStyle->lFramePart[nLSide];
        const int32_t e = extentOf(first, vertical);
        if (e < 1)
            throwMissingPiece(m_sName, pStyle, styleName, nLSide);
        // The partial first piece ends one pixel short of the part's end:
        // the themes' side pieces were drawn for that cut.
        const int32_t r = half % e;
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
            throwMissingPiece(m_sName, pStyle, styleName, nRSide);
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
    fitFrameSize(&w, &h, styleName);
    const TVK::SmartPtr<Image> back = style->lFramePart[FRAME_BACK];
    if (!back || back->getWidth() < 1 || back->getHeight() < 1)
        throwMissingPiece(m_sName, style, styleName, FRAME_BACK);

    TVK::SmartPtr<Table> frame(new Table(mode));
    frame->setLayerDepths(0, 1);

    // An edge of side parts only has no middle picture to measure across:
    // its side part, or else its corner, gives the thickness.
    int32_t tT = thicknessOf(style, false, {FRAME_TOP, FRAME_TL, FRAME_UL});
    int32_t tB = thicknessOf(style, false, {FRAME_BOTTOM, FRAME_BL, FRAME_LL});
    int32_t tL = thicknessOf(style, true, {FRAME_LEFT, FRAME_LT, FRAME_UL});
    int32_t tR = thicknessOf(style, true, {FRAME_RIGHT, FRAME_RT, FRAME_UR});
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
    const TVK::SmartPtr<Image> pieceA = cW % bw ? back->subImage(0, 0, cW % bw, bh) : TVK::SmartPtr<Image>();
    const TVK::SmartPtr<Image> pieceB = cH % bh ? back->subImage(0, 0, bw, cH % bh) : TVK::SmartPtr<Image>();
    const TVK::SmartPtr<Image> pieceZ =
        (cW % bw && cH % bh) ? back->subImage(0, 0, cW % bw, cH % bh) : TVK::SmartPtr<Image>();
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
    fillRow(pieceB, pieceZ);

    const TVK::SmartPtr<IVisualObject> cells[] = {top, left, centre, right, bottom};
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
    static const DecoratedPart DECORATED[] = {{FRAME_TOP, 0x0c}, {FRAME_BOTTOM, 0x14}, {FRAME_LEFT, 0x21},
                                              {FRAME_RIGHT, 0x22}, {FRAME_UL, 0x09},   {FRAME_UR, 0x0a},
                                              {FRAME_LL, 0x11},  {FRAME_LR, 0x12}};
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
            if (mode)
                mode->addSprite(sprite);
            frame->attachSprite(sprite, decorated.flags, 1);
            break;
        }
    }
    return frame;
}
