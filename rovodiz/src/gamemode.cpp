/*
 * GameMode is the base of one mode on the app's mode stack: it owns the mode's sprites, particles
 * and tooltips and gives every event hook a default that does nothing, with the input hooks
 * returning false. Sprites live in three depth-layered lists (display, mouse hit-testing and
 * controller updates). Each sprite keeps back-links to its layer node and element node in each
 * list, so it can be removed without a search. tick runs update, controllers, particles and the
 * tooltip countdown, in that order. Tooltip labels are ordinary display sprites kept hidden until
 * the pointer rests over their rectangle.
 */
#include "gamemode.h"

#include "audiodriver.h"
#include "control.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "modetransition.h"
#include "particle.h"
#include "sprite.h"
#include "theme.h"
#include "videodriver.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <utility>

namespace {

// Adding or removing any of these bits asks the video driver to refresh; other flag bits change
// without a refresh.
const int REFRESHING_FLAGS = GameApp::MODE_ACTIVE | GameApp::MODE_VISIBLE | GameApp::MODE_SEE_THROUGH;

} // namespace

GameMode::GameMode(int extraFlags)
    : m_pApp(GameApp::getApp()), m_nFlags(extraFlags), m_nState(STATE_NEW), m_nMouseButtonMask(-1),
      m_pCurrentTooltip(nullptr), m_fTooltipCountdown(0.0f), m_fTooltipDelay(0.25f),
      m_tooltipOffset(25.0f, 25.0f)
{
    TVK_TRACE();
    // extraFlags are already in m_nFlags, so only the bits this adds count toward the refresh.
    setFlags(GameApp::MODE_ACTIVE | GameApp::MODE_VISIBLE);
    if (m_pApp) {
        TVK::SmartPtr<Theme> theme = m_pApp->getTheme();
        // Without a "Tooltip" button style the style name stays as constructed.
        if (theme && theme->hasButtonStyle("Tooltip"))
            m_sTooltipStyle = "Tooltip";
    }
}

GameMode::~GameMode()
{
    TVK_TRACE();
    // While the lists still hold their sprites, so that each particle takes
    // its own out.
    m_lParticles.clear();
    // Tooltips go first, so their labels leave through removeSprite while the mode is still wired
    // up; removeAllSprites then detaches what is left.
    removeAllTooltips();
    removeAllSprites();
}

void GameMode::onBeginMode()
{
    TVK_TRACE();
}

void GameMode::onEndMode()
{
    TVK_TRACE();
    // By default an ending mode drops every sprite, which also clears the sprites' back-links and
    // mode pointers.
    removeAllSprites();
}

void GameMode::onSuspendMode()
{
    TVK_TRACE();
}

void GameMode::onBecomeTop()
{
    TVK_TRACE();
}

void GameMode::onLoseTop(GameMode* newTop)
{
    TVK_TRACE();
}

bool GameMode::onQuitRequest()
{
    TVK_TRACE();
    return false;
}

void GameMode::onSaveSettings()
{
    TVK_TRACE();
}

void GameMode::onAppActivate()
{
    TVK_TRACE();
}

void GameMode::onAppDeactivate()
{
    TVK_TRACE();
}

void GameMode::update(float dt)
{
    TVK_TRACE();
}

bool GameMode::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    return false;
}

bool GameMode::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    return false;
}

bool GameMode::onChar(int character)
{
    TVK_TRACE();
    return false;
}

bool GameMode::onMouseMove(int x, int y)
{
    TVK_TRACE();
    return false;
}

bool GameMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    return false;
}

bool GameMode::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    return false;
}

void GameMode::onCustomMessage(int id)
{
    TVK_TRACE();
}

void GameMode::onNotify(int code, intptr_t argument)
{
    TVK_TRACE();
}

// ---- Flags and stack

void GameMode::refreshVideo()
{
    TVK_TRACE();
    // A mode may be built before the platform exists (tests, tools).
    if (m_pApp) {
        if (IVideoDriver* video = m_pApp->getVideoDriver())
            video->refresh();
    }
}

void GameMode::setFlags(int bits)
{
    TVK_TRACE();
    // Only bits not yet set count: with ACTIVE set, setFlags(ACTIVE | VISIBLE) gives added =
    // VISIBLE and refreshes, while setFlags(ACTIVE) refreshes nothing.
    const int added = bits & ~m_nFlags;
    m_nFlags |= bits;
    if (added & REFRESHING_FLAGS)
        refreshVideo();
}

