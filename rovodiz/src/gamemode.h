#ifndef ROVODIZ_GAMEMODE_H
#define ROVODIZ_GAMEMODE_H

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Control;
class Font;
class GameApp;
class Image;
class ModeTransition;
class Particle;
class Sample;
class Sprite;

// One tooltip of a mode: the pointer resting inside rect shows label. Owned by
// the mode's tooltip list; the list node is the handle a sprite keeps.
struct Tooltip {
    Rect rect;
    TVK::SmartPtr<Sprite> label;
    uint8_t enabled;
};

// A depth layer: sprites of one depth, the most recently added first.
typedef TVK::List<TVK::SmartPtr<Sprite>> SpriteLayer;
// Layers in strictly ascending depth; no layer is ever empty. The outer list
// owns its layers.
typedef TVK::List<SpriteLayer*> LayeredSpriteList;

// The base of every screen, dialog, scene, puzzle and transition on the
// application's mode stack. Created with new by game code; the stack deletes
// it through the virtual destructor after it ended (or at shutdown), and a
// suspended mode belongs to whoever suspended it. It owns its sprites through
// three layered lists: the display list the renderer draws, the mouse list
// that takes part in hovering and clicks, and the update list of sprites with
// controllers. Only the top mode may end or suspend itself.
class GameMode {
public:
    // States.
    enum { STATE_NEW = 0, STATE_RUNNING = 1, STATE_SUSPENDED = 2, STATE_ENDED = 3 };

    // extraFlags are added to MODE_ACTIVE | MODE_VISIBLE.
    explicit GameMode(int extraFlags = 0);
    virtual ~GameMode();

    virtual GameApp* getApp() const { return m_pApp; }
    // Once, when first pushed.
    virtual void onBeginMode();
    // Empties the sprite lists.
    virtual void onEndMode();
    virtual void onSuspendMode();
    virtual void onBecomeTop();
    virtual void onLoseTop(GameMode* newTop);
    // True: the quit request is handled and goes no further.
    virtual bool onQuitRequest();
    // Before the settings are written: the mode stores its own.
    virtual void onSaveSettings();
    virtual void onAppActivate();
    virtual void onAppDeactivate();
    virtual void update(float dt);
    // The input handlers answer true when they handled the event.
    virtual bool onKeyDown(int key, int modifiers);
    virtual bool onKeyUp(int key, int modifiers);
    virtual bool onChar(int character);
    virtual bool onMouseMove(int x, int y);
    virtual bool onMouseButtonUp(int button, int x, int y);
    virtual bool onMouseButtonDown(int button, int x, int y);
    // Widgets report their command ids here, dialogs their results.
    virtual void onCustomMessage(int id);
    // argument is pointer-sized: game code passes modes through it.
    virtual void onNotify(int code, intptr_t argument);

    // ---- Flags and state
    // True when every given bit is set.
    bool hasFlags(int bits) const { return (m_nFlags & bits) == bits; }
    bool isActive() const { return hasFlags(1); }
    bool isVisible() const { return hasFlags(2); }
    int getFlags() const { return m_nFlags; }
    // Setting a clear bit among 1, 2 and 4 refreshes the video driver.
    void setFlags(int bits);
    // Clearing a set bit among 1, 2 and 4 refreshes the video driver.
    void clearFlags(int bits);
    int getState() const { return m_nState; }
    void setState(int state) { m_nState = state; }
    // Button bits this mode accepts; -1 all.
    int getMouseButtonMask() const { return m_nMouseButtonMask; }
    void setMouseButtonMask(int mask) { m_nMouseButtonMask = mask; }

    // ---- Stack
    // Top mode only (else FatalErrorException, nothing changes): onEndMode,
    // ended, popped; deleted at the end of the frame.
    void endMode();
    // Top mode only: onSuspendMode, suspended, popped; the caller keeps it.
    void suspendMode();
    // The transition later ends this mode. Null: AssertFailException "pTransition".
    void startTransition(ModeTransition* transition);
    // update, controllers, free particles, tooltips.
    void tick(float dt);
    void becomeTop();
    void loseTop(GameMode* newTop);

    // ---- Conveniences forwarding to the application
    const char* getString(const char* key) const;
    TVK::SmartPtr<Image> loadImage(const TVK::String& name);
    TVK::SmartPtr<Image> createImage(int width, int height, bool alpha);
    TVK::SmartPtr<Font> getStyle(const TVK::String& name);
    // The sample; the caller plays it.
    TVK::SmartPtr<Sample> getSample(const TVK::String& name);
    TVK::SmartPtr<Sample> playSound(const TVK::String& name);
    void setModeHook(int value);

