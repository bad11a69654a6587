/*
 * Builds the game's own look for the in-game menu, the exit question and the options dialog on top
 * of the base dialog modes. Each constructor removes the root table's frame, and each onBeginMode
 * skips its direct base's layout, calling DialogMode's or GameMode's instead, then places pictures
 * and picture buttons at fixed screen positions. The options dialog keeps two radio groups and two
 * sliders. Clicks reach onCustomMessage as command ids and change the app's display mode, its
 * volumes or the current player's speech setting. The radio groups are then reselected from that
 * state, and the display choice is also reselected on every update.
 */
#include "dvmenus.h"

#include "audiodriver.h"
#include "credits.h"
#include "custombutton.h"
#include "dialogmode.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "slider.h"
#include "sprite.h"
#include "uitable.h"

#include "tvk2/error.h"

namespace {

// Depth shared by every picture button here, matching the depth 1 that the options' radios,
// captions and sliders are given.
const int32_t BUTTON_DEPTH = 1;

// The looks are their pictures: an empty root table would otherwise draw the
// theme's frame in the middle of the screen.
void dropFrame(DialogMode* dialog)
{
    dialog->getTable()->setHasFrame(false);
}

} // namespace

// ---- In-game menu

DVInGameMenu::DVInGameMenu(GameMode* owner, const char* subtitle, int32_t bits) : InGameMenu(owner, subtitle, bits)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVInGameMenu::onBeginMode()
{
    TVK_TRACE();
    // Not the base's: its title, texts and optional entries are not this look.
    DialogMode::onBeginMode();
    // The grey overlay is added before the picture, so the menu background and buttons are laid
    // over it.
    addGreyOverlay();
    addCentredPicture(this, "smallmenu_bg", 490, 300);
    addPictureButton(this, CMD_CONTINUE, "igm_btn_continue_", 375, 240, BUTTON_DEPTH);
    addPictureButton(this, CMD_OPTIONS, "igm_btn_options_", 375, 290, BUTTON_DEPTH);
    addPictureButton(this, CMD_QUIT, "igm_btn_save_", 375, 340, BUTTON_DEPTH);
}

// ---- Exit question

DVExitConfirmMode::DVExitConfirmMode() : ExitConfirmMode(0)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVExitConfirmMode::onBeginMode()
{
    TVK_TRACE();
    // Not the base's: this look has no question text.
    DialogMode::onBeginMode();
    getApp()->playSample(getSample("vek150"), 0, -1);
    addCentredPicture(this, "quit_bg", 400, 300);
    addPictureButton(this, CMD_CONFIRM, "quit_btn_yes_", 285, 321, BUTTON_DEPTH);
    addPictureButton(this, CMD_CANCEL, "quit_btn_no_", 400, 321, BUTTON_DEPTH);
}

void DVExitConfirmMode::onConfirm()
{
    TVK_TRACE();
    ExitConfirmMode::onConfirm();
}

// ---- Options

DVGameOptionsDialog::DVGameOptionsDialog() : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH)
{
    TVK_TRACE();
}

DVGameOptionsDialog::~DVGameOptionsDialog()
{
    TVK_TRACE();
}

void DVGameOptionsDialog::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();

    // A small blank picture scaled by 10 covers the 800 x 600 screen and
    // half-hides the screen below.
    TVK::SmartPtr<Sprite> backdrop(new Sprite(createImage(80, 60, false), 0, 0, -1));
    backdrop->setScale(10.0f, 10.0f);
    backdrop->setOpacity(0.5f);
    addSprite(backdrop);

    addCentredPicture(this, "options_bg", 400, 300);
    addPictureButton(this, CMD_OK, "opt_btn_ok_", 346, 485, BUTTON_DEPTH);
    addPictureButton(this, CMD_CREDITS, "opt_btn_credits_", 342, 445, BUTTON_DEPTH);

    // Both display radios join one group, so selecting one by command id leaves the other
    // unselected; refreshDisplayChoice then sets the group from the app's actual mode.
    addOption(m_lDisplayChoice, CMD_FULLSCREEN, 305, 220, "opt_fullscreen", 330, 210);
    addOption(m_lDisplayChoice, CMD_WINDOWED, 305, 260, "opt_windowed", 321, 250);
    refreshDisplayChoice();

    addSprite(TVK::SmartPtr<Sprite>(new Sprite("evidence_dialog", 320, 300, 1)));
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("opt_dialog_note", 239, 400, 1)));

    addOption(m_lSpeechChoice, CMD_SPEECH_ON_FIND, 305, 340, "asitems_are_found", 330, 330);
    addOption(m_lSpeechChoice, CMD_SPEECH_AT_SUMMARY, 305, 380, "at_summary_screen", 330, 370);
    refreshSpeechChoice();

    GameApp* app = getApp();
    TVK::SmartPtr<Image> thumb = loadImage("sound_slider_thumb");
    // Both sliders span 0..255 and start at the app's current volumes; a change comes back as
    // CMD_SOUND_VOLUME or CMD_MUSIC_VOLUME.
    m_pSoundSlider = new Slider(loadImage("sound_volume"), loadImage("sound_volume_filled"), thumb,
                                CMD_SOUND_VOLUME, 0, 255, app->getSoundVolume());
    m_pMusicSlider = new Slider(loadImage("sound_music"), loadImage("sound_music_filled"), thumb,
                                CMD_MUSIC_VOLUME, 0, 255, app->getMusicVolume());
    const struct {
        Slider* slider;
        int32_t x;
    } sliders[] = {{m_pSoundSlider.get(), 225}, {m_pMusicSlider.get(), 405}};
    for (const auto& s : sliders) {
        s.slider->setTrackRange(5, 153);
        addMouseSprite(TVK::SmartPtr<Sprite>(s.slider));
        s.slider->setDepth(1);
        s.slider->setPosition(s.x, 130);
    }
    // After the sliders: each centres the shared thumb picture when built.
    thumb->setHotspot(9, 0);
}

