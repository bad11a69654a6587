/*
 * Translates neutral window events into GameApp calls: dispatchPlatformEvent switches on the type
 * and hands activation to dispatchActivation, while the caller's PlatformInputState keeps the
 * active flag and pointer between events. Unlisted types are dropped.
 */
#include "platformevent.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "keycodes.h"
#include "videodriver.h"

#include "tvk2/error.h"

int32_t buttonBitFromNumber(int32_t number)
{
    TVK_TRACE();
    static const int32_t bits[] = {0, 1, 2, 4, 8, 16};
    // Each of 1..5 maps to 1 << (number - 1); for example 3 gives 4, and 6 gives -1.
    return number >= 0 && number <= 5 ? bits[number] : -1;
}

namespace {

void dispatchActivation(GameApp& app, const PlatformEvent& event, PlatformInputState& state)
{
    TVK_TRACE();
    // Refreshed on every ACTIVE event, even one that changes no focus.
    if (IVideoDriver* video = app.getVideoDriver())
        video->refresh();
    const int32_t focus = PlatformEvent::APP_INPUT_FOCUS | PlatformEvent::APP_ACTIVE;
    // Both bits are required: appState 6 counts as active, 3 (no APP_ACTIVE) as inactive.
    const bool active = (event.appState & focus) == focus;
    // Only a change notifies, so repeated events with unchanged bits pause audio once.
    if (active != state.active) {
        // Audio follows the focus before the application hears of it.
        if (IAudioDriver* audio = app.getAudioDriver())
            audio->pause(!active);
        state.active = active;
        if (active)
            app.onAppActivate();
        else
            app.onAppDeactivate();
    }
    // Mouse focus follows state, the changed bits, apart from the activation above.
    if (event.state & PlatformEvent::APP_MOUSE_FOCUS) {
        if (event.gain)
            app.onMouseEnterWindow();
        else
            app.onMouseLeaveWindow();
    }
}

} // namespace

void dispatchPlatformEvent(GameApp& app, const PlatformEvent& event, PlatformInputState& state)
{
    TVK_TRACE();
    switch (event.type) {
    case PlatformEvent::ACTIVE:
        dispatchActivation(app, event, state);
        break;
    case PlatformEvent::KEY_DOWN:
        // Alt+F4 never reaches dispatchKeyDown.
        if (event.key == Key::F4 && (event.modifiers & Key::MOD_ALT_ANY) != 0)
            app.dispatchQuit();
        else if (!app.dispatchKeyDown(event.key, event.modifiers) && event.unicode != 0)
            app.dispatchChar(event.unicode);
        break;
    case PlatformEvent::KEY_UP:
        app.dispatchKeyUp(event.key, event.modifiers);
        break;
    case PlatformEvent::MOUSE_MOTION:
        state.mouseX = event.x;
        state.mouseY = event.y;
        app.dispatchMouseMove(state.mouseX, state.mouseY, true);
        break;
    case PlatformEvent::BUTTON_DOWN:
    case PlatformEvent::BUTTON_UP: {
        const int32_t bit = buttonBitFromNumber(event.button);
        // Drops the event without storing its position.
        if (bit < 0)
            break;
        state.mouseX = event.x;
        state.mouseY = event.y;
        if (event.type == PlatformEvent::BUTTON_DOWN)
            app.dispatchMouseDown(bit, state.mouseX, state.mouseY);
        else
            app.dispatchMouseUp(bit, state.mouseX, state.mouseY);
        break;
    }
    case PlatformEvent::QUIT:
        app.dispatchQuit();
        break;
    case PlatformEvent::VIDEO_RESIZE:
        // A resize only refreshes the driver; the application gets no call.
        if (IVideoDriver* video = app.getVideoDriver())
            video->refresh();
        break;
    default:
        break;
    }
}