void GameMode::clearFlags(int bits)
{
    TVK_TRACE();
    // Only bits that were set count, so clearing an already clear bit does not refresh.
    const int removed = bits & m_nFlags;
    m_nFlags &= ~bits;
    if (removed & REFRESHING_FLAGS)
        refreshVideo();
}

void GameMode::endMode()
{
    TVK_TRACE();
    GameMode* top = m_pApp->getTopMode();
    if (top != this)
        TVK_THROWF(TVK::FatalErrorException, "Only the topmost mode can call endMode() [this = %p, topmost = %p]",
                   (void*)this, (void*)top);
    // The hook runs while this mode is still on top, before the state changes and the stack is
    // popped.
    onEndMode();
    m_nState = STATE_ENDED;
    m_pApp->popMode();
}

void GameMode::suspendMode()
{
    TVK_TRACE();
    GameMode* top = m_pApp->getTopMode();
    if (top != this)
        TVK_THROWF(TVK::FatalErrorException,
                   "Only the topmost mode can call suspendMode() [this = %p, topmost = %p]", (void*)this,
                   (void*)top);
    // Same path as endMode, except for the hook it calls and the state it leaves.
    onSuspendMode();
    m_nState = STATE_SUSPENDED;
    m_pApp->popMode();
}

void GameMode::startTransition(ModeTransition* pTransition)
{
    TVK_TRACE();
    TVK_ASSERT(pTransition);
    pTransition->setup(true, this, true);
    // The transition goes on the stack above this mode, which stays below it.
    m_pApp->pushMode(pTransition);
}

void GameMode::tick(float dt)
{
    TVK_TRACE();
    // Controllers run after the mode's own update, so they see its changes within the same tick.
    update(dt);
    updateControllers(dt);
    updateParticles(dt);
    tickTooltip(dt);
}

void GameMode::becomeTop()
{
    TVK_TRACE();
    // Hidden here, so that a label shown under the old top does not stay on screen.
    hideTooltips();
    onBecomeTop();
}

void GameMode::loseTop(GameMode* newTop)
{
    TVK_TRACE();
    hideTooltips();
    onLoseTop(newTop);
}

// ---- Conveniences

const char* GameMode::getString(const char* key) const
{
    TVK_TRACE();
    return m_pApp->getString(key);
}

TVK::SmartPtr<Image> GameMode::loadImage(const TVK::String& name)
{
    TVK_TRACE();
    return m_pApp->getImage(name);
}

TVK::SmartPtr<Image> GameMode::createImage(int width, int height, bool alpha)
{
    TVK_TRACE();
    return m_pApp->createImage(width, height, alpha);
}

TVK::SmartPtr<Font> GameMode::getStyle(const TVK::String& name)
{
    TVK_TRACE();
    return m_pApp->getTheme()->getFont(name);
}

TVK::SmartPtr<Sample> GameMode::getSample(const TVK::String& name)
{
    TVK_TRACE();
    return m_pApp->getSample(name);
}

TVK::SmartPtr<Sample> GameMode::playSound(const TVK::String& name)
{
    TVK_TRACE();
    return getSample(name);
}

void GameMode::setModeHook(int value)
{
    TVK_TRACE();
    m_pApp->getVideoDriver()->setModeHook(value);
}

// ---- Layered sprite lists

GameMode::Links GameMode::displayLinks(Sprite* sprite)
{
    return Links{&sprite->m_pDisplayLayer, &sprite->m_pDisplayNode};
}

GameMode::Links GameMode::mouseLinks(Sprite* sprite)
{
    return Links{&sprite->m_pMouseLayer, &sprite->m_pMouseNode};
}

GameMode::Links GameMode::updateLinks(Sprite* sprite)
{
    return Links{&sprite->m_pUpdateLayer, &sprite->m_pUpdateNode};
}

void GameMode::insertLayered(LayeredSpriteList& list, const TVK::SmartPtr<Sprite>& sprite, const Links& links)
{
    TVK_TRACE();
    const int32_t depth = sprite->getDepth();
    int32_t index = 0;
    TVK::ListNode<SpriteLayer*>* layer = list.getHead();
    // Layers are kept in ascending depth and each holds sprites of a single depth; with layers of
    // depth 0, 5 and 10, a sprite of depth 7 stops at index 2 and gets a new layer there. first()
    // is only safe because removeLayered never leaves an empty layer.
    while (layer && layer->value->first()->getDepth() < depth) {
        layer = layer->next;
        ++index;
    }
    if (!layer || layer->value->first()->getDepth() != depth)
        layer = list.insertAt(index, new SpriteLayer());
    *links.layer = layer;
    *links.element = layer->value->prepend(sprite);
}

