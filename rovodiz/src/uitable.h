#ifndef ROVODIZ_UITABLE_H
#define ROVODIZ_UITABLE_H

#include "visualobj.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class AnimSprite;
class GameMode;
class Image;
class Sprite;

// One visual object of a cell with its Font::ALIGN_* flags (right or
// horizontal centre, bottom or vertical centre; else left and top).
class CellLayer : public TVK::RefCountedObject {
public:
    CellLayer(const TVK::SmartPtr<IVisualObject>& object, int32_t flags) : pObject(object), nFlags(flags) {}

    TVK::SmartPtr<IVisualObject> pObject;
    int32_t nFlags;
};

// One cell of a table row: its layers stacked in order of addition, the
// number of grid columns it covers and the size the last computation gave it.
class Cell : public TVK::RefCountedObject {
public:
    // The cell does not make its columns stretchable.
    static const int32_t FLAG_FIXED_WIDTH = 1;
    // A sprite in the cell is shifted by its image's hot spot, so that the
    // picture's top-left corner lands on the alignment point.
    static const int32_t FLAG_HOTSPOT_SHIFT = 2;

    explicit Cell(int32_t span) : nSpan(span), nWidth(0), nHeight(0), nFlags(0) {}

    TVK::List<TVK::SmartPtr<CellLayer>> lLayers;
    int32_t nSpan;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nFlags;
};

// A sprite kept on a point of a table's content box (corner and edge
// decorations), with a depth above the table's. Owned by its table.
struct AttachedSprite {
    TVK::SmartPtr<Sprite> pSprite;
    TVK::SmartPtr<AnimSprite> pAnimSprite;  // the same sprite when it is an AnimSprite, else null
    int32_t nFlags;
    int32_t nDepthOffset;
};

// The layout grid of dialogs and stock screens: rows of cells, each cell a
// stack of visual objects. It measures its objects, works out column widths
// and row heights (stretched to a requested size), gives every object its
// cell's size and places it by its alignment flags, with depths that stack
// the layers of a cell. Tables nest: a table in a cell is laid out when it is
// placed. Sprites added to a table are put into the table's mode (which
// outlives the table and is not owned); the table holds every object by
// reference. A table may draw a theme frame around its content (a frame
// table, rebuilt only when the frame's size or style changes) and keeps
// attached sprites on points of its box. Building only invalidates the
// sizes; nothing moves until layout, or a change of position, depth or
// spacing.
class Table : public IVisualObject {
public:
    // Which dimensions setSize sets.
    static const int32_t SET_WIDTH = 1;
    static const int32_t SET_HEIGHT = 2;

    explicit Table(GameMode* mode);
    // The attached-sprite records go first (their sprites stay in the mode);
    // a table that owns its contents then destroys them.
    ~Table() override;

    // ---- Building
    // The argument is not used.
    void newRow(int32_t unused = 0);
    // Appends a cell of that span to the last row (making one if needed).
    void newCell(int32_t span = 1);
    // Makes a row and a cell when there are none.
    TVK::SmartPtr<Cell> getLastCell();
    // A new layer of the last cell. A sprite in no mode joins the table's
    // mode; a table is also filed as a nested table for findObject.
    void addObject(const TVK::SmartPtr<IVisualObject>& object, int32_t flags);
    // The flags of the last cell (Cell::FLAG_*); the sizes stay valid.
    void setCellFlags(int32_t flags);
    void setFlags(int32_t flags) { m_nSizeFlags = flags; }
    int32_t getFlags() const { return m_nSizeFlags; }
    // Depth of each cell's first layer above the table's depth, and the step
    // between its layers; used at the next layout.
    void setLayerDepths(int32_t firstLayerDepth, int32_t layerDepthStep);
    // The spacings lay the table out again at once.
    void setCellSpacing(int32_t spacing);
    void setRowSpacing(int32_t spacing);
    void setColumnSpacing(int32_t spacing);
    // Room between the content and the frame; used at the next layout.
    void setMargins(int32_t top, int32_t left, int32_t bottom, int32_t right);
    void setName(const TVK::String& name) { m_sName = name; }
    TVK::String getName() const { return m_sName; }
    GameMode* getMode() const { return m_pMode; }

    // ---- Reading back (a bad index: FatalErrorException of the list)
    int32_t getRowCount() const;
    int32_t getCellCount(int32_t row) const;
    int32_t getLayerCount(int32_t row, int32_t cell) const;
    TVK::SmartPtr<IVisualObject> getObject(int32_t row, int32_t cell, int32_t layer) const;

    // ---- Layout
    // Computes the sizes when needed, updates the frame, places every object
    // and the attached sprites.
    void layout();
    void relayout();

    // ---- IVisualObject
    // The content size, without margins and frame.
    void getSize(int32_t* width, int32_t* height) override;
    // Becomes the requested size of the dimensions in the size flags; takes
    // effect at the next layout.
    void setSize(int32_t width, int32_t height) override;
    void getPosition(float* x, float* y) override;
    void getPosition(int32_t* x, int32_t* y) override;
    void setPosition(float x, float y) override;
    void setPosition(int32_t x, int32_t y) override;
    int32_t getDepth() override { return m_nDepth; }
    void setDepth(int32_t depth) override;
    bool isVisible() override { return m_bVisible; }
    // Passed on to every object, the frame table and the attached sprites.
    void setVisible(bool visible) override;
    Point getPosition() override;
    // The position is the content's top-left corner; keepImage is ignored.
    void setPosition(const Point& position, bool keepImage) override;

