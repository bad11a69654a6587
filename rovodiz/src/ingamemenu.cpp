/*
 * Builds the pause menu's rows when the mode begins and routes its button commands. Continue and
 * Esc only end the menu. Restart and Quit end it and then reach the owner. Options, Instructions
 * and the two extra ids reach the owner while the menu stays, and any other id goes nowhere. Each
 * button gets its own centred row in the dialog's table and a place in the mouse list.
 */
#include "ingamemenu.h"

#include "button.h"
#include "font.h"
#include "gameapp.h"
#include "keycodes.h"
#include "label.h"
#include "miscdialogs.h"
#include "uitable.h"

#include "tvk2/error.h"

InGameMenu::InGameMenu(GameMode* owner, const char* subtitle, int32_t options)
    : DialogMode(true), m_pOwner(owner), m_nOptions(options), m_sSubtitle(subtitle)
{
    TVK_TRACE();
}

void InGameMenu::onBeginMode()
{
    TVK_TRACE();
    const TVK::SmartPtr<Table> table = getTable();
    openDialogRow(table);
    addDialogTitle(this, table, "IGM_Title", Font::ALIGN_CENTER);
    if (!m_sSubtitle.isEmpty()) {
        openDialogRow(table);
        addTextTo(table, m_sSubtitle, Font::ALIGN_CENTER);
    }
    if (m_nOptions & SHOW_RESTART)
        addMenuButton("IGM_Restart", CMD_RESTART);
    if (!(m_nOptions & HIDE_OPTIONS))
        addMenuButton("IGM_Options", CMD_OPTIONS);
    if (!(m_nOptions & HIDE_INSTRUCTIONS))
        addMenuButton("IGM_Instructions", CMD_INSTRUCTIONS);
    addMenuButton("IGM_Quit", CMD_QUIT);
    addMenuButton("IGM_Continue", CMD_CONTINUE);
    // Runs only after every row is in the table.
    DialogMode::onBeginMode();
}

void InGameMenu::addMenuButton(const char* captionKey, int32_t id)
{
    TVK_TRACE();
    TVK::SmartPtr<Button> button(new Button(captionKey, id));
    addMouseSprite(button);
    const TVK::SmartPtr<Table> table = getTable();
    openDialogRow(table);
    table->addObject(button, Font::ALIGN_CENTER);
}

void InGameMenu::onBecomeTop()
{
    TVK_TRACE();
    DialogMode::onBecomeTop();
    // Runs each time the menu is top again, such as after an owner's dialog above it closes.
    getApp()->showCursor(true);
}

bool InGameMenu::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    if (key == Key::ESCAPE) {
        endMode();
        return true;
    }
    return DialogMode::onKeyUp(key, modifiers);
}

void InGameMenu::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case CMD_CONTINUE:
        endMode();
        // Continue never reaches the owner.
        return;
    case CMD_RESTART:
    case CMD_QUIT:
        // The owner handles these as the top mode again.
        endMode();
        break;
    case CMD_OPTIONS:
    case CMD_INSTRUCTIONS:
    case CMD_EXTRA_1:
    case CMD_EXTRA_2:
        break;
    // Ids that are not menu commands are dropped, not passed to the owner.
    default:
        return;
    }
    // The owner may be null, and then the command ends here.
    if (m_pOwner)
        m_pOwner->onCustomMessage(id);
}