void DVGameOptionsDialog::addOption(RadioGroup& group, int32_t id, int32_t x, int32_t y, const char* caption,
                                    int32_t captionX, int32_t captionY)
{
    TVK_TRACE();
    // The radio and its caption share the command id, so onCustomMessage cannot tell which one was
    // clicked.
    TVK::SmartPtr<RadioButton> radio(
        new RadioButton(this, loadImage("bullet_normal"), loadImage("bullet_pressed"), "", id));
    radio->setPosition(x, y);
    radio->setDepth(1);
    radio->layout();
    group.append(radio);

    // Clicking the caption acts as clicking the radio.
    TVK::SmartPtr<Sprite> label(new CustomButton(id, caption, caption, caption, caption));
    label->setDepth(1);
    addMouseSprite(label);
    label->setPosition(captionX, captionY);
}

void DVGameOptionsDialog::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    // Run every frame, so the radio follows the display mode even when it changes outside this
    // dialog.
    refreshDisplayChoice();
}

void DVGameOptionsDialog::onBecomeTop()
{
    // Empty: nothing is redone when this mode comes back on top, since update already keeps the
    // display choice current.
    TVK_TRACE();
}

void DVGameOptionsDialog::refreshDisplayChoice()
{
    TVK_TRACE();
    m_lDisplayChoice.select(getApp()->isFullscreen() ? CMD_FULLSCREEN : CMD_WINDOWED);
}

void DVGameOptionsDialog::refreshSpeechChoice()
{
    TVK_TRACE();
    // Without a profile (none chosen yet) there is no setting to show.
    if (!g_pCurrentPlayer) {
        m_lSpeechChoice.select(0);
        return;
    }
    m_lSpeechChoice.select(g_pCurrentPlayer->m_bSpeechOnFind ? CMD_SPEECH_ON_FIND : CMD_SPEECH_AT_SUMMARY);
}

void DVGameOptionsDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    GameApp* app = getApp();
    switch (id) {
    case CMD_OK:
        endMode();
        break;
    case CMD_CREDITS:
        app->pushMode(new DVCreditsMode());
        break;
    case CMD_FULLSCREEN:
    case CMD_WINDOWED: {
        const bool wanted = id == CMD_FULLSCREEN;
        // A click on the mode already in use does nothing.
        if (app->isFullscreen() == wanted)
            break;
        app->setFullscreen(wanted);
        // The display choice is reselected before the check, so the radios show the mode actually
        // reached. For example, asking for full screen and staying windowed leaves Windowed
        // selected and shows the message.
        refreshDisplayChoice();
        if (app->isFullscreen() != wanted)
            app->pushMode(new DlgMessage(this, getString("GOD_CantToggle"), -1));
        break;
    }
    case CMD_SPEECH_ON_FIND:
    case CMD_SPEECH_AT_SUMMARY:
        // Without a player the click stores nothing, and the refresh below moves the selection
        // back to id 0.
        if (g_pCurrentPlayer)
            g_pCurrentPlayer->m_bSpeechOnFind = id == CMD_SPEECH_ON_FIND;
        refreshSpeechChoice();
        break;
    case CMD_SOUND_VOLUME:
        // The slider's current value goes straight to the app; nothing is kept in this dialog.
        app->setSoundVolume(m_pSoundSlider->getValue());
        break;
    case CMD_MUSIC_VOLUME:
        app->setMusicVolume(m_pMusicSlider->getValue());
        break;
    default:
        break;
    }
}
