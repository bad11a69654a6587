// GameApp: input dispatch over the mode stack, activation and quit requests.
//
// Every input event goes over the stack through walkModesFromTop.
#include "gameapp.h"

#include "control.h"
#include "gamemode.h"
#include "keycodes.h"
#include "sprite.h"
#include "videodriver.h"

#include "tvk2/error.h"

// F12, or Return with any Alt modifier in MOD_ALT_ANY, toggles fullscreen and consumes the key.
// dispatchKeyDown calls this before the mode walk, so no mode or control can claim these keys.
bool GameApp::handleHotKeys(int key, int modifiers)
{
    TVK_TRACE();
    if (key == Key::F12 || (key == Key::RETURN && (modifiers & Key::MOD_ALT_ANY) != 0)) {
        toggleFullscreen();
        return true;
    }
    return false;
}

// Index 0 is the top mode, since pushMode prepends. The walk returns true at the first active mode
// whose visitor returns true. An inactive mode is never visited, but it still ends the walk unless
// it has MODE_INPUT_BELOW or everyMode is set.
template <class Visit>
bool GameApp::walkModesFromTop(Visit visit, bool everyMode)
{
    TVK_TRACE();
    const int count = getModeCount();
    // The starting count caps the visits, so modes pushed by a visitor add none. The live
    // getModeCount check keeps getModeAt in range if a visitor pops modes.
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive() && visit(mode))
            return true;
        // The flag is tested after the visit, so the first mode without MODE_INPUT_BELOW is still
        // offered the event. It then ends the walk.
        if (!everyMode && !mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
    return false;
}

bool GameApp::dispatchKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    if (handleHotKeys(key, modifiers))
        return true;
    bool handled = false;
    const bool ended = walkModesFromTop([&](GameMode* mode) {
        // A focused control takes the key alone; its answer is final.
        TVK::SmartPtr<Control> focus = mode->getFocus();
        handled = focus ? focus->onKeyDown(key, modifiers) : mode->onKeyDown(key, modifiers);
        // If a focused control refuses the key, the walk still ends. dispatchKeyDown then returns
        // false without calling onUnhandledKeyDown.
        return focus || handled;
    });
    // onUnhandledKeyDown runs only when no mode ended the walk. Its default here returns false.
    return ended ? handled : onUnhandledKeyDown(key, modifiers);
}

void GameApp::dispatchKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    const bool ended = walkModesFromTop([&](GameMode* mode) {
        TVK::SmartPtr<Control> focus = mode->getFocus();
        // A focused control always ends the key-up walk, whatever it does with the key. A mode
        // without focus may let the key pass below.
        if (focus) {
            focus->onKeyUp(key, modifiers);
            return true;
        }
        return mode->onKeyUp(key, modifiers);
    });
    if (!ended)
        onUnhandledKeyUp(key, modifiers);
}

void GameApp::dispatchChar(int character)
{
    TVK_TRACE();
    // No fallback runs when nothing takes the character, so it is dropped.
    walkModesFromTop([&](GameMode* mode) {
        TVK::SmartPtr<Control> focus = mode->getFocus();
        if (focus) {
            focus->onChar(character);
            return true;
        }
        return mode->onChar(character);
    });
}

void GameApp::dispatchMouseMove(int x, int y, bool moved)
{
    TVK_TRACE();
    // Every mode the walk reaches keeps its own hover, so a mode under a
    // MODE_INPUT_BELOW mode tracks the pointer too.
    walkModesFromTop([&](GameMode* mode) {
        TVK::SmartPtr<Sprite> hit = mode->findSpriteAt(x, y);
        TVK::SmartPtr<Sprite> hovered = mode->getHoveredSprite();
        if (hit != hovered) {
            if (hovered)
                hovered->onMouseLeave();
            if (hit)
                hit->onMouseEnter();
            mode->setHoveredSprite(hit);
        }
        if (hit)
            hit->onMouseMove(x, y);
        // When moved is false, as from refreshMouse, only the hover is brought up to date.
        // Short-circuiting skips handleMouseMove, and the walk goes on as the flags allow.
        return moved && mode->handleMouseMove(x, y);
    });
}