void GameMode::removeLayered(LayeredSpriteList& list, const Links& links)
{
    TVK_TRACE();
    // Both links must be set: callers check the layer link before calling.
    TVK::ListNode<SpriteLayer*>* layer = *links.layer;
    TVK::ListNode<TVK::SmartPtr<Sprite>>* element = *links.element;
    *links.layer = nullptr;
    *links.element = nullptr;
    // Taking the node may release the last reference to the sprite: the links
    // are cleared before.
    SpriteLayer* sprites = layer->value;
    TVK::SmartPtr<Sprite> keep = sprites->takeNode(element);
    // Deleting a layer once it is empty keeps the rule that every layer has a first sprite.
    if (sprites->isEmpty()) {
        list.takeNode(layer);
        delete sprites;
    }
}

void GameMode::clearLayered(LayeredSpriteList& list, Links (*links)(Sprite*))
{
    TVK_TRACE();
    for (TVK::ListNode<SpriteLayer*>* layer = list.getHead(); layer; layer = layer->next) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
            // The links function picks which pair of back-links this list uses, so one routine
            // clears any of the three lists.
            const Links l = links(n->value.get());
            *l.layer = nullptr;
            *l.element = nullptr;
        }
    }
    // The layers go after every link is cleared: deleting one may destroy its
    // sprites.
    LayeredSpriteList layers(std::move(list));
    layers.deleteAll();
}

TVK::List<TVK::SmartPtr<Sprite>> GameMode::flatten(const LayeredSpriteList& list)
{
    TVK_TRACE();
    // The result is a copy, so callers may add or remove sprites in the lists while they walk it;
    // the order is ascending depth, newest first within a depth.
    TVK::List<TVK::SmartPtr<Sprite>> out;
    for (TVK::ListNode<SpriteLayer*>* layer = list.getHead(); layer; layer = layer->next)
        out.appendAll(*layer->value);
    return out;
}

// ---- Sprites

TVK::SmartPtr<Sprite> GameMode::addSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    // These links are what isSpriteAdded reads.
    insertLayered(m_lDisplay, sprite, displayLinks(sprite.get()));
    sprite->setMode(this);
    // Controllers attached while the sprite was in no mode run from now on.
    if (sprite->getControllerCount() > 0)
        addToUpdateList(sprite);
    return sprite;
}

TVK::SmartPtr<Sprite> GameMode::addMouseSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    // A mouse sprite is always also a display sprite.
    if (!isSpriteAdded(sprite))
        addSprite(sprite);
    // A second node would outlive removeMouseSprite and keep the sprite
    // clickable.
    if (!sprite->m_pMouseLayer)
        insertLayered(m_lMouse, sprite, mouseLinks(sprite.get()));
    if (m_pApp)
        m_pApp->refreshMouse();
    return sprite;
}

bool GameMode::isSpriteAdded(const TVK::SmartPtr<Sprite>& sprite) const
{
    TVK_TRACE();
    // A non-null display link means the sprite is in some mode's display list; the link does not
    // say which mode's.
    return sprite->m_pDisplayLayer != nullptr;
}

void GameMode::removeSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    if (!sprite)
        return;
    // The local reference keeps the sprite alive through onRemovedFromMode even when the lists
    // held its last other reference.
    TVK::SmartPtr<Sprite> keep = sprite;
    if (keep->m_pDisplayLayer)
        removeLayered(m_lDisplay, displayLinks(keep.get()));
    if (keep->m_pMouseLayer)
        removeMouseSprite(keep);
    if (keep->m_pUpdateLayer)
        removeFromUpdateList(keep);
    keep->onRemovedFromMode();
}

void GameMode::removeSprites(const TVK::List<TVK::SmartPtr<Sprite>>& sprites)
{
    TVK_TRACE();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        removeSprite(n->value);
}

void GameMode::removeMouseSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> keep = sprite;
    if (keep->m_pMouseLayer)
        removeLayered(m_lMouse, mouseLinks(keep.get()));
    // A sprite leaving the mouse list stops being hovered or focused, and is told so through
    // onMouseLeave or onFocusLost.
    if (m_pHovered == keep) {
        keep->onMouseLeave();
        m_pHovered.reset();
    }
    if (m_pFocus == keep) {
        keep->onFocusLost();
        m_pFocus.reset();
    }
    if (m_pApp)
        m_pApp->refreshMouse();
}

