#ifndef DRAVONIK_DVMENUS_H
#define DRAVONIK_DVMENUS_H

#include "gamemode.h"
#include "ingamemenu.h"
#include "miscdialogs.h"
#include "radiobutton.h"

#include "tvk2/refcount.h"

#include <cstdint>

class Slider;

// The game's looks for the engine's pause menu and exit question, and the
// options screen. The menu and the question keep the engine's results; only
// their pictures are the game's own.

// The pause menu of a scene or puzzle: continue (-1), options (50000) and
// save and quit (50003) as pictures over a twice-darkened screen. Subtitle
// and option bits are kept for the base but shown by neither look.
class DVInGameMenu : public InGameMenu {
public:
    DVInGameMenu(GameMode* owner, const char* subtitle, int32_t bits);

    void onBeginMode() override;
};

// The question before the program ends: a spoken line, the picture and yes
// (0) / no (1). It has no question variants, so no text is drawn.
class DVExitConfirmMode : public ExitConfirmMode {
public:
    DVExitConfirmMode();

    void onBeginMode() override;
    void onConfirm() override;
};

// The options screen over the main menu or a scene, which stays visible but
// frozen behind a half-transparent backdrop: display mode, when a found
// item's speech is shown, sound and music volume, credits. Every change takes
// effect at once; OK only closes. Escape does not close it. Settings reach the
// disk with the next settings save, the speech choice with the next profile
// save.
class DVGameOptionsDialog : public GameMode {
public:
    enum {
        CMD_OK = 1,
        CMD_CREDITS = 2,
        CMD_FULLSCREEN = 4,
        CMD_WINDOWED = 5,
        CMD_SPEECH_ON_FIND = 6,
        CMD_SPEECH_AT_SUMMARY = 7,
        CMD_SOUND_VOLUME = 8,
        CMD_MUSIC_VOLUME = 9
    };

    DVGameOptionsDialog();
    // Out of line: the radio tables' fonts are complete only there.
    ~DVGameOptionsDialog() override;

    void onBeginMode() override;
    // Keeps the display choice true to the real display, which F12, Alt+Return
    // or a click on the chosen option may have put out of step.
    void update(float dt) override;
    void onCustomMessage(int id) override;
    void onBecomeTop() override;

    // Selects 4 when the display is full screen, else 5.
    void refreshDisplayChoice();

    const RadioGroup& getDisplayChoice() const { return m_lDisplayChoice; }
    const RadioGroup& getSpeechChoice() const { return m_lSpeechChoice; }
    TVK::SmartPtr<Slider> getMusicSlider() const { return m_pMusicSlider; }
    TVK::SmartPtr<Slider> getSoundSlider() const { return m_pSoundSlider; }

private:
    // A radio at (x, y) and its caption picture at (captionX, captionY), both
    // sending id, appended to the group.
    void addOption(RadioGroup& group, int32_t id, int32_t x, int32_t y, const char* caption, int32_t captionX,
                   int32_t captionY);
    // Selects 6 when the current profile wants speech as items are found,
    // else 7; nothing without a current profile.
    void refreshSpeechChoice();

    RadioGroup m_lDisplayChoice;
    RadioGroup m_lSpeechChoice;
    TVK::SmartPtr<Slider> m_pMusicSlider;
    TVK::SmartPtr<Slider> m_pSoundSlider;
};

#endif
