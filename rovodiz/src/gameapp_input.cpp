// GameApp: input dispatch over the mode stack, activation and quit requests.
//
// Every walk goes from the top (index 0) down and passes to the next mode only
// through modes with MODE_INPUT_BELOW. It counts the stack once at its start,
// but also stops when a handler has shrunk the stack below its position.
#include "gameapp.h"

#include "control.h"
#include "gamemode.h"
#include "sprite.h"
#include "videodriver.h"

#include "tvk2/error.h"

bool GameApp::handleHotKeys(int key, int modifiers)
{
    TVK_TRACE();
    if (key == KEY_F12 || (key == KEY_RETURN && (modifiers & KMOD_ALT_ANY) != 0)) {
        toggleFullscreen();
        return true;
    }
    return false;
}

bool GameApp::dispatchKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    if (handleHotKeys(key, modifiers))
        return true;
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive()) {
            // A focused control takes the key alone; its answer is final.
            TVK::SmartPtr<Control> focus = mode->getFocus();
            if (focus)
                return focus->onKeyDown(key, modifiers);
            if (mode->onKeyDown(key, modifiers))
                return true;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
    return onUnhandledKeyDown(key, modifiers);
}

void GameApp::dispatchKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive()) {
            TVK::SmartPtr<Control> focus = mode->getFocus();
            if (focus) {
                focus->onKeyUp(key, modifiers);
                return;
            }
            if (mode->onKeyUp(key, modifiers))
                return;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
    onUnhandledKeyUp(key, modifiers);
}

void GameApp::dispatchChar(int character)
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive()) {
            TVK::SmartPtr<Control> focus = mode->getFocus();
            if (focus) {
                focus->onChar(character);
                return;
            }
            if (mode->onChar(character))
                return;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
}

void GameApp::dispatchMouseMove(int x, int y, bool moved)
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive()) {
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
            if (moved && mode->handleMouseMove(x, y))
                return;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
}

void GameApp::dispatchMouseDown(int button, int x, int y)
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive() && (mode->getMouseButtonMask() & button) != 0) {
            TVK::SmartPtr<Sprite> hovered = mode->getHoveredSprite();
            if (hovered) {
                if (hovered->onMouseDown(button))
                    return;
            } else {
                // A press beside every sprite takes the focus away.
                mode->setFocus(TVK::SmartPtr<Control>());
            }
            if (mode->onMouseButtonDown(button, x, y))
                return;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
}

void GameApp::dispatchMouseUp(int button, int x, int y)
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive() && (mode->getMouseButtonMask() & button) != 0) {
            TVK::SmartPtr<Sprite> hovered = mode->getHoveredSprite();
            if (hovered && hovered->onMouseUp(button))
                return;
            if (mode->onMouseButtonUp(button, x, y))
                return;
        }
        if (!mode->hasFlags(MODE_INPUT_BELOW))
            break;
    }
}

void GameApp::dispatchQuit()
{
    TVK_TRACE();
    // Every active mode is asked, whatever its MODE_INPUT_BELOW.
    const int count = getModeCount();
    for (int i = 0; i < count && i < getModeCount(); ++i) {
        GameMode* mode = getModeAt(i);
        if (mode->isActive() && mode->onQuitRequest())
            return;
    }
    onQuitRequest();
}

void GameApp::refreshMouse()
{
    TVK_TRACE();
    int x = 0;
    int y = 0;
    getMousePos(&x, &y);
    dispatchMouseMove(x, y, false);
}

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

void GameApp::showQuitConfirmation()
{
    TVK_TRACE();
}

bool GameApp::onUnhandledKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    return false;
}

void GameApp::onUnhandledKeyUp(int key, int modifiers)
{
    TVK_TRACE();
}

void GameApp::onAppDeactivate()
{
    TVK_TRACE();
    if (isFullscreen())
        m_bRestoreFullscreen = true;
    getVideoDriver()->refreshCursor(true);
    for (int i = 0; i < getModeCount(); ++i)
        getModeAt(i)->onAppDeactivate();
}

void GameApp::onAppActivate()
{
    TVK_TRACE();
    if (m_bRestoreFullscreen) {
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