void GameMode::removeAllSprites()
{
    TVK_TRACE();
    // A sprite that outlives the mode must not call into it: its owner and
    // tooltip handle go, silently, as the links do. The tooltip records stay
    // with the mode.
    for (TVK::ListNode<SpriteLayer*>* layer = m_lDisplay.getHead(); layer; layer = layer->next) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
            if (n->value->m_pMode == this) {
                n->value->m_pMode = nullptr;
                n->value->m_pTooltip = nullptr;
            }
        }
    }
    clearLayered(m_lDisplay, &GameMode::displayLinks);
    clearLayered(m_lMouse, &GameMode::mouseLinks);
    clearLayered(m_lUpdate, &GameMode::updateLinks);
    // Hover and focus are dropped here without onMouseLeave or onFocusLost being called.
    m_pHovered.reset();
    m_pFocus.reset();
}

void GameMode::resortSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> keep = sprite;
    // Taking the sprite out and putting it back moves it to the layer of its current depth, at the
    // front of that layer; the update list keeps its old place.
    if (keep->m_pDisplayLayer) {
        removeLayered(m_lDisplay, displayLinks(keep.get()));
        insertLayered(m_lDisplay, keep, displayLinks(keep.get()));
    }
    if (keep->m_pMouseLayer) {
        removeLayered(m_lMouse, mouseLinks(keep.get()));
        insertLayered(m_lMouse, keep, mouseLinks(keep.get()));
    }
}

TVK::SmartPtr<Sprite> GameMode::addToUpdateList(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    // Adding a sprite twice is harmless: the link shows that it is already in the list.
    if (!sprite->m_pUpdateLayer)
        insertLayered(m_lUpdate, sprite, updateLinks(sprite.get()));
    return sprite;
}

void GameMode::removeFromUpdateList(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    if (sprite->m_pUpdateLayer)
        removeLayered(m_lUpdate, updateLinks(sprite.get()));
}

void GameMode::updateControllers(float dt)
{
    TVK_TRACE();
    // Working on a snapshot allows sprites to leave m_lUpdate inside the loop; a sprite added
    // during the loop waits until the next tick.
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = flatten(m_lUpdate);
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        n->value->updateControllers(dt);
        // A sprite whose controllers have all finished leaves the update list until addSprite or
        // addToUpdateList puts it back.
        if (n->value->getControllerCount() == 0)
            removeFromUpdateList(n->value);
    }
}

TVK::List<TVK::SmartPtr<Sprite>> GameMode::getSprites() const
{
    TVK_TRACE();
    return flatten(m_lDisplay);
}

TVK::SmartPtr<Sprite> GameMode::findSpriteAt(int x, int y) const
{
    TVK_TRACE();
    const Point p(static_cast<float>(x), static_cast<float>(y));
    // Higher depths draw above lower ones, so the walk starts at the deepest layer and the first
    // hit is the topmost sprite.
    for (TVK::ListNode<SpriteLayer*>* layer = m_lMouse.getTail(); layer; layer = layer->prev) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
            if (n->value->hitTest(p))
                return n->value;
        }
    }
    return TVK::SmartPtr<Sprite>();
}

TVK::SmartPtr<Sprite> GameMode::pickSprite(const Point& point, const TVK::List<TVK::SmartPtr<Sprite>>& sprites,
                                          bool pixelTest, int alphaThreshold) const
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> best;
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        Sprite* sprite = n->value.get();
        const Rect bounds = sprite->getBounds();
        // Bounds are half-open: a sprite spanning 0 to 32 is hit at x = 0 and x = 31 but not at x
        // = 32.
        if (!(static_cast<float>(bounds.left) <= point.x && point.x < static_cast<float>(bounds.right) &&
              static_cast<float>(bounds.top) <= point.y && point.y < static_cast<float>(bounds.bottom)))
            continue;
        if (pixelTest && !sprite->hitTestPixel(point, alphaThreshold))
            continue;
        // Only a strictly greater depth replaces the pick, so when two sprites of depth 3 are both
        // hit, the one earlier in the list wins.
        if (best && sprite->getDepth() <= best->getDepth())
            continue;
        best = n->value;
    }
    return best;
}

