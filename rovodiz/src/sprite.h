#ifndef ROVODIZ_SPRITE_H
#define ROVODIZ_SPRITE_H

#include "color.h"
#include "gamemode.h"
#include "point.h"
#include "rect.h"
#include "visualobj.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;
class SpriteController;

// The video driver's per-sprite cache (vertices of a mesh, say), made by the
// driver in a sprite's driver-data slot and deleted with the sprite.
class DrvSpriteData {
public:
    virtual ~DrvSpriteData() {}
};

// The visual unit of the engine: one picture placed at a float position with
// a depth, visibility, opacity, rotation, tint, per-axis scale and blend mode.
// Shared through TVK::SmartPtr; it dies with its last reference. A sprite is
// in at most one mode (its owner, not owned), which lists it by depth and
// writes the list links kept here. The sprite owns its controllers, its clip
// rectangle and its driver data; the input hooks do nothing here and the
// widgets override them.
class Sprite : public IVisualObject {
public:
    enum { BLEND_ALPHA = 0, BLEND_ADD = 1 };

    Sprite();
    Sprite(const TVK::SmartPtr<Image>& image, int32_t x, int32_t y, int32_t depth);
    Sprite(const TVK::SmartPtr<Image>& image, const Point& position, int32_t depth);
    // Loads the picture by name through the application's image cache.
    Sprite(const char* imageName, int32_t x, int32_t y, int32_t depth);
    Sprite(const char* imageName, const Point& position, int32_t depth);
    Sprite(int32_t x, int32_t y, int32_t depth);
    Sprite(const Point& position, int32_t depth);
    ~Sprite() override;

    // ---- IVisualObject
    // The image's canvas size while visible with an image; else 0 x 0.
    void getSize(int32_t* width, int32_t* height) override;
    // Nothing: a sprite's size is its picture's.
    void setSize(int32_t width, int32_t height) override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    void getPosition(float* x, float* y) override;
    // Truncated toward zero.
    void getPosition(int32_t* x, int32_t* y) override;
    void setPosition(float x, float y) override;
    void setPosition(int32_t x, int32_t y) override;
    int32_t getDepth() override { return m_nDepth; }
    // A changed depth re-sorts the sprite in its mode's lists.
    void setDepth(int32_t depth) override;
    bool isVisible() override { return m_bVisible; }
    void setVisible(bool visible) override;
    Point getPosition() override;
    // The one operation that moves a sprite. keepImage with an image: the
    // picture stays on the screen and its hot spot moves (the image is
    // changed in place, for every sprite sharing it).
    void setPosition(const Point& position, bool keepImage) override;

    // ---- Sprite's own slots
    virtual void setPosition(float x, float y, bool keepImage);
    virtual void setPosition(int32_t x, int32_t y, bool keepImage);
    virtual void setOpacity(float opacity);
    virtual int32_t getX();
    virtual int32_t getY();
    // Screen rectangles of the drawn canvas / picture; empty when invisible
    // or without a drawn picture.
    virtual Rect getCanvasBounds();
    virtual Rect getBounds();
    // Takes ownership (a null controller: AssertFailException, nothing
    // owned) and attaches it. A sprite in no mode keeps it; the mode runs it
    // once the sprite is added.
    virtual void addController(SpriteController* controller);
    // Deletes the controller when it is in the list; else leaves it alone.
    // Removed during a pass (by code a controller calls), a controller is
    // deleted when the pass ends.
    virtual void removeController(SpriteController* controller);
    // Runs each controller once, deleting those that finish; a controller
    // appended during the pass runs in the same pass.
    virtual void updateControllers(float dt);
    // Jumps each controller to its end; those that finish are deleted.
    virtual void finishControllers();
    virtual int32_t getControllerCount();
    virtual SpriteController* getController(int32_t index);
    // As removeController for each one.
    virtual void removeAllControllers();
    // Input hooks: the widgets override them; the answering ones answer false.
    virtual void onMouseEnter();
    virtual void onMouseLeave();
    virtual void onMouseMove(int32_t x, int32_t y);
    virtual bool onMouseDown(int32_t button);
    virtual bool onMouseUp(int32_t button);
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual bool onKeyDown(int32_t key, int32_t modifiers);
    virtual bool onKeyUp(int32_t key, int32_t modifiers);
    virtual bool onChar(int32_t character);
    // Before the position changes; the arguments are the new position.
    virtual void onMoved(int32_t newX, int32_t newY);
    virtual void onPositionChanged();
    // After the owner is set.
    virtual void onAddedToMode();
    // Drops the tooltip and the owner.
    virtual void onRemovedFromMode();
    // Keeps the tooltip's rectangle on the bounds and its enabled byte on the
    // visibility.
    virtual void updateTooltip();

