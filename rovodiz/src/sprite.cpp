/*
 * A positioned picture with depth, scale, rotation, opacity, tint, an optional clip rectangle, a
 * tooltip, named properties and a list of controllers. Position, rotation and scale, together with
 * the drawn picture's hotspot and scale, form the map between screen and picture coordinates
 * (screenToLocal, localToScreen) that the bounds, hit tests and clipping use. With a clip
 * rectangle set, rebuildClippedImage cuts a sub-picture and getDrawImage returns it in place of
 * the whole one; moving, scaling, showing or replacing the picture rebuilds the cut. Controllers
 * run in passes counted by m_nControllerPasses; ones removed during a pass are parked and deleted
 * once the outermost pass ends. The mode pointer comes from setMode and is cleared by
 * onRemovedFromMode; tooltips need it.
 */
#include "sprite.h"

#include "gameapp.h"
#include "gamemode.h"
#include "geometry.h"
#include "image.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <algorithm>

// Every constructor calls init before setImage, because setImage reads fields that init sets:
// visibility, the clip rectangle, the tooltip and the mode.
Sprite::Sprite() : m_hProperties(97), m_nDepth(0), m_fX(0.0f), m_fY(0.0f)
{
    TVK_TRACE();
    init();
}

// getX and getY truncate these floats back to integers.
Sprite::Sprite(const TVK::SmartPtr<Image>& image, int32_t x, int32_t y, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(static_cast<float>(x)), m_fY(static_cast<float>(y))
{
    TVK_TRACE();
    init();
    setImage(image);
}

Sprite::Sprite(const TVK::SmartPtr<Image>& image, const Point& position, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(position.x), m_fY(position.y)
{
    TVK_TRACE();
    init();
    setImage(image);
}

// The picture is looked up through the app; a null result leaves the sprite hidden through
// setImage.
Sprite::Sprite(const char* imageName, int32_t x, int32_t y, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(static_cast<float>(x)), m_fY(static_cast<float>(y))
{
    TVK_TRACE();
    init();
    setImageByName(imageName);
}

Sprite::Sprite(const char* imageName, const Point& position, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(position.x), m_fY(position.y)
{
    TVK_TRACE();
    init();
    setImageByName(imageName);
}

// With no picture, the sprite stays visible but measures 0×0 and fails every hit test.
Sprite::Sprite(int32_t x, int32_t y, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(static_cast<float>(x)), m_fY(static_cast<float>(y))
{
    TVK_TRACE();
    init();
}

Sprite::Sprite(const Point& position, int32_t depth)
    : m_hProperties(97), m_nDepth(depth), m_fX(position.x), m_fY(position.y)
{
    TVK_TRACE();
    init();
}

Sprite::~Sprite()
{
    TVK_TRACE();
    // The qualified call runs this class's removeAllControllers. With no pass running it deletes
    // each controller directly; otherwise it parks them in m_lRetired, which the next line frees.
    delete m_pDriverData;
    m_pDriverData = nullptr;
    Sprite::removeAllControllers();
    m_lRetired.deleteAll();
    m_pDisplayLayer = m_pMouseLayer = m_pUpdateLayer = nullptr;
    m_pDisplayNode = m_pMouseNode = m_pUpdateNode = nullptr;
    delete m_pClipRect;
    m_pClipRect = nullptr;
}

void Sprite::init()
{
    TVK_TRACE();
    m_fRotation = 0.0f;
    m_fOpacity = 1.0f;
    m_nBlendMode = BLEND_ALPHA;
    m_pDisplayLayer = m_pMouseLayer = m_pUpdateLayer = nullptr;
    m_pDisplayNode = m_pMouseNode = m_pUpdateNode = nullptr;
    m_nMeshStamp = -1;
    m_pMode = nullptr;
    m_bVisible = true;
    m_pDriverData = nullptr;
    m_tint = Color(255, 255, 255, 255);
    m_pClipRect = nullptr;
    m_pTooltip = nullptr;
    m_fScaleX = 1.0f;
    m_fScaleY = 1.0f;
    // Number of nested controller passes running; only at 0 may a removed controller be deleted at
    // once.
    m_nControllerPasses = 0;
}

// ---- IVisualObject

void Sprite::getSize(int32_t* width, int32_t* height)
{
    TVK_TRACE();
    // The size is the whole picture's, ignoring scale, rotation and any clip; a hidden or
    // pictureless sprite reports 0×0.
    if (m_bVisible && m_pImage) {
        m_pImage->getSize(width, height);
    } else {
        *width = 0;
        *height = 0;
    }
}

// Does nothing: the size always comes from the picture.
void Sprite::setSize(int32_t width, int32_t height)
{
    TVK_TRACE();
}

int32_t Sprite::getWidth()
{
    TVK_TRACE();
    int32_t w = 0;
    int32_t h = 0;
    getSize(&w, &h);
    return w;
}

int32_t Sprite::getHeight()
{
    TVK_TRACE();
    int32_t w = 0;
    int32_t h = 0;
    getSize(&w, &h);
    return h;
}

void Sprite::getPosition(float* x, float* y)
{
    TVK_TRACE();
    *x = m_fX;
    *y = m_fY;
}

void Sprite::getPosition(int32_t* x, int32_t* y)
{
    TVK_TRACE();
    *x = static_cast<int32_t>(m_fX);
    *y = static_cast<int32_t>(m_fY);
}

void Sprite::setPosition(float x, float y)
{
    TVK_TRACE();
    // These overloads move the sprite without touching the picture's hotspot.
    setPosition(Point(x, y), false);
}

void Sprite::setPosition(int32_t x, int32_t y)
{
    TVK_TRACE();
    setPosition(Point(static_cast<float>(x), static_cast<float>(y)), false);
}

void Sprite::setDepth(int32_t depth)
{
    TVK_TRACE();
    // The mode re-sorts only on a real change.
    if (depth == m_nDepth)
        return;
    m_nDepth = depth;
    if (m_pMode)
        m_pMode->resortSprite(TVK::SmartPtr<Sprite>(this));
}

void Sprite::setVisible(bool visible)
{
    TVK_TRACE();
    m_bVisible = visible;
    // Tooltips and the clip cut both depend on getBounds, which is empty while the sprite is
    // hidden.
    updateTooltip();
    rebuildClippedImage();
}

Point Sprite::getPosition()
{
    TVK_TRACE();
    return Point(m_fX, m_fY);
}

void Sprite::setPosition(const Point& position, bool keepImage)
{
    TVK_TRACE();
    // With keepImage, the picture's hotspot becomes the local point that lies under the new
    // position, measured with the old position, so the picture stays put on screen while the
    // sprite's position moves.
    if (keepImage && m_pImage)
        m_pImage->setHotspotPoint(screenToLocal(position));
    // Runs before the fields change, so an override can still read the old position through m_fX
    // and m_fY.
    onMoved(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y));
    m_fX = position.x;
    m_fY = position.y;
    onPositionChanged();
}

// ---- Sprite's own slots

void Sprite::setPosition(float x, float y, bool keepImage)
{
    TVK_TRACE();
    setPosition(Point(x, y), keepImage);
}

void Sprite::setPosition(int32_t x, int32_t y, bool keepImage)
{
    TVK_TRACE();
    setPosition(Point(static_cast<float>(x), static_cast<float>(y)), keepImage);
}

void Sprite::setOpacity(float opacity)
{
    TVK_TRACE();
    // Stored as given, with no clamping.
    m_fOpacity = opacity;
}

int32_t Sprite::getX()
{
    TVK_TRACE();
    return static_cast<int32_t>(m_fX);
}

int32_t Sprite::getY()
{
    TVK_TRACE();
    return static_cast<int32_t>(m_fY);
}

Rect Sprite::getCanvasBounds()
{
    TVK_TRACE();
    // Measures the drawn picture, so with a clip the result covers only the cut part.
    TVK::SmartPtr<Image> draw = getDrawImage();
    if (!m_bVisible || !draw)
        return Rect();
    return screenRect(draw->getCanvasRect());
}

Rect Sprite::getBounds()
{
    TVK_TRACE();
    TVK::SmartPtr<Image> draw = getDrawImage();
    if (!m_bVisible || !draw)
        return Rect();
    return screenRect(draw->getPictureRect());
}

void Sprite::addController(SpriteController* controller)
{
    TVK_TRACE();
    TVK_ASSERT(controller);
    // A sprite already in a mode but not in its update list (no update layer) is added there so
    // its controllers get run.
    m_lControllers.append(controller);
    // A sprite in no mode joins the update list when it is added to one.
    if (m_pMode && !m_pUpdateLayer)
        m_pMode->addToUpdateList(TVK::SmartPtr<Sprite>(this));
    // The controller is told only once it is in the list.
    controller->onAttach(TVK::SmartPtr<Sprite>(this));
}

void Sprite::removeController(SpriteController* controller)
{
    TVK_TRACE();
    const int32_t index = m_lControllers.indexOf(controller);
    // An unknown controller is left alone and not deleted.
    if (index < 0)
        return;
    m_lControllers.takeAt(index);
    retireController(controller);
}

// Deletes at once outside a pass; inside one, parks the controller for runControllers to delete
// after the outermost pass.
void Sprite::retireController(SpriteController* controller)
{
    TVK_TRACE();
    // The controller may be the one whose call is running.
    if (m_nControllerPasses > 0)
        m_lRetired.append(controller);
    else
        delete controller;
}

namespace {

// Counts a running controller pass, also when a controller throws.
class PassGuard {
public:
    // The count is raised on construction and lowered by the destructor, so it stays right when an
    // exception leaves the pass.
    explicit PassGuard(int32_t& passes) : m_nPasses(passes) { ++m_nPasses; }
    ~PassGuard() { --m_nPasses; }

private:
    int32_t& m_nPasses;
};

} // namespace

// Calls update, or finish when finishing, on each controller in list order, and takes out those
// that return true.
void Sprite::runControllers(float dt, bool finishing)
{
    TVK_TRACE();
    // A controller may take the sprite out of its mode, dropping the mode's
    // reference.
    TVK::SmartPtr<Sprite> self(this);
    {
        PassGuard guard(m_nControllerPasses);
        int32_t i = 0;
        // The size is read again each turn, since calls can add or remove controllers.
        while (i < m_lControllers.size()) {
            SpriteController* controller = m_lControllers.at(i);
            const bool finished = finishing ? controller->finish(self) : controller->update(dt, self);
            // Example: with [A, B, C] and i = 1, B's call removes A. The list becomes [B, C] and
            // at(1) is C, so indexOf(B) = 0 and i becomes 0. If B had removed itself, indexOf
            // returns -1 and the loop continues with i = 1, now C.
            if (i >= m_lControllers.size() || m_lControllers.at(i) != controller) {
                // Code reached from the call took controllers out: find this
                // one again; if it went too, its slot holds the next one.
                const int32_t at = m_lControllers.indexOf(controller);
                if (at < 0)
                    continue;
                i = at;
            }
            if (finished) {
                m_lControllers.takeAt(i);
                // Its call has returned: unless passes are nested, nothing
                // runs it any more.
                if (m_nControllerPasses == 1)
                    delete controller;
                else
                    m_lRetired.append(controller);
            } else {
                ++i;
            }
        }
    }
    // The guard has already lowered the count, so only the outermost pass reaches 0 and frees
    // every parked controller, including those removeController parked mid-pass.
    if (m_nControllerPasses == 0)
        m_lRetired.deleteAll();
}

void Sprite::updateControllers(float dt)
{
    TVK_TRACE();
    runControllers(dt, false);
}

void Sprite::finishControllers()
{
    TVK_TRACE();
    // A finishing pass uses dt = 0 and calls finish on each controller.
    runControllers(0.0f, true);
}

int32_t Sprite::getControllerCount()
{
    TVK_TRACE();
    return m_lControllers.size();
}

SpriteController* Sprite::getController(int32_t index)
{
    TVK_TRACE();
    // No range check is made here.
    return m_lControllers.at(index);
}

void Sprite::removeAllControllers()
{
    TVK_TRACE();
    // Each controller is retired rather than deleted, so this is also usable during a pass.
    while (!m_lControllers.isEmpty())
        retireController(m_lControllers.takeFirst());
}

// These input and focus hooks do nothing, and the bool ones return false.
void Sprite::onMouseEnter()
{
    TVK_TRACE();
}

void Sprite::onMouseLeave()
{
    TVK_TRACE();
}

void Sprite::onMouseMove(int32_t x, int32_t y)
{
    TVK_TRACE();
}

bool Sprite::onMouseDown(int32_t button)
{
    TVK_TRACE();
    return false;
}

bool Sprite::onMouseUp(int32_t button)
{
    TVK_TRACE();
    return false;
}

void Sprite::onFocusGained()
{
    TVK_TRACE();
}

void Sprite::onFocusLost()
{
    TVK_TRACE();
}

bool Sprite::onKeyDown(int32_t key, int32_t modifiers)
{
    TVK_TRACE();
    return false;
}

bool Sprite::onKeyUp(int32_t key, int32_t modifiers)
{
    TVK_TRACE();
    return false;
}

bool Sprite::onChar(int32_t character)
{
    TVK_TRACE();
    return false;
}

void Sprite::onMoved(int32_t newX, int32_t newY)
{
    TVK_TRACE();
}

void Sprite::onPositionChanged()
{
    TVK_TRACE();
    // A move shifts the picture under a fixed screen-space clip rectangle, so only a clipped
    // sprite needs a new cut.
    if (m_pClipRect)
        rebuildClippedImage();
    updateTooltip();
}

void Sprite::onAddedToMode()
{
    TVK_TRACE();
}

void Sprite::onRemovedFromMode()
{
    TVK_TRACE();
    // The tooltip lives in the mode, so it is removed there before the mode pointer is forgotten.
    if (m_pTooltip && m_pMode)
        m_pMode->removeTooltip(m_pTooltip);
    m_pTooltip = nullptr;
    m_pMode = nullptr;
}

void Sprite::updateTooltip()
{
    TVK_TRACE();
    // Keeps the mode's tooltip enabled only while visible, and sized to the current bounds.
    if (!m_pTooltip || !m_pMode)
        return;
    m_pMode->setTooltipEnabled(m_pTooltip, isVisible());
    m_pMode->setTooltipRect(m_pTooltip, getBounds());
}

// ---- Picture and appearance

void Sprite::setImage(const TVK::SmartPtr<Image>& image)
{
    TVK_TRACE();
    // A null picture hides the sprite and any other shows it, overriding an earlier
    // setVisible(false).
    m_pImage = image;
    setVisible(!image.isNull());
    rebuildClippedImage();
}

void Sprite::setImageByName(const char* name)
{
    TVK_TRACE();
    setImage(GameApp::getApp()->getImage(name));
}

TVK::SmartPtr<Image> Sprite::getImage() const
{
    TVK_TRACE();
    return m_pImage;
}

TVK::SmartPtr<Image> Sprite::getDrawImage() const
{
    TVK_TRACE();
    // With a clip rectangle set, this is the cut, which is null when nothing lies inside the clip.
    return m_pClipRect ? m_pClippedImage : m_pImage;
}

void Sprite::setScale(float sx, float sy)
{
    TVK_TRACE();
    m_fScaleX = sx;
    m_fScaleY = sy;
    // Scale changes the bounds, and so the cut.
    if (m_pClipRect)
        rebuildClippedImage();
}

// ---- Geometry

Point Sprite::screenToLocal(const Point& p) const
{
    TVK_TRACE();
    // Undoes translation, rotation and sprite scale, then converts to picture pixels with the
    // picture's scale and hotspot. Example: sprite at (100, 50), no rotation, scale 2, picture
    // scale 1, hotspot (10, 10): screen (120, 70) becomes (20, 20), then (10, 10), then local (20,
    // 20).
    Point v = rotateVector(p - Point(m_fX, m_fY), -m_fRotation);
    v.x /= m_fScaleX;
    v.y /= m_fScaleY;
    if (TVK::SmartPtr<Image> draw = getDrawImage()) {
        v *= draw->getScale();
        v += draw->getHotspotPoint();
    }
    return v;
}

Point Sprite::localToScreen(const Point& p) const
{
    TVK_TRACE();
    Point v = p;
    // Example reversed: local (20, 20) minus hotspot (10, 10) gives (10, 10), times 2 gives (20,
    // 20), plus position gives (120, 70).
    if (TVK::SmartPtr<Image> draw = getDrawImage())
        v -= draw->getHotspotPoint();
    v.x *= m_fScaleX;
    v.y *= m_fScaleY;
    return rotateVector(v, m_fRotation) + Point(m_fX, m_fY);
}

bool Sprite::containsPoint(const Point& p) const
{
    TVK_TRACE();
    TVK::SmartPtr<Image> draw = getDrawImage();
    if (!m_bVisible || !draw)
        return false;
    const Point q = screenToLocal(p);
    // Tests the whole picture rectangle, half-open: a point exactly at width is outside.
    return 0.0f <= q.x && q.x < static_cast<float>(draw->getWidth()) && 0.0f <= q.y &&
           q.y < static_cast<float>(draw->getHeight());
}

bool Sprite::containsPointInt(int32_t x, int32_t y) const
{
    TVK_TRACE();
    return containsPoint(Point(static_cast<float>(x), static_cast<float>(y)));
}

// Unlike containsPoint, only the picture's own rectangle (offset plus size) counts, not the whole
// canvas.
bool Sprite::hitTest(const Point& p) const
{
    TVK_TRACE();
    TVK::SmartPtr<Image> draw = getDrawImage();
    if (!m_bVisible || !draw)
        return false;
    const Point q = screenToLocal(p);
    const Point o = draw->getPictureOffsetPoint();
    const Point s = draw->getPictureSizePoint();
    return o.x <= q.x && q.x < o.x + s.x && o.y <= q.y && q.y < o.y + s.y;
}

bool Sprite::hitTestPixel(const Point& p, int32_t threshold) const
{
    TVK_TRACE();
    // The rectangle test comes first; then the local point, truncated to a pixel, must not be
    // transparent by the threshold.
    if (!hitTest(p))
        return false;
    const Point q = screenToLocal(p);
    return !getDrawImage()->isTransparentAt(static_cast<int32_t>(q.x), static_cast<int32_t>(q.y), threshold);
}

bool Sprite::overlaps(const TVK::SmartPtr<Sprite>& other) const
{
    TVK_TRACE();
    // A null other never overlaps.
    return other && overlapTest(*other, false);
}

bool Sprite::overlapsCanvas(const TVK::SmartPtr<Sprite>& other) const
{
    TVK_TRACE();
    return other && overlapTest(*other, true);
}

namespace {

// A sprite's drawn rectangle as centre, size and angle on the screen.
struct Placed {
    Point centre;
    Point size;
    float angle;
};

// Each corner is scaled and truncated to an integer; the centre is rotated about the sprite's
// position. Example: left -10 and right 10 at sx 1.5 become -15 and 15, a width of 30.
Placed place(const Rect& hotspotRect, const Point& position, float sx, float sy, float angle)
{
    TVK_TRACE();
    Rect r = hotspotRect;
    r.left = static_cast<int32_t>(static_cast<float>(r.left) * sx);
    r.right = static_cast<int32_t>(static_cast<float>(r.right) * sx);
    r.top = static_cast<int32_t>(static_cast<float>(r.top) * sy);
    r.bottom = static_cast<int32_t>(static_cast<float>(r.bottom) * sy);
    Placed out;
    out.centre = rotateVector(r.getCenter(), angle) + position;
    out.size = Point(static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top));
    out.angle = angle;
    return out;
}

} // namespace

// Visibility is not checked here; only both drawn pictures must exist.
bool Sprite::overlapTest(const Sprite& other, bool canvas) const
{
    TVK_TRACE();
    TVK::SmartPtr<Image> mine = getDrawImage();
    TVK::SmartPtr<Image> theirs = other.getDrawImage();
    if (!mine || !theirs)
        return false;
    const Placed a = place(canvas ? mine->getCanvasRect() : mine->getPictureRect(), Point(m_fX, m_fY), m_fScaleX,
                           m_fScaleY, m_fRotation);
    const Placed b = place(canvas ? theirs->getCanvasRect() : theirs->getPictureRect(),
                           Point(other.m_fX, other.m_fY), other.m_fScaleX, other.m_fScaleY, other.m_fRotation);
    return rotatedRectsIntersect(a.centre, a.size, a.angle, b.centre, b.size, b.angle);
}

// ---- Properties

void Sprite::setProperty(const char* name, void* value)
{
    TVK_TRACE();
    m_hProperties.set(name, value);
}

bool Sprite::hasProperty(const char* name) const
{
    TVK_TRACE();
    return m_hProperties.hasKey(name);
}

void* Sprite::getProperty(const char* name) const
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, void*>::Node* node = m_hProperties.findNode(name);
    return node ? node->value : nullptr;
}

Rect Sprite::screenRect(const Rect& r) const
{
    TVK_TRACE();
    // The corners are scaled; when rotated, they are replaced by the axis-aligned box around the
    // turned rectangle before the position is added.
    Point topLeft(r.left * m_fScaleX, r.top * m_fScaleY);
    Point bottomRight(r.right * m_fScaleX, r.bottom * m_fScaleY);
    const float angle = normalizeAngle(m_fRotation);
    if (angle != 0.0f) {
        // A negative scale mirrors the corners; the rotation wants them in order.
        const Point lo(std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y));
        const Point hi(std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y));
        rotatedBounds(lo, hi, angle, topLeft, bottomRight);
    }
    const Point position(m_fX, m_fY);
    Rect result;
    result.setFromPoints(topLeft + position, bottomRight + position, true);
    return result;
}