void GameMode::addGreyOverlay()
{
    TVK_TRACE();
    TVK::SmartPtr<Image> patch = m_pApp->getImage("greyoverlaypatch");
    int32_t w = 0;
    int32_t h = 0;
    patch->getSize(&w, &h);
    // An empty patch would tile forever.
    if (w <= 0 || h <= 0)
        TVK_THROWF(TVK::BadParmException, "GameMode::addGreyOverlay : the patch \"greyoverlaypatch\" is %dx%d", w, h);
    const int32_t screenW = m_pApp->getScreenWidth();
    const int32_t screenH = m_pApp->getScreenHeight();
    // Tiles cover the whole screen and may overhang it: an 800x600 screen and a 64x64 patch give
    // 13 columns and 10 rows, 130 sprites at depth -1000.
    for (int32_t y = 0; y < screenH; y += h) {
        for (int32_t x = 0; x < screenW; x += w)
            addSprite(TVK::SmartPtr<Sprite>(new Sprite(patch, x, y, -1000)));
    }
}

// ---- Hover and focus

TVK::SmartPtr<Sprite> GameMode::getHoveredSprite() const
{
    TVK_TRACE();
    return m_pHovered;
}

void GameMode::setHoveredSprite(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    m_pHovered = sprite;
}

TVK::SmartPtr<Control> GameMode::getFocus() const
{
    TVK_TRACE();
    return m_pFocus;
}

void GameMode::setFocus(const TVK::SmartPtr<Control>& control)
{
    TVK_TRACE();
    // Setting the focus that is already held calls no handler.
    if (control == m_pFocus)
        return;
    TVK::SmartPtr<Control> old = m_pFocus;
    // The new control gains focus before the old one loses it, and both handlers already see the
    // new focus in m_pFocus.
    m_pFocus = control;
    if (control)
        control->onFocusGained();
    if (old)
        old->onFocusLost();
}

// ---- Particles

void GameMode::addParticle(const TVK::SmartPtr<Particle>& particle)
{
    TVK_TRACE();
    m_lParticles.append(particle);
}

void GameMode::addParticles(TVK::List<TVK::SmartPtr<Particle>> particles)
{
    TVK_TRACE();
    m_lParticles.appendAll(particles);
}

void GameMode::updateParticles(float dt)
{
    TVK_TRACE();
    ::updateParticles(m_lParticles, dt);
}

// ---- Tooltips

TVK::ListNode<Tooltip*>* GameMode::addTooltip(const Rect& rect, const TVK::String& text)
{
    TVK_TRACE();
    Tooltip* tooltip = new Tooltip();
    tooltip->rect = rect;
    tooltip->enabled = 1;
    // The returned list node is the handle that the other tooltip methods take.
    TVK::ListNode<Tooltip*>* node = m_lTooltips.append(tooltip);
    // The label is added before its text is set, because setTooltipText needs the sprite to exist.
    tooltip->label = addSprite(TVK::SmartPtr<Sprite>(new Sprite()));
    tooltip->label->setVisible(false);
    // Labels draw above everything else of the mode.
    tooltip->label->setDepth(2147483647);
    // setTooltipText keeps the label's visibility, so the new label stays hidden until
    // updateTooltip shows it.
    setTooltipText(node, text);
    return node;
}

void GameMode::setTooltipText(TVK::ListNode<Tooltip*>* node, const TVK::String& text)
{
    TVK_TRACE();
    TVK::SmartPtr<Theme> theme = m_pApp->getTheme();
    TVK_ASSERT(theme);
    TVK::SmartPtr<Image> picture =
        theme->createButtonImage(text.c_str(), BUTTON_NORMAL, -1, m_sTooltipStyle.c_str());
    Sprite* label = node->value->label.get();
    // A new picture shows the sprite; the label keeps its visibility.
    const bool visible = label->isVisible();
    label->setImage(picture);
    label->setVisible(visible);
}

void GameMode::removeTooltip(TVK::ListNode<Tooltip*>* node)
{
    TVK_TRACE();
    if (!node)
        return;
    Tooltip* tooltip = node->value;
    // A null handle is ignored; the current tooltip pointer is cleared before the record is freed.
    removeSprite(tooltip->label);
    m_lTooltips.takeNode(node);
    if (tooltip == m_pCurrentTooltip)
        m_pCurrentTooltip = nullptr;
    delete tooltip;
}

