#ifndef ROVODIZ_INGAMEMENU_H
#define ROVODIZ_INGAMEMENU_H

#include "dialogmode.h"

#include "tvk2/str.h"

#include <cstdint>

// The pause menu of a running scene or puzzle: a title, an optional subtitle
// and a column of buttons chosen by option bits. Restart and Quit end the menu
// before they reach the owner, so the owner is top again when it handles
// them; Options and Instructions reach it while the menu stays open, so the
// owner's dialogs open above the menu. The owner is borrowed and may be null.
class InGameMenu : public DialogMode {
public:
    // Option bits.
    enum { HIDE_OPTIONS = 1, HIDE_INSTRUCTIONS = 2, SHOW_RESTART = 4 };
    // Command ids; 50004 and 50005 are passed on for subclasses' own buttons.
    enum {
        CMD_CONTINUE = -1,
        CMD_OPTIONS = 50000,
        CMD_INSTRUCTIONS = 50001,
        CMD_RESTART = 50002,
        CMD_QUIT = 50003,
        CMD_EXTRA_1 = 50004,
        CMD_EXTRA_2 = 50005
    };

    // A null subtitle counts as empty.
    InGameMenu(GameMode* owner, const char* subtitle, int32_t options);

    // Builds the title, the subtitle and the shown buttons, then the dialog.
    void onBeginMode() override;
    void onBecomeTop() override;
    // Esc ends the menu; handled.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    GameMode* getOwner() const { return m_pOwner; }
    int32_t getOptions() const { return m_nOptions; }
    TVK::String getSubtitle() const { return m_sSubtitle; }

protected:
    GameMode* m_pOwner;
    int32_t m_nOptions;
    TVK::String m_sSubtitle;

private:
    // A button of the caption key in a new row of the root table, in the
    // mouse list.
    void addMenuButton(const char* captionKey, int32_t id);
};

#endif
