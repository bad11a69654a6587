// The table's grid: building it, computing column widths and row heights,
// and placing the objects of its cells.
#include "uitable.h"

#include "font.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The width need of a cell that spans several columns, settled after every
// single-column cell has been measured.
struct Constraint {
    int32_t first;
    int32_t last;  // inclusive
    int32_t width;
};

} // namespace

// Starts visible, empty and unsized, with setSize allowed to set both axes. Under the default
// layer depths a cell's first layer sits 3 above the table's depth and each later layer 10 above
// the one before.
Table::Table(GameMode* mode)
    : m_bVisible(true),
      m_nWidth(0),
      m_nHeight(0),
      m_bSizesValid(false),
      m_nRequestedWidth(0),
      m_nRequestedHeight(0),
      m_nColumnSpacing(0),
      m_nRowSpacing(0),
      m_bHasFrame(false),
      m_nDepth(0),
      m_bOwnsContents(false),
      m_pMode(mode),
      m_nSizeFlags(SET_WIDTH | SET_HEIGHT),
      m_nMarginTop(0),
      m_nMarginLeft(0),
      m_nMarginBottom(0),
      m_nMarginRight(0),
      m_hNamedObjects(97),
      m_nFirstLayerDepth(3),
      m_nLayerDepthStep(10)
{
    TVK_TRACE();
}

// The argument is not used. Each call appends an empty row that later cells go into.
void Table::newRow(int32_t)
{
    TVK_TRACE();
    m_lRows.append(TVK::SmartPtr<Row>(new Row()));
}

// Creates a first row when none exists, so a cell can be added before any newRow call.
void Table::newCell(int32_t span)
{
    TVK_TRACE();
    if (m_lRows.isEmpty())
        newRow();
    m_lRows.last()->lCells.append(TVK::SmartPtr<Cell>(new Cell(span)));
}

// Creates a row and a span-1 cell as needed, so addObject and setCellFlags always have a cell to
// act on.
TVK::SmartPtr<Cell> Table::getLastCell()
{
    TVK_TRACE();
    if (m_lRows.isEmpty())
        newRow();
    if (m_lRows.last()->lCells.isEmpty())
        newCell(1);
    return m_lRows.last()->lCells.last();
}

// Does not lay out again; it only marks sizes stale, so the new object is placed on the next
// layout, relayout, setPosition or setDepth. A sprite that has no mode yet is handed to the
// table's mode, and a nested table is also kept in m_lNestedTables.
void Table::addObject(const TVK::SmartPtr<IVisualObject>& object, int32_t flags)
{
    TVK_TRACE();
    TVK_ASSERT(!object.isNull());
    getLastCell()->lLayers.append(TVK::SmartPtr<CellLayer>(new CellLayer(object, flags)));
    TVK::SmartPtr<Sprite> sprite = object.cast<Sprite>();
    if (sprite && !sprite->getMode() && m_pMode)
        m_pMode->addSprite(sprite);
    TVK::SmartPtr<Table> table = object.cast<Table>();
    if (table)
        m_lNestedTables.append(table);
    m_bSizesValid = false;
}

void Table::setCellFlags(int32_t flags)
{
    TVK_TRACE();
    getLastCell()->nFlags = flags;
}

// Takes effect only on the next layout; no relayout is done here.
void Table::setLayerDepths(int32_t firstLayerDepth, int32_t layerDepthStep)
{
    m_nFirstLayerDepth = firstLayerDepth;
    m_nLayerDepthStep = layerDepthStep;
}

// Unlike setMargins, each spacing setter recomputes sizes and places the objects again at once.
void Table::setCellSpacing(int32_t spacing)
{
    TVK_TRACE();
    m_nRowSpacing = spacing;
    m_nColumnSpacing = spacing;
    relayout();
}

void Table::setRowSpacing(int32_t spacing)
{
    TVK_TRACE();
    m_nRowSpacing = spacing;
    relayout();
}

void Table::setColumnSpacing(int32_t spacing)
{
    TVK_TRACE();
    m_nColumnSpacing = spacing;
    relayout();
}

void Table::setMargins(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    m_nMarginTop = top;
    m_nMarginLeft = left;
    m_nMarginBottom = bottom;
    m_nMarginRight = right;
}

TVK::SmartPtr<Table::Row> Table::rowAt(int32_t row) const
{
    TVK_TRACE();
    return m_lRows.at(row);
}

int32_t Table::getRowCount() const
{
    return m_lRows.getLength();
}