void GameMode::removeAllTooltips()
{
    TVK_TRACE();
    // The sprites' handles would name freed records.
    for (TVK::ListNode<SpriteLayer*>* layer = m_lDisplay.getHead(); layer; layer = layer->next) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next)
            n->value->m_pTooltip = nullptr;
    }
    for (TVK::ListNode<Tooltip*>* n = m_lTooltips.getHead(); n; n = n->next)
        removeSprite(n->value->label);
    m_pCurrentTooltip = nullptr;
    // deleteAll frees the records that removeSprite left in the list.
    m_lTooltips.deleteAll();
}

void GameMode::setTooltipRect(TVK::ListNode<Tooltip*>* node, const Rect& rect)
{
    TVK_TRACE();
    node->value->rect = rect;
}

void GameMode::setTooltipEnabled(TVK::ListNode<Tooltip*>* node, bool enabled)
{
    TVK_TRACE();
    node->value->enabled = enabled ? 1 : 0;
}

void GameMode::hideTooltips()
{
    TVK_TRACE();
    for (TVK::ListNode<Tooltip*>* n = m_lTooltips.getHead(); n; n = n->next)
        n->value->label->setVisible(false);
}

namespace {

// Half-open like sprite bounds: a rect from 10 to 20 holds x = 10 through 19.
bool holds(const Rect& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

void GameMode::updateTooltip()
{
    TVK_TRACE();
    int x = 0;
    int y = 0;
    m_pApp->getMousePos(&x, &y);
    updateTooltip(x, y);
}

void GameMode::updateTooltip(int x, int y)
{
    TVK_TRACE();
    // Every label is hidden first, so at most one shows after this.
    hideTooltips();
    // The current tooltip is kept while the pointer stays inside its rectangle, even if it has
    // been disabled since; otherwise the first enabled tooltip under the pointer, in the order
    // they were added, becomes current.
    if (!m_pCurrentTooltip || !holds(m_pCurrentTooltip->rect, x, y)) {
        m_pCurrentTooltip = nullptr;
        for (TVK::ListNode<Tooltip*>* n = m_lTooltips.getHead(); n; n = n->next) {
            if (n->value->enabled && holds(n->value->rect, x, y)) {
                m_pCurrentTooltip = n->value;
                break;
            }
        }
    }
    if (!m_pCurrentTooltip)
        return;
    Sprite* label = m_pCurrentTooltip->label.get();
    label->setVisible(true);
    Point p = Point(static_cast<float>(x), static_cast<float>(y)) + m_tooltipOffset;
    TVK::SmartPtr<Image> picture = label->getImage();
    const float w = picture ? static_cast<float>(picture->getWidth()) : 0.0f;
    const float h = picture ? static_cast<float>(picture->getHeight()) : 0.0f;
    const float screenW = static_cast<float>(m_pApp->getScreenWidth());
    const float screenH = static_cast<float>(m_pApp->getScreenHeight());
    // The label is kept on screen: with an 800-wide screen, a 120-wide label and the pointer at x
    // = 700, the offset gives 725, and 845 > 800 pulls it back to 680.
    if (p.x < 0.0f)
        p.x = 0.0f;
    else if (p.x + w > screenW)
        p.x = screenW - w;
    if (p.y < 0.0f)
        p.y = 0.0f;
    else if (p.y + h > screenH)
        p.y = screenH - h;
    label->setPosition(p, false);
}

void GameMode::tickTooltip(float dt)
{
    TVK_TRACE();
    // A negative countdown means idle: nothing happens until a mouse move or setTooltipDelay
    // restarts it.
    if (m_fTooltipCountdown < 0.0f)
        return;
    m_fTooltipCountdown -= dt;
    // When the delay has run out, a tooltip is looked up only if none is showing; a fresh mode
    // starts at zero, so its first tick does one lookup.
    if (m_fTooltipCountdown < 0.0f && !m_pCurrentTooltip)
        updateTooltip();
}

bool GameMode::handleMouseMove(int x, int y)
{
    TVK_TRACE();
    // Each move restarts the delay: a visible tooltip follows the pointer at once, but a new one
    // appears only after the pointer rests.
    m_fTooltipCountdown = m_fTooltipDelay;
    if (m_pCurrentTooltip)
        updateTooltip(x, y);
    return onMouseMove(x, y);
}

void GameMode::setTooltipDelay(float seconds)
{
    TVK_TRACE();
    m_fTooltipDelay = seconds;
    // Restarting the countdown makes the new delay apply to the current wait as well.
    m_fTooltipCountdown = seconds;
}