void Sprite::rebuildClippedImage()
{
    TVK_TRACE();
    // First the whole picture, so that the bounds below measure all of it.
    m_pClippedImage = m_pImage;
    if (!m_pClipRect)
        return;
    // Because m_pClippedImage was just reset to the whole picture, these bounds cover all of it.
    const Rect bounds = getBounds();
    const Rect inside = Rect::intersection(bounds, *m_pClipRect);
    // With nothing inside the clip, the cut is null, so nothing is drawn and the hit tests fail.
    if (inside.top == inside.bottom || inside.left == inside.right) {
        m_pClippedImage.reset();
        return;
    }
    // Fully inside the clip, the whole picture is drawn and isClipped reports false.
    if (inside == bounds)
        return;
    // The far corner reaches one pixel further, so the cut may show one
    // column and one row past the clip's right and bottom edges.
    const Point a = screenToLocal(inside.getTopLeft());
    // Example: a 50×50 picture with hotspot (0, 0) at (100, 100) and clip (0, 0)-(120, 200):
    // inside is (100, 100)-(120, 150), a = (0, 0), b = (21, 51), so the cut is 21 by 51 pixels
    // with its hotspot at (0, 0).
    const Point b = screenToLocal(inside.getBottomRight()) + Point(1.0f, 1.0f);
    Rect cut;
    cut.setFromPoints(a, b, false);
    TVK::SmartPtr<Image> sub = m_pImage->subImageRect(cut);
    // The cut lands where that part of the picture was.
    sub->setHotspotPoint(m_pImage->getHotspotPoint() - a);
    m_pClippedImage = sub;
}