int32_t Table::getCellCount(int32_t row) const
{
    TVK_TRACE();
    return rowAt(row)->lCells.getLength();
}

int32_t Table::getLayerCount(int32_t row, int32_t cell) const
{
    TVK_TRACE();
    return rowAt(row)->lCells.at(cell)->lLayers.getLength();
}

TVK::SmartPtr<IVisualObject> Table::getObject(int32_t row, int32_t cell, int32_t layer) const
{
    TVK_TRACE();
    return rowAt(row)->lCells.at(cell)->lLayers.at(layer)->pObject;
}

// Yields 0 by 0 for a null object. A nested table is measured through getOuterSize instead of its
// own getSize.
void Table::measureObject(IVisualObject* object, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    if (!object)
        return;
    if (Table* table = dynamic_cast<Table*>(object))
        table->getOuterSize(width, height, true);
    else
        object->getSize(width, height);
}

void Table::sizeObject(IVisualObject* object, int32_t width, int32_t height)
{
    if (!object)
        return;
    if (Table* table = dynamic_cast<Table*>(object))
        table->setOuterSize(width, height, true);
    else
        object->setSize(width, height);
}

// Has no null check; layout skips null objects before calling it.
void Table::placeObject(IVisualObject* object, int32_t x, int32_t y)
{
    if (Table* table = dynamic_cast<Table*>(object))
        table->setOuterPosition(x, y, true);
    else
        object->setPosition(x, y);
}