void GameApp::dispatchMouseDown(int button, int x, int y)
{
    TVK_TRACE();
    walkModesFromTop([&](GameMode* mode) {
        // A mode that does not listen to this button is passed over, but without MODE_INPUT_BELOW
        // it still stops the walk.
        if ((mode->getMouseButtonMask() & button) == 0)
            return false;
        TVK::SmartPtr<Sprite> hovered = mode->getHoveredSprite();
        if (hovered) {
            // If the hovered sprite refuses the press, the mode's own handler gets it, and the
            // focus is left as it was.
            if (hovered->onMouseDown(button))
                return true;
        } else {
            // A press beside every sprite takes the focus away.
            mode->setFocus(TVK::SmartPtr<Control>());
        }
        return mode->onMouseButtonDown(button, x, y);
    });
}

void GameApp::dispatchMouseUp(int button, int x, int y)
{
    TVK_TRACE();
    walkModesFromTop([&](GameMode* mode) {
        if ((mode->getMouseButtonMask() & button) == 0)
            return false;
        TVK::SmartPtr<Sprite> hovered = mode->getHoveredSprite();
        // Releases never touch the focus. A refused release falls through to the mode.
        if (hovered && hovered->onMouseUp(button))
            return true;
        return mode->onMouseButtonUp(button, x, y);
    });
}

// The application's onQuitRequest runs only when no active mode claims the request.
void GameApp::dispatchQuit()
{
    TVK_TRACE();
    // Every active mode is asked, whatever its MODE_INPUT_BELOW.
    if (!walkModesFromTop([](GameMode* mode) { return mode->onQuitRequest(); }, true))
        onQuitRequest();
}

void GameApp::refreshMouse()
{
    TVK_TRACE();
    int x = 0;
    int y = 0;
    getMousePos(&x, &y);
    // Replays the current pointer position without a real move, so hover state follows stack
    // changes. pushMode and popMode call this.
    dispatchMouseMove(x, y, false);
}

// Without confirmation this calls quit(1) at once. With confirmation, the first request sets the
// flag and shows the prompt. Later requests return early while the flag stays set.
void GameApp::onQuitRequest()
{
    TVK_TRACE();
    if (!m_bQuitConfirmEnabled) {
        quit(1);
        return;
    }
    if (m_bQuitConfirmShown)
        return;
    m_bQuitConfirmShown = true;
    showQuitConfirmation();
}

// The prompt is empty here, so with confirmation enabled a quit request only sets
// m_bQuitConfirmShown.
void GameApp::showQuitConfirmation()
{
    TVK_TRACE();
}

bool GameApp::onUnhandledKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    // By default no key is handled at application level.
    return false;
}

void GameApp::onUnhandledKeyUp(int key, int modifiers)
{
    TVK_TRACE();
}

void GameApp::onAppDeactivate()
{
    TVK_TRACE();
    // Fullscreen is remembered so that onAppActivate can restore it. The cursor is refreshed with
    // true on deactivation and on leaving the window, and with false on the opposite events.
    if (isFullscreen())
        m_bRestoreFullscreen = true;
    getVideoDriver()->refreshCursor(true);
    // Every mode on the stack is told, active or not, not only the top one.
    for (int i = 0; i < getModeCount(); ++i)
        getModeAt(i)->onAppDeactivate();
}

void GameApp::onAppActivate()
{
    TVK_TRACE();
    if (m_bRestoreFullscreen) {
        // The flag is cleared before switching, so the restore happens only once per deactivation.
        m_bRestoreFullscreen = false;
        setFullscreen(true);
    }
    IVideoDriver* video = getVideoDriver();
    video->refresh();
    video->refreshCursor(false);
    for (int i = 0; i < getModeCount(); ++i)
        getModeAt(i)->onAppActivate();
}

void GameApp::onMouseEnterWindow()
{
    TVK_TRACE();
    getVideoDriver()->refreshCursor(false);
}

void GameApp::onMouseLeaveWindow()
{
    TVK_TRACE();
    getVideoDriver()->refreshCursor(true);
}