// ---- Clip rectangle

void Sprite::setClipRect(const Rect& rect)
{
    TVK_TRACE();
    // The rectangle is allocated once, reused by later calls, and freed by clearClipRect or the
    // destructor.
    if (!m_pClipRect)
        m_pClipRect = new Rect();
    *m_pClipRect = rect;
    rebuildClippedImage();
}

void Sprite::clearClipRect()
{
    TVK_TRACE();
    // Without a clip, rebuildClippedImage makes the drawn picture the whole one again.
    delete m_pClipRect;
    m_pClipRect = nullptr;
    rebuildClippedImage();
}

Rect Sprite::getClipRect() const
{
    TVK_TRACE();
    return m_pClipRect ? *m_pClipRect : Rect();
}

bool Sprite::isClipped() const
{
    TVK_TRACE();
    // True whenever a clip cuts anything, including a null cut; false with no clip or a clip that
    // covers the sprite.
    return m_pClippedImage != m_pImage;
}

// ---- Mode membership and renderer data

void Sprite::setMode(GameMode* mode)
{
    TVK_TRACE();
    m_pMode = mode;
    onAddedToMode();
}

void Sprite::setTooltip(const char* text)
{
    TVK_TRACE();
    // Tooltips are held by the mode, so there must be one.
    if (!m_pMode)
        TVK_THROW(TVK::BadStateException, "Sprite::setTooltip : the sprite is in no mode");
    // A later call changes only the text; the rectangle set at creation is kept current by
    // updateTooltip.
    if (m_pTooltip)
        m_pMode->setTooltipText(m_pTooltip, text);
    else
        m_pTooltip = m_pMode->addTooltip(getBounds(), text);
}

void Sprite::removeTooltip()
{
    TVK_TRACE();
    if (!m_pMode)
        TVK_THROW(TVK::BadStateException, "Sprite::removeTooltip : the sprite is in no mode");
    if (m_pTooltip)
        m_pMode->removeTooltip(m_pTooltip);
    m_pTooltip = nullptr;
}

void Sprite::setMeshPoints(const TVK::List<Point>& points)
{
    TVK_TRACE();
    m_lMeshPoints = points;
    const GameApp* app = GameApp::getApp();
    // Records the frame in which the points were set; init's -1 means never, and 0 is used when
    // there is no app.
    m_nMeshStamp = app ? app->getFrameCount() : 0;
}

void Sprite::setDriverData(DrvSpriteData* data)
{
    TVK_TRACE();
    // The sprite owns this data: the old data is deleted unless the same pointer is passed again,
    // and the destructor deletes the last.
    if (data != m_pDriverData)
        delete m_pDriverData;
    m_pDriverData = data;
}