// Measures every cell, derives column widths and row heights, widens spanning cells' columns,
// stretches toward the requested size, then sizes every layer object to its cell. Cells fill
// columns left to right in each row; a cell never spans rows.
void Table::computeSizes()
{
    TVK_TRACE();
    m_nWidth = 0;
    m_nHeight = 0;
    std::vector<int32_t> columnWidths;
    std::vector<bool> stretchable;
    std::vector<int32_t> rowHeights;
    std::vector<Constraint> constraints;

    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        // The column cursor restarts at 0 for every row, so column i means the i-th column slot of
        // that row.
        size_t cursor = 0;
        int32_t rowHeight = 0;
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            Cell* cell = c->value.get();
            int32_t needWidth = 0, needHeight = 0;
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = cell->lLayers.getHead(); l; l = l->next) {
                int32_t w = 0, h = 0;
                measureObject(l->value->pObject.get(), &w, &h);
                needWidth = std::max(needWidth, w);
                needHeight = std::max(needHeight, h);
            }
            rowHeight = std::max(rowHeight, needHeight);
            // A span below one still covers its own column, so that the
            // column cursor always advances.
            const size_t span = static_cast<size_t>(std::max(cell->nSpan, 1));
            if (columnWidths.size() < cursor + span) {
                columnWidths.resize(cursor + span, 0);
                stretchable.resize(cursor + span, false);
            }
            // A column stays stretchable if any cell covering it lacks FLAG_FIXED_WIDTH.
            if (!(cell->nFlags & Cell::FLAG_FIXED_WIDTH)) {
                for (size_t i = cursor; i < cursor + span; ++i)
                    stretchable[i] = true;
            }
            if (span == 1)
                columnWidths[cursor] = std::max(columnWidths[cursor], needWidth);
            else
                constraints.push_back(Constraint{static_cast<int32_t>(cursor),
                                                 static_cast<int32_t>(cursor + span - 1), needWidth});
            cursor += span;
        }
        rowHeights.push_back(rowHeight);
    }

    // Constraints are applied in the order they were met, row by row, so an earlier one can widen
    // columns that a later one then measures.
    for (const Constraint& constraint : constraints) {
        int64_t sum = 0;
        int32_t zeroColumns = 0;
        for (int32_t i = constraint.first; i <= constraint.last; ++i) {
            sum += columnWidths[i];
            if (columnWidths[i] == 0)
                ++zeroColumns;
        }
        if (constraint.width <= sum)
            continue;
        // For example, a need of 101 over two zero-width columns gives each a share of 50, and the
        // last of them gets the leftover 1, making it 51.
        if (zeroColumns > 0) {
            // The empty columns alone take the need.
            const int32_t share = constraint.width / zeroColumns;
            int32_t lastZero = -1;
            for (int32_t i = constraint.first; i <= constraint.last; ++i) {
                if (columnWidths[i] == 0) {
                    columnWidths[i] = share;
                    lastZero = i;
                }
            }
            columnWidths[lastZero] += constraint.width - share * zeroColumns;
        } else {
            // Rescaled in proportion; the last column takes what truncation
            // left, so that the span adds up exactly.
            int64_t given = 0;
            for (int32_t i = constraint.first; i < constraint.last; ++i) {
                columnWidths[i] = static_cast<int32_t>(constraint.width * static_cast<int64_t>(columnWidths[i]) / sum);
                given += columnWidths[i];
            }
            columnWidths[constraint.last] = static_cast<int32_t>(constraint.width - given);
        }
    }

    const int32_t columns = static_cast<int32_t>(columnWidths.size());
    const int32_t rows = static_cast<int32_t>(rowHeights.size());
    int64_t widthSum = 0;
    for (int32_t w : columnWidths)
        widthSum += w;
    int64_t heightSum = 0;
    for (int32_t h : rowHeights)
        heightSum += h;

    const int32_t stretchCount = static_cast<int32_t>(std::count(stretchable.begin(), stretchable.end(), true));
    // For example, a requested width of 300 with 3 columns, a spacing of 10 and widths summing to
    // 200 gives an extra of 80. With two stretchable columns each grows by 40. An odd extra of 81
    // still gives 40 each, and the remainder of 1 is dropped.
    const int64_t extraWidth = m_nRequestedWidth - static_cast<int64_t>(columns - 1) * m_nColumnSpacing - widthSum;
    if (extraWidth > 0 && columns > 0 && stretchCount > 0) {
        const int32_t grow = static_cast<int32_t>(extraWidth / stretchCount);
        for (int32_t i = 0; i < columns; ++i) {
            if (stretchable[i])
                columnWidths[i] += grow;
        }
        widthSum += static_cast<int64_t>(grow) * stretchCount;
    }
    const int64_t extraHeight = m_nRequestedHeight - static_cast<int64_t>(rows - 1) * m_nRowSpacing - heightSum;
    // Every row grows by the same amount; there is no fixed-height flag for rows.
    if (extraHeight > 0 && rows > 0) {
        const int32_t grow = static_cast<int32_t>(extraHeight / rows);
        for (int32_t& h : rowHeights)
            h += grow;
        heightSum += static_cast<int64_t>(grow) * rows;
    }

    int32_t rowIndex = 0;
    // A cell's width is the sum of the columns it spans, without the spacing between them. For
    // example, a span of 2 over columns of 40 and 60 gives 100 even with a spacing of 10. The i <
    // columns bound only guards the index.
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next, ++rowIndex) {
        int32_t cursor = 0;
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            Cell* cell = c->value.get();
            const int32_t span = std::max(cell->nSpan, 1);
            int32_t width = 0;
            for (int32_t i = cursor; i < cursor + span && i < columns; ++i)
                width += columnWidths[i];
            cell->nWidth = width;
            // Every cell in a row gets the full row height, whatever its own content needs.
            cell->nHeight = rowHeights[rowIndex];
            cursor += span;
        }
    }
    // Each layer object is resized to its whole cell. layout then measures it again for alignment,
    // so alignment only shifts objects that keep a smaller size.
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = c->value->lLayers.getHead(); l; l = l->next)
                sizeObject(l->value->pObject.get(), c->value->nWidth, c->value->nHeight);
        }
    }

    // An empty table with a row spacing would come out with a negative
    // height, which a frame or a parent cell would then subtract.
    const int64_t width = widthSum + static_cast<int64_t>(columns - 1) * m_nColumnSpacing;
    const int64_t height = heightSum + static_cast<int64_t>(rows - 1) * m_nRowSpacing;
    m_nWidth = static_cast<int32_t>(std::max<int64_t>(0, width));
    m_nHeight = static_cast<int32_t>(std::max<int64_t>(0, height));
    m_bSizesValid = true;
}