    // ---- Picture and appearance
    // A null image hides the sprite, any other shows it.
    void setImage(const TVK::SmartPtr<Image>& image);
    void setImageByName(const char* name);
    TVK::SmartPtr<Image> getImage() const;
    // The clipped picture while a clip rectangle is set, else the image.
    TVK::SmartPtr<Image> getDrawImage() const;
    float getOpacity() const { return m_fOpacity; }
    void setRotation(float degrees) { m_fRotation = degrees; }
    float getRotation() const { return m_fRotation; }
    void setColor(const Color& color) { m_tint = color; }
    Color getColor() const { return m_tint; }
    void setBlendMode(int32_t mode) { m_nBlendMode = mode; }
    int32_t getBlendMode() const { return m_nBlendMode; }
    void setScale(float sx, float sy);
    void setScale(float s) { setScale(s, s); }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    void getScale(float* sx, float* sy) const
    {
        *sx = m_fScaleX;
        *sy = m_fScaleY;
    }
    bool isScaled() const { return m_fScaleX != 1.0f || m_fScaleY != 1.0f; }

    // ---- Geometry
    // The drawn picture's canvas point under the screen point p.
    Point screenToLocal(const Point& p) const;
    Point localToScreen(const Point& p) const;
    // The hit tests answer false for a hidden sprite and for one without a
    // drawn picture. Inside the drawn canvas.
    bool containsPoint(const Point& p) const;
    bool containsPointInt(int32_t x, int32_t y) const;
    // Inside the picture area (transparent canvas margins do not count).
    bool hitTest(const Point& p) const;
    // hitTest, and the pixel under the point is not transparent.
    bool hitTestPixel(const Point& p, int32_t threshold) const;
    bool overlaps(const TVK::SmartPtr<Sprite>& other) const;
    bool overlapsCanvas(const TVK::SmartPtr<Sprite>& other) const;

    // ---- Properties: untyped values the sprite does not own
    void setProperty(const char* name, void* value);
    bool hasProperty(const char* name) const;
    // Null for a name never set.
    void* getProperty(const char* name) const;

    // ---- Mode membership and tooltip
    // Called by GameMode::addSprite: stores the owner, then onAddedToMode.
    void setMode(GameMode* mode);
    GameMode* getMode() const { return m_pMode; }
    // Both need the sprite to be in a mode (BadStateException).
    void setTooltip(const char* text);
    void removeTooltip();

    // ---- Clip rectangle (screen coordinates)
    void setClipRect(const Rect& rect);
    void clearClipRect();
    // (0, 0, 0, 0) when none.
    Rect getClipRect() const;
    bool hasClipRect() const { return m_pClipRect != nullptr; }
    bool isClipped() const;

    // ---- Renderer data
    const TVK::List<Point>& getMeshPoints() const { return m_lMeshPoints; }
    int32_t getMeshStamp() const { return m_nMeshStamp; }
    // Stamps the points with the application's frame counter.
    void setMeshPoints(const TVK::List<Point>& points);
    DrvSpriteData* getDriverData() const { return m_pDriverData; }
    // Takes ownership, deleting any earlier data.
    void setDriverData(DrvSpriteData* data);

private:
    friend class GameMode;

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void init();
    // The pass of updateControllers (finishing false) or finishControllers.
    void runControllers(float dt, bool finishing);
    // Deletes the controller, or keeps it for the end of the running pass.
    void retireController(SpriteController* controller);
    void rebuildClippedImage();
    // The hot-spot relative rectangle r of the drawn image, on the screen.
    Rect screenRect(const Rect& r) const;
    bool overlapTest(const Sprite& other, bool canvas) const;

    TVK::ListNode<SpriteLayer*>* m_pDisplayLayer;
    TVK::ListNode<TVK::SmartPtr<Sprite>>* m_pDisplayNode;
    TVK::ListNode<SpriteLayer*>* m_pMouseLayer;
    TVK::ListNode<TVK::SmartPtr<Sprite>>* m_pMouseNode;
    TVK::ListNode<SpriteLayer*>* m_pUpdateLayer;
    TVK::ListNode<TVK::SmartPtr<Sprite>>* m_pUpdateNode;
    GameMode* m_pMode;
    TVK::Hash<TVK::String, void*> m_hProperties;
    TVK::SmartPtr<Image> m_pImage;
    int32_t m_nDepth;
    bool m_bVisible;
    float m_fX;
    float m_fY;
    float m_fOpacity;
    float m_fRotation;
    Color m_tint;
    float m_fScaleX;
    float m_fScaleY;
    int32_t m_nBlendMode;
    TVK::List<SpriteController*> m_lControllers;
    // Controllers taken out while a pass runs one of them: deleted when the
    // outermost pass ends, never under a running call.
    TVK::List<SpriteController*> m_lRetired;
    int32_t m_nControllerPasses;
    TVK::List<Point> m_lMeshPoints;
    int32_t m_nMeshStamp;
    Rect* m_pClipRect;
    TVK::SmartPtr<Image> m_pClippedImage;
    TVK::ListNode<Tooltip*>* m_pTooltip;
    DrvSpriteData* m_pDriverData;
};

#endif
