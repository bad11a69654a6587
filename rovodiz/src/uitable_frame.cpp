// Everything around a table's grid: its theme frame, the sprites attached to
// its box, named objects and taking its contents out of the mode.
#include "uitable.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"
#include "theme.h"

#include "tvk2/error.h"

#include <cstdint>

namespace {

// The spelling of the checks, kept for their messages.
template <class T>
inline bool notNULL(const TVK::SmartPtr<T>& p)
{
    return !p.isNull();
}

} // namespace

Table::~Table()
{
    TVK_TRACE();
    // Deleting the records here empties the list that destroyContents walks through
    // removeAttachedSprites, so that path takes no attached sprite out of its mode.
    m_lAttached.deleteAll();
    if (m_bOwnsContents)
        destroyContents();
}

void Table::takeOutOfMode(const TVK::SmartPtr<Sprite>& sprite)
{
    // A null sprite, or one that is in no mode, is left as it is.
    if (sprite && sprite->getMode())
        sprite->getMode()->removeSprite(sprite);
}

// ---- Frame

void Table::setFrameStyle(const TVK::String& styleName)
{
    // Nothing is rebuilt here: the style is part of the frame key, so the next updateFrame sees a
    // changed key and builds a new frame table.
    m_bHasFrame = true;
    m_sFrameStyle = styleName;
}

void Table::getOuterSize(int32_t* width, int32_t* height, bool includeFrame)
{
    TVK_TRACE();
    getSize(width, height);
    if (includeFrame && m_bHasFrame) {
        // Only the content size grows by the border. For example, content 200 by 100 with a border
        // of 10 on each side gives 220 by 120.
        const Rect border = GameApp::getApp()->getTheme()->getFrameBorder(m_sFrameStyle.c_str());
        *width += border.left + border.right;
        *height += border.top + border.bottom;
    }
}

void Table::setOuterSize(int32_t width, int32_t height, bool includeFrame)
{
    TVK_TRACE();
    if (includeFrame && m_bHasFrame) {
        // This is the inverse of getOuterSize. With borders of 8 left and 8 right, an outer width
        // of 300 asks for content 284, and setSize applies only the dimensions in the size flags.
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
        // The content's top-left corner lies the border's left and top inside the outer corner;
        // margins are not counted.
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
        // With the frame off, the old table leaves the mode and the key is reset, so switching the
        // frame on again builds afresh.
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
    // The frame encloses content, margins and border. For example, content 200, margins 5 and 5,
    // and borders 10 and 10 give w0 230.
    const int32_t w0 = m_nWidth + border.left + border.right + m_nMarginLeft + m_nMarginRight;
    const int32_t h0 = m_nHeight + border.top + border.bottom + m_nMarginTop + m_nMarginBottom;
    int32_t w = w0, h = h0;
    // The theme may change w and h to a size its frame can take; the growth over w0 and h0 is
    // split on both sides below.
    theme->fitFrameSize(&w, &h, style);
    // The style's name belongs to the remembered frame key: another style of the same border
    // and fitted size must still be drawn as itself.
    const TVK::String frameKey = border.toString() + TVK::String::format(" %d %d %s", w, h, style);
    // A remembered key means a frame table exists; both places that drop the table also reset the
    // key.
    TVK_ASSERT(notNULL(m_pFrameTable) || m_sOldFrameSpec == "");

    // Back off by margin and border, then by half the theme's growth, so the content stays
    // centred. For example, x 100, margin 5, border 10, and w0 230 fitted to 240: 100 - 5 - 5 - 10
    // = 80. An odd growth of 3 moves it by 1 (integer division).
    const float frameX = m_position.x - m_nMarginLeft - (w - w0) / 2 - border.left;
    const float frameY = m_position.y - m_nMarginTop - (h - h0) / 2 - border.top;
    bool built = false;
    // The frame is rebuilt only when the border, fitted size or style differ; a mere move keeps
    // the same frame table.
    if (frameKey != m_sOldFrameSpec) {
        if (m_pFrameTable)
            m_pFrameTable->removeFromMode();
        m_pFrameTable = theme->buildFrameTable(m_pMode, w, h, style);
        // A frame built while the table is hidden takes on its hidden state at once.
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
    // The frame follows the table's depth, which may have changed since the last update.
    if (m_pFrameTable->getDepth() != getDepth())
        m_pFrameTable->setDepth(getDepth());
    m_sOldFrameSpec = frameKey;
    // Attached sprites are repositioned on each frame update, as the table's position or depth may
    // have moved.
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
    // The sprite is placed at once, so one attached after layout lands on its point without
    // another layout.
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
        // Only the content box counts. For example, x 100 and w 200 give 300 for right, 200 for
        // centre (w / 2 rounds down) and 100 otherwise; right wins when both right and centre are
        // set.
        const int32_t px = (flags & Font::ALIGN_RIGHT) ? x + w : (flags & Font::ALIGN_HCENTER) ? x + w / 2 : x;
        const int32_t py = (flags & Font::ALIGN_BOTTOM) ? y + h : (flags & Font::ALIGN_VCENTER) ? y + h / 2 : y;
        attached->pSprite->setPosition(px, py);
        // The depth is refreshed too, so a new table depth carries each sprite's offset along.
        attached->pSprite->setDepth(getDepth() + attached->nDepthOffset);
    }
}

void Table::removeAttachedSprites()
{
    TVK_TRACE();
    // Each sprite leaves its mode before the records are deleted.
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
    // On an empty table getLastCell makes a row and a cell with no layers, so this throws.
    TVK::SmartPtr<Cell> cell = getLastCell();
    if (cell->lLayers.isEmpty())
        TVK_THROWF(TVK::BadStateException, "Table::setObjectName : no object in the last cell to name '%s'",
                   name.c_str());
    // A name already in use is overwritten; the entry keeps its object even after clear or
    // removeFromMode.
    m_hNamedObjects.set(name, cell->lLayers.last()->pObject);
}

TVK::SmartPtr<IVisualObject> Table::findObject(const TVK::String& name)
{
    TVK_TRACE();
    // Own names win. Nested tables are then searched in order of addition, each searching its own
    // nested tables before the next one.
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
    // The frame table's sprites come first in the list.
    if (recursive && m_pFrameTable)
        sprites.appendAll(m_pFrameTable->collectSprites(true));
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = c->value->lLayers.getHead(); l; l = l->next) {
                const TVK::SmartPtr<IVisualObject>& object = l->value->pObject;
                // A layer holding neither a sprite nor a table adds nothing.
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
                    // Nested tables are destroyed or only removed from the mode, depending on the
                    // caller.
                    if (destroyNested)
                        table->destroyContents();
                    else
                        table->removeFromMode();
                }
                // The layer stays in its cell with no object, so the row, cell and layer counts
                // are unchanged.
                l->value->pObject = TVK::SmartPtr<IVisualObject>();
            }
        }
    }
    // The measured objects are gone, so the sizes are computed again at the next layout.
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
        // The frame is switched off so a later updateFrame builds nothing; without a frame table,
        // m_bHasFrame keeps its value.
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
    // Dropping the rows makes getRowCount 0; the next newCell starts a fresh row.
    m_lRows.clear();
    m_bSizesValid = false;
}