// Recomputes sizes only when they are stale, then places rows downward from m_position. A row with
// no cells is skipped and does not move y.
void Table::layout()
{
    TVK_TRACE();
    if (!m_bSizesValid)
        computeSizes();
    updateFrame();

    float y = m_position.y;
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        if (r->value->lCells.isEmpty())
            continue;
        float x = m_position.x;
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            Cell* cell = c->value.get();
            // The depth restarts for every cell. For example, with a table depth of 5 and the
            // default depths, a cell's layers go to 8, 18 and 28.
            int32_t depth = getDepth() + m_nFirstLayerDepth;
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = cell->lLayers.getHead(); l; l = l->next) {
                IVisualObject* object = l->value->pObject.get();
                if (!object)
                    continue;  // dropped by removeFromMode
                const int32_t flags = l->value->nFlags;
                int32_t w = 0, h = 0;
                measureObject(object, &w, &h);
                // Right wins over the centre, bottom over the middle.
                int32_t dx = 0, dy = 0;
                if (flags & Font::ALIGN_RIGHT)
                    dx = cell->nWidth - w;
                else if (flags & Font::ALIGN_HCENTER)
                    dx = (cell->nWidth - w) / 2;
                if (flags & Font::ALIGN_BOTTOM)
                    dy = cell->nHeight - h;
                else if (flags & Font::ALIGN_VCENTER)
                    dy = (cell->nHeight - h) / 2;
                // Only a Sprite with an image is shifted, by that image's hotspot offsets.
                if (cell->nFlags & Cell::FLAG_HOTSPOT_SHIFT) {
                    Sprite* sprite = dynamic_cast<Sprite*>(object);
                    TVK::SmartPtr<Image> image = sprite ? sprite->getImage() : TVK::SmartPtr<Image>();
                    if (image) {
                        dx += image->getHotspotX();
                        dy += image->getHotspotY();
                    }
                }
                // The float sum is cut toward zero when converted to an integer.
                placeObject(object, static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy));
                object->setDepth(depth);
                depth += m_nLayerDepthStep;
            }
            x += cell->nWidth + m_nColumnSpacing;
        }
        // The last cell's height is the row height, since computeSizes gives every cell in a row
        // the same height.
        y += r->value->lCells.last()->nHeight + m_nRowSpacing;
    }
    // Attached sprites are positioned only after every cell object has been placed.
    positionAttachedSprites();
}

// Forces a full recompute even when sizes are marked valid, for changes such as spacing that
// computeSizes reads.
void Table::relayout()
{
    TVK_TRACE();
    m_bSizesValid = false;
    layout();
}

void Table::getSize(int32_t* width, int32_t* height)
{
    TVK_TRACE();
    if (!m_bSizesValid)
        computeSizes();
    *width = m_nWidth;
    *height = m_nHeight;
}

// Only axes enabled in m_nSizeFlags change. The stored width or height is replaced on the next
// computeSizes; the requested size is what persists, and computeSizes stretches toward it. No
// layout is done here.
void Table::setSize(int32_t width, int32_t height)
{
    if (m_nSizeFlags & SET_WIDTH) {
        m_nWidth = width;
        m_nRequestedWidth = width;
    }
    if (m_nSizeFlags & SET_HEIGHT) {
        m_nHeight = height;
        m_nRequestedHeight = height;
    }
    m_bSizesValid = false;
}

void Table::getPosition(float* x, float* y)
{
    *x = m_position.x;
    *y = m_position.y;
}

// The float position is cut toward zero.
void Table::getPosition(int32_t* x, int32_t* y)
{
    *x = static_cast<int32_t>(m_position.x);
    *y = static_cast<int32_t>(m_position.y);
}

void Table::setPosition(float x, float y)
{
    setPosition(Point(x, y), false);
}

void Table::setPosition(int32_t x, int32_t y)
{
    setPosition(Point(static_cast<float>(x), static_cast<float>(y)), false);
}

Point Table::getPosition()
{
    return m_position;
}

// The second argument is not used. Each move lays out again, which recomputes sizes only if they
// are stale.
void Table::setPosition(const Point& position, bool)
{
    TVK_TRACE();
    m_position = position;
    layout();
}

// Lays out again so every layer's depth follows the new table depth.
void Table::setDepth(int32_t depth)
{
    TVK_TRACE();
    m_nDepth = depth;
    layout();
}

// Passes visibility down to every non-null layer object, the frame table and each attached sprite;
// it recomputes no sizes and does no layout.
void Table::setVisible(bool visible)
{
    TVK_TRACE();
    m_bVisible = visible;
    for (TVK::ListNode<TVK::SmartPtr<Row>>* r = m_lRows.getHead(); r; r = r->next) {
        for (TVK::ListNode<TVK::SmartPtr<Cell>>* c = r->value->lCells.getHead(); c; c = c->next) {
            for (TVK::ListNode<TVK::SmartPtr<CellLayer>>* l = c->value->lLayers.getHead(); l; l = l->next) {
                if (l->value->pObject)
                    l->value->pObject->setVisible(visible);
            }
        }
    }
    if (m_pFrameTable)
        m_pFrameTable->setVisible(visible);
    for (TVK::ListNode<AttachedSprite*>* n = m_lAttached.getHead(); n; n = n->next)
        n->value->pSprite->setVisible(visible);
}