    // ---- Sprites
    // Into the display list; the sprite's owner becomes this mode, and a
    // sprite with controllers joins the update list. Adding a sprite that is
    // already there is the caller's error.
    TVK::SmartPtr<Sprite> addSprite(const TVK::SmartPtr<Sprite>& sprite);
    // Into the display list when not yet there, and into the mouse list when
    // not yet there.
    TVK::SmartPtr<Sprite> addMouseSprite(const TVK::SmartPtr<Sprite>& sprite);
    bool isSpriteAdded(const TVK::SmartPtr<Sprite>& sprite) const;
    // Out of all three lists; the sprite is told. Null: nothing.
    void removeSprite(const TVK::SmartPtr<Sprite>& sprite);
    // Out of the mouse list; hover and focus on it are dropped.
    void removeMouseSprite(const TVK::SmartPtr<Sprite>& sprite);
    void removeSprites(const TVK::List<TVK::SmartPtr<Sprite>>& sprites);
    // Unlinks every sprite silently (no onRemovedFromMode) and drops hover
    // and focus; the sprites it owned forget it and their tooltip handles.
    void removeAllSprites();
    // After a depth change: re-inserts into the display and mouse lists.
    void resortSprite(const TVK::SmartPtr<Sprite>& sprite);
    TVK::SmartPtr<Sprite> addToUpdateList(const TVK::SmartPtr<Sprite>& sprite);
    void removeFromUpdateList(const TVK::SmartPtr<Sprite>& sprite);
    void updateControllers(float dt);
    // The display list flattened: ascending depth, each layer front to back.
    TVK::List<TVK::SmartPtr<Sprite>> getSprites() const;
    const LayeredSpriteList& getDisplayLayers() const { return m_lDisplay; }
    const LayeredSpriteList& getMouseLayers() const { return m_lMouse; }
    // The first mouse-list sprite hit at (x, y), highest depth first.
    TVK::SmartPtr<Sprite> findSpriteAt(int x, int y) const;
    // The deepest-drawn sprite of the list whose bounds hold the point; on
    // equal depth the earliest in the list.
    TVK::SmartPtr<Sprite> pickSprite(const Point& point, const TVK::List<TVK::SmartPtr<Sprite>>& sprites,
                                     bool pixelTest, int alphaThreshold) const;
    // Tiles "greyoverlaypatch" over the screen at depth -1000 (display list
    // only). An empty patch: BadParmException.
    void addGreyOverlay();

    // ---- Hover and focus
    TVK::SmartPtr<Sprite> getHoveredSprite() const;
    // Plain assignment: input dispatch makes the enter and leave calls.
    void setHoveredSprite(const TVK::SmartPtr<Sprite>& sprite);
    TVK::SmartPtr<Control> getFocus() const;
    // The new control hears of the change before the old one.
    void setFocus(const TVK::SmartPtr<Control>& control);

    // ---- Particles (the free-particle list; GameMode::tick advances it)
    void addParticle(const TVK::SmartPtr<Particle>& particle);
    void addParticles(TVK::List<TVK::SmartPtr<Particle>> particles);
    TVK::List<TVK::SmartPtr<Particle>>& getParticles() { return m_lParticles; }
    // Each advances; the dead leave, the live particles of their sub-emitters
    // join.
    void updateParticles(float dt);

    // ---- Tooltips (a tooltip is named by its node in the tooltip list)
    // A hidden label sprite above everything of the mode shows the text.
    TVK::ListNode<Tooltip*>* addTooltip(const Rect& rect, const TVK::String& text);
    void removeTooltip(TVK::ListNode<Tooltip*>* node);
    void removeAllTooltips();
    // The label's picture is the current theme's button picture of the text in
    // the tooltip style; a style the theme lacks (an empty one too) throws
    // TVK::FatalErrorException "Unknown button style '%s'".
    void setTooltipText(TVK::ListNode<Tooltip*>* node, const TVK::String& text);
    void setTooltipRect(TVK::ListNode<Tooltip*>* node, const Rect& rect);
    void setTooltipEnabled(TVK::ListNode<Tooltip*>* node, bool enabled);
    void hideTooltips();
    // At the platform's pointer position.
    void updateTooltip();
    // At (x, y): a move is handled where it happened, not where the platform
    // says the pointer is by now.
    void updateTooltip(int x, int y);
    void tickTooltip(float dt);
    // A real pointer move: restarts the tooltip delay, then onMouseMove.
    bool handleMouseMove(int x, int y);
    void setTooltipStyle(const TVK::String& style) { m_sTooltipStyle = style; }
    TVK::String getTooltipStyle() const { return m_sTooltipStyle; }
    void setTooltipOffset(const Point& offset) { m_tooltipOffset = offset; }
    // Sets both the delay and the countdown.
    void setTooltipDelay(float seconds);

private:
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    // The sprite's two link fields for one list.
    struct Links {
        TVK::ListNode<SpriteLayer*>** layer;
        TVK::ListNode<TVK::SmartPtr<Sprite>>** element;
    };
    static Links displayLinks(Sprite* sprite);
    static Links mouseLinks(Sprite* sprite);
    static Links updateLinks(Sprite* sprite);
    static void insertLayered(LayeredSpriteList& list, const TVK::SmartPtr<Sprite>& sprite, const Links& links);
    static void removeLayered(LayeredSpriteList& list, const Links& links);
    static void clearLayered(LayeredSpriteList& list, Links (*links)(Sprite*));
    static TVK::List<TVK::SmartPtr<Sprite>> flatten(const LayeredSpriteList& list);
    void refreshVideo();

    GameApp* m_pApp;
    int m_nFlags;
    int m_nState;
    LayeredSpriteList m_lDisplay;
    LayeredSpriteList m_lMouse;
    LayeredSpriteList m_lUpdate;
    TVK::SmartPtr<Sprite> m_pHovered;
    TVK::SmartPtr<Control> m_pFocus;
    // Free particles: handed over by emitters, they finish their lives here.
    // Only gamemode.cpp, which makes and destroys the list, needs Particle
    // complete.
    TVK::List<TVK::SmartPtr<Particle>> m_lParticles;
    int m_nMouseButtonMask;
    TVK::List<Tooltip*> m_lTooltips;
    Tooltip* m_pCurrentTooltip;     // not owned
    float m_fTooltipCountdown;
    float m_fTooltipDelay;
    TVK::String m_sTooltipStyle;
    Point m_tooltipOffset;
};

#endif
