#ifndef DRAVONIK_MAGGLASS_H
#define DRAVONIK_MAGGLASS_H

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class GameMode;
class Image;
class Sprite;

// The large round lens of the scenes. A scene draws the sprites it registers
// at scale 1 / zoom; the lens shows, in a disc around its centre, pieces cut
// 1:1 from those sprites' own pictures, so the view inside is enlarged zoom
// times without scaling anything. It also tells the scene which part of it
// lies under the lens, for hit tests. Owned by the scene; the lens frame and
// the pieces live in the scene's display list while the lens exists.
class MagnifyingGlass {
public:
    // lensPicture's hot spot should be the lens centre. The lens frame goes
    // into the display list only (it takes no clicks).
    MagnifyingGlass(GameMode* owner, float zoom, int stripRadius, int lensRadius, int pieceDepth, int lensDepth,
                    TVK::SmartPtr<Image> lensPicture);
    virtual ~MagnifyingGlass();

    // Shows or hides the lens frame and every piece.
    void setEnabled(bool enabled);
    // Whether the lens frame is visible.
    bool isActive() const;
    void moveTo(int x, int y);
    // The scene's pieces of this sprite are drawn at pieceDepth + depthOffset,
    // which keeps the scene's layers in order inside the lens.
    void addSprite(TVK::SmartPtr<Sprite> sprite, int depthOffset);
    // A sprite that is not registered changes nothing.
    void removeSprite(TVK::SmartPtr<Sprite> sprite);
    // The part of the scene, in screen coordinates, that the lens shows in its
    // inner square.
    void getViewRect(Rect& rect) const;
    // Rebuilds the pieces; nothing while the lens is hidden, so hidden pieces
    // keep what they showed.
    void render();

    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    const TVK::List<Rect>& getLensShape() const { return m_lLensShape; }
    Rect getViewSquare() const { return m_viewSquare; }

private:
    MagnifyingGlass(const MagnifyingGlass&) = delete;
    MagnifyingGlass& operator=(const MagnifyingGlass&) = delete;

    // A square inside the inner radius and one-pixel (or wider) strips on
    // its four sides out to the strip radius: their union is the lens disc.
    void buildLensShape(int stripRadius, int lensRadius);

    GameMode* m_pOwner;  // not owned
    int m_nPieceDepth;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    TVK::SmartPtr<Sprite> m_pLens;
    TVK::List<Rect> m_lLensShape;
    TVK::List<TVK::SmartPtr<Sprite>> m_lSprites;
    TVK::List<int> m_lDepthOffsets;
    int m_nLensRadius;
    float m_fZoom;
    Rect m_viewSquare;
    Point m_centre;
};

#endif