    // ---- Frame
    void setHasFrame(bool hasFrame) { m_bHasFrame = hasFrame; }
    bool hasFrame() const { return m_bHasFrame; }
    // Switches the frame on.
    void setFrameStyle(const TVK::String& styleName);
    TVK::String getFrameStyle() const { return m_sFrameStyle; }
    TVK::SmartPtr<Table> getFrameTable() const { return m_pFrameTable; }
    // With includeFrame on a framed table, the current theme's border of the
    // style is added to the content size (margins are not).
    void getOuterSize(int32_t* width, int32_t* height, bool includeFrame);
    void setOuterSize(int32_t width, int32_t height, bool includeFrame);
    void setOuterPosition(int32_t x, int32_t y, bool includeFrame);

    // ---- Attached sprites
    // Keeps the sprite on the point of the content box that the flags name
    // (Font::ALIGN_* flags: right or centre, bottom or middle; else left and top)
    // at the table's depth plus depthOffset. An AnimSprite is given a
    // controller that plays it. The caller adds the sprite to the mode.
    void attachSprite(const TVK::SmartPtr<Sprite>& sprite, int32_t flags, int32_t depthOffset);
    void positionAttachedSprites();
    // Takes every attached sprite out of its mode and forgets it.
    void removeAttachedSprites();
    TVK::List<TVK::SmartPtr<Sprite>> getAttachedSprites() const;

    // ---- Named objects
    // Files the last object of the last cell under the name.
    void setObjectName(const TVK::String& name);
    // This table's names first, then each nested table in order of addition,
    // depth first; null when nowhere.
    TVK::SmartPtr<IVisualObject> findObject(const TVK::String& name);

    // ---- Contents
    // Row by row, cell by cell, layer by layer; recursive: the frame table's
    // sprites first, and the sprites of nested tables in their place.
    TVK::List<TVK::SmartPtr<Sprite>> collectSprites(bool recursive);
    // Takes the contents and the attached sprites out of the mode and drops
    // the objects (the layers stay, empty); the frame table is left alone.
    void removeFromMode();
    // As removeFromMode, nested tables destroying theirs, and the frame is
    // switched off and its table destroyed too.
    void destroyContents();
    // removeFromMode, then every row is dropped; names and nested tables
    // are kept, so findObject still finds earlier objects.
    void clear();
    void setOwnsContents(bool owns) { m_bOwnsContents = owns; }

private:
    // Takes every cell's sprite out of its mode and empties the layers;
    // nested tables are removed from the mode, or with destroyNested
    // destroyed. Attached sprites go too.
    void releaseContents(bool destroyNested);
    // One row of the grid.
    class Row : public TVK::RefCountedObject {
    public:
        TVK::List<TVK::SmartPtr<Cell>> lCells;
    };

    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void computeSizes();
    // Builds, moves or drops the frame table for the current size and style.
    void updateFrame();
    // The object's size, its cell size and its place, frame-aware for tables.
    static void measureObject(IVisualObject* object, int32_t* width, int32_t* height);
    static void sizeObject(IVisualObject* object, int32_t width, int32_t height);
    static void placeObject(IVisualObject* object, int32_t x, int32_t y);
    TVK::SmartPtr<Row> rowAt(int32_t row) const;
    // Takes a sprite out of the mode that holds it.
    static void takeOutOfMode(const TVK::SmartPtr<Sprite>& sprite);

    TVK::List<TVK::SmartPtr<Row>> m_lRows;
    Point m_position;
    bool m_bVisible;
    int32_t m_nWidth;
    int32_t m_nHeight;
    bool m_bSizesValid;
    int32_t m_nRequestedWidth;
    int32_t m_nRequestedHeight;
    int32_t m_nColumnSpacing;
    int32_t m_nRowSpacing;
    bool m_bHasFrame;
    int32_t m_nDepth;
    bool m_bOwnsContents;
    TVK::SmartPtr<Table> m_pFrameTable;
    TVK::String m_sFrameStyle;
    // What m_pFrameTable was built for; "" when there is none.
    TVK::String m_sOldFrameSpec;
    TVK::List<AttachedSprite*> m_lAttached;
    GameMode* m_pMode;
    int32_t m_nSizeFlags;
    int32_t m_nMarginTop;
    int32_t m_nMarginLeft;
    int32_t m_nMarginBottom;
    int32_t m_nMarginRight;
    TVK::Hash<TVK::String, TVK::SmartPtr<IVisualObject>> m_hNamedObjects;
    TVK::List<TVK::SmartPtr<Table>> m_lNestedTables;
    int32_t m_nFirstLayerDepth;
    int32_t m_nLayerDepthStep;
    TVK::String m_sName;
};

#endif
