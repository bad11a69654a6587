/*
 * Runs the player-profile screens: a scrolling list where a profile is picked, created or deleted,
 * a name-entry dialog, a delete confirmation, and the main menu hook that keeps the current-player
 * setting pointing at a filed profile. The list keeps its selection as a profile key. Create and
 * delete dialogs are pushed above it and call back into it through setSelectedPlayer or
 * CMD_DELETE_CONFIRMED; when they end, onBecomeTop rebuilds the rows. Select and Cancel store the
 * setting, save through saveProfiles, end the list, and only then report a failed save. Each
 * dialog builds its layout inside a CleanupTempImages scope.
 */
#include "selectplayer.h"

#include "audiodriver.h"
#include "button.h"
#include "color.h"
#include "editbox.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "miscdialogs.h"
#include "playermanager.h"
#include "theme.h"
#include "uitable.h"

#include "tvk2/error.h"

namespace {

// Its value is kept as a profile key; checkCurrentPlayer rewrites a value that keyOf would change.
const char* const CURRENT_PLAYER_SETTING = "CurrentPlayerName";

// Tested with a bitwise and, so a button value that carries other bits as well still scrolls.
const int32_t WHEEL_UP = 8;
const int32_t WHEEL_DOWN = 16;

// Defaults for the name box; CPD_MaxNameLength replaces the length, and SPD_EditBoxStyle replaces
// the width.
const int32_t NAME_BOX_WIDTH = 200;
const int32_t NAME_BOX_DEPTH = 10;
const int32_t NAME_BOX_MAX_LENGTH = 20;

GameApp* app()
{
    return GameApp::getApp();
}

// False when the app has no theme, so the button keeps its default look.
bool themeHasButtonStyle(const TVK::String& name)
{
    TVK::SmartPtr<Theme> theme = app()->getTheme();
    return theme && theme->hasButtonStyle(name);
}

// The first style of the list that the theme has; false when none.
bool styleButton(Button* button, const char* first, const char* second = nullptr)
{
    if (themeHasButtonStyle(first)) {
        button->setStyle(first);
        return true;
    }
    // The second style is optional; a null pointer skips the fallback.
    if (second && themeHasButtonStyle(second)) {
        button->setStyle(second);
        return true;
    }
    return false;
}

// A dialog title in a new row of the table, measured in the font it is
// drawn in.
void addTitle(DialogMode* dialog, const TVK::SmartPtr<Table>& table, const char* key, int32_t span = 1)
{
    openDialogRow(table, span);
    addDialogTitle(dialog, table, key, Font::ALIGN_CENTER);
}

// The theme's long separator in a new row of the table.
void addSeparator(DialogMode* dialog, const TVK::SmartPtr<Table>& table, int32_t span = 1)
{
    // The row and cell are opened even without a theme, so the table keeps the same row structure
    // either way.
    table->newRow();
    table->newCell(span);
    TVK::SmartPtr<Theme> theme = app()->getTheme();
    if (theme)
        dialog->addSpriteTo(table, theme->getLongSeparator(), Font::ALIGN_CENTER);
}

// A push button in the mouse list and in a new cell of the table.
TVK::SmartPtr<Button> addButtonCell(GameMode* mode, const TVK::SmartPtr<Table>& table, const char* key, int32_t id,
                                    int32_t align)
{
    TVK::SmartPtr<Button> button(new Button(key, id));
    // Registered for mouse input as well as placed. It is returned so a caller can keep it, as
    // CreatePlayerDialog does with OK.
    mode->addMouseSprite(button);
    table->newCell(1);
    table->addObject(button, align);
    return button;
}

// The profiles into the settings and the settings onto disk. A failed save
// (a full disk) keeps the last good file and the profiles in memory, so the
// game goes on and the next save tries again: it is logged, and its message
// returned for the player; "" when saved.
TVK::String saveProfiles(PlayerManager* manager)
{
    try {
        manager->savePlayers();
        app()->writeSettings();
        return TVK::String();
    } catch (const TVK::Exception& e) {
        GameApp::log("G: ** Player profiles not saved ** %s\n", e.getMessage());
        // Trimmed so the message shown under the dialog text carries no trailing whitespace.
        return TVK::String(e.getMessage()).trim();
    }
}

// Over whatever shows once the dialog has ended.
void tellSaveFailed(const TVK::String& problem)
{
    GameApp* application = app();
    // Falls back to built-in text when the string table lacks the key.
    const TVK::String text = application->hasString("SPD_SaveFailed")
                                 ? TVK::String(application->getString("SPD_SaveFailed"))
                                 : TVK::String("The player profiles could not be saved.");
    // This message is the one the player hears of the failed save.
    application->markSaveProblemTold();
    application->pushMode(new DlgMessage(nullptr, (text + "\n" + problem).c_str(), -1));
}

} // namespace

// ---- CleanupTempImages

CleanupTempImages::CleanupTempImages() : m_lKeep(app()->getCachedImageNames())
{
    // m_lKeep lists the cached image names at construction; images cached after that point are
    // what the destructor's purge may drop.
    TVK_TRACE();
}

CleanupTempImages::~CleanupTempImages()
{
    TVK_TRACE();
    // No purge happens when no app exists.
    if (GameApp* application = app())
        application->purgeImagesExcept(m_lKeep);
}

// ---- MainMenuPlayerManager

MainMenuPlayerManager::MainMenuPlayerManager(PlayerManager* manager) : m_pManager(manager)
{
    TVK_TRACE();
    TVK_ASSERT(m_pManager);
}

MainMenuPlayerManager::~MainMenuPlayerManager()
{
    TVK_TRACE();
}

CreatePlayerDialog* MainMenuPlayerManager::createCreatePlayerDialog()
{
    TVK_TRACE();
    // No owner, so names are checked straight against the manager and no list is told of the new
    // profile.
    return new CreatePlayerDialog(m_pManager, nullptr);
}

SelectPlayerDialog* MainMenuPlayerManager::createSelectPlayerDialog()
{
    TVK_TRACE();
    // Not sorted, so the names appear in the manager's order.
    return new SelectPlayerDialog(m_pManager, false);
}

void MainMenuPlayerManager::showSelectPlayerDialog()
{
    TVK_TRACE();
    app()->pushMode(createSelectPlayerDialog());
}

int32_t MainMenuPlayerManager::checkCurrentPlayer()
{
    TVK_TRACE();
    GameApp* application = app();
    // The setting holds a key; a hand-edited one may not, and the list would
    // not find it among its keys.
    const TVK::String setting = application->getSetting(CURRENT_PLAYER_SETTING);
    // Normalised so the comparisons below and hasPlayer see the same key that SelectPlayerDialog
    // stores.
    TVK::String current = PlayerManager::keyOf(setting);
    if (current != setting)
        application->setSetting(CURRENT_PLAYER_SETTING, current);
    // No setting yet. With no profiles at all, a create dialog that cannot be cancelled is pushed
    // and nothing is saved.
    if (current.isEmpty()) {
        const TVK::List<TVK::String> names = m_pManager->getPlayerNames();
        if (names.isEmpty()) {
            CreatePlayerDialog* dialog = createCreatePlayerDialog();
            dialog->disableCancel();
            application->pushMode(dialog);
            return CHECK_NO_PLAYER;
        }
        // Otherwise the first listed profile becomes current.
        current = names.first();
        application->setSetting(CURRENT_PLAYER_SETTING, current);
    }

    // Example: last check "ann", setting "bob" filed gives CHECK_CHANGED and remembers "bob"; the
    // next check with "bob" gives CHECK_UNCHANGED.
    int32_t result = CHECK_UNCHANGED;
    // An unchanged name is tested too: the main menu looks the profile up
    // after a check, and a profile may have gone since the last one.
    if (current != m_sLastPlayerName || !m_pManager->hasPlayer(current)) {
        m_sLastPlayerName = current;
        // The profile has gone: the setting is cleared and the check repeats, taking the
        // empty-setting path above.
        if (!m_pManager->hasPlayer(current)) {
            application->setSetting(CURRENT_PLAYER_SETTING, "");
            return checkCurrentPlayer();
        }
        result = CHECK_CHANGED;
    }
    // Logged only: the menu checks whenever it shows, so a message here would
    // come back each time the player closed it.
    saveProfiles(m_pManager);
    return result;
}

// ---- SelectPlayerDialog

SelectPlayerDialog::SelectPlayerDialog(PlayerManager* manager, bool sortNames)
    : DialogMode(true),
      m_pManager(manager),
      m_nRowCount(5),
      m_nMaxTop(0),
      m_nTopRow(0),
      m_sSelPlayer(PlayerManager::keyOf(app()->getSetting(CURRENT_PLAYER_SETTING))),
      m_nSelIndex(-1),
      m_bScrollToSel(true),
      m_bSortNames(sortNames),
      m_nLastClickTicks(0)
{
    // Shows five rows by default. The selection comes from the setting, m_nSelIndex stays -1 until
    // the first refresh, and m_bScrollToSel makes that refresh scroll to the selection.
    TVK_TRACE();
    TVK_ASSERT(m_pManager);
}

void SelectPlayerDialog::onBeginMode()
{
    TVK_TRACE();
    // Images cached while the layout is built are purged when this scope ends, after the base has
    // begun.
    CleanupTempImages cleanup;
    DialogMode::onBeginMode();
    TVK::SmartPtr<Table> root = getTable();
    addTitle(this, root, "SPD_SelectPlayer");

    TVK::SmartPtr<Table> list(new Table(this));
    TVK::SmartPtr<Table> outer(new Table(this));
    if (app()->hasString("SPD_PlayerNameSpacing"))
        list->setRowSpacing(TVK::String(getString("SPD_PlayerNameSpacing")).toInt());
    TVK::SmartPtr<Theme> theme = app()->getTheme();
    if (theme && theme->hasFrameStyle("ListboxFrame"))
        list->setFrameStyle("ListboxFrame");

    // Cleared so that building the layout again does not keep buttons from an earlier build.
    m_lRowButtons.clear();
    // Runs m_nRowCount + 1 times: row 0 is the Create New button, and rows 1 to m_nRowCount are
    // toggles with ids CMD_CREATE + i. With five rows these ids are 8 to 12, all at or above
    // CMD_FIRST_ROW.
    for (int32_t i = 0; i <= m_nRowCount; ++i) {
        TVK::SmartPtr<Button> button;
        if (i == 0) {
            button = new Button("SPD_CreateNew", CMD_CREATE);
            if (app()->hasString("SPD_CreateNew_BtnStyle"))
                styleButton(button.get(), getString("SPD_CreateNew_BtnStyle"));
        } else {
            TVK::SmartPtr<ToggleButton> row(new ToggleButton("Foo", CMD_CREATE + i));
            // Styled only when the theme has ListboxItem.
            styleButton(row.get(), "ListboxItem");
            m_lRowButtons.append(row);
            button = row;
        }
        addMouseSprite(button);
        list->newRow();
        list->addObject(button, Font::ALIGN_CENTER);
    }

    // Two cells side by side: the list, then the column holding the scroll buttons.
    outer->newCell(1);
    outer->addObject(list, Font::ALIGN_CENTER);
    outer->newCell(1);
    TVK::SmartPtr<Table> scroll(new Table(this));
    // Kept as members so refreshRows can enable each one by scroll position.
    m_pUpButton = new Button("SPD_Up", CMD_UP);
    m_pDownButton = new Button("SPD_Down", CMD_DOWN);
    styleButton(m_pUpButton.get(), "ListboxScrollBtnUp", "ListboxScrollBtn");
    styleButton(m_pDownButton.get(), "ListboxScrollBtnDown", "ListboxScrollBtn");
    addMouseSprite(m_pUpButton);
    addMouseSprite(m_pDownButton);
    scroll->newRow();
    scroll->addObject(m_pUpButton, Font::ALIGN_RIGHT);
    scroll->newRow();
    scroll->addObject(m_pDownButton, Font::ALIGN_RIGHT);
    outer->addObject(scroll, Font::ALIGN_CENTER);

    root->newRow();
    root->addObject(outer, Font::ALIGN_CENTER);

    TVK::SmartPtr<Table> buttons(new Table(this));
    addButtonCell(this, buttons, "SPD_Select", CMD_SELECT, Font::ALIGN_LEFT | Font::ALIGN_TOP);
    addButtonCell(this, buttons, "SPD_Delete", CMD_DELETE, Font::ALIGN_LEFT | Font::ALIGN_TOP);
    addButtonCell(this, buttons, "SPD_Cancel", CMD_CANCEL, Font::ALIGN_LEFT | Font::ALIGN_TOP);
    root->newRow();
    root->addObject(buttons, Font::ALIGN_CENTER);
}

void SelectPlayerDialog::onEndMode()
{
    TVK_TRACE();
    // Select and Cancel both leave a filed selection before ending.
    TVK_ASSERT(m_pManager->hasPlayer(m_sSelPlayer));
    DialogMode::onEndMode();
}

void SelectPlayerDialog::onBecomeTop()
{
    TVK_TRACE();
    DialogMode::onBecomeTop();
    // Runs on the first show and again after a create or delete dialog above this one ends, so the
    // rows reflect its changes.
    refreshRows();
    onScrollChanged();
}

bool SelectPlayerDialog::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Up is tested first, so a value carrying both bits scrolls up. Returning false passes every
    // other button on.
    if (button & WHEEL_UP) {
        onCustomMessage(CMD_UP);
        return true;
    }
    if (button & WHEEL_DOWN) {
        onCustomMessage(CMD_DOWN);
        return true;
    }
    return false;
}

void SelectPlayerDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case CMD_SELECT:
        selectAndClose();
        break;
    case CMD_DELETE:
        // Nothing is selected only while a forced create dialog is on its way.
        if (m_pManager->hasPlayer(m_sSelPlayer))
            openDeletePlayerDialog(m_pManager->getPlayer(m_sSelPlayer)->m_sName);
        break;
    case CMD_CANCEL:
        cancelAndClose();
        break;
    case CMD_DELETE_CONFIRMED:
        // The profile is removed while the confirmation is still on top; the rows refresh when
        // this dialog becomes top again.
        deleteSelected();
        break;
    case CMD_UP:
        scrollBy(-1);
        break;
    case CMD_DOWN:
        scrollBy(1);
        break;
    case CMD_CREATE:
        openCreatePlayerDialog(m_pManager, true);
        break;
    default:
        // Row ids. An id past the last row button matches no row in onRowPressed and only updates
        // the click time.
        if (id >= CMD_FIRST_ROW)
            onRowPressed(id);
        break;
    }
}

void SelectPlayerDialog::onScrollChanged()
{
    // Empty hook for subclasses.
    TVK_TRACE();
}

void SelectPlayerDialog::openCreatePlayerDialog(PlayerManager* manager, bool cancelAllowed)
{
    TVK_TRACE();
    // This list is the owner, so OK puts the new name into its selection.
    CreatePlayerDialog* dialog = new CreatePlayerDialog(manager, this);
    if (!cancelAllowed)
        dialog->disableCancel();
    app()->pushMode(dialog);
}

void SelectPlayerDialog::openDeletePlayerDialog(const TVK::String& name)
{
    TVK_TRACE();
    app()->pushMode(new DeletePlayerDialog(this, name));
}

bool SelectPlayerDialog::isValidNewName(const TVK::String& name) const
{
    TVK_TRACE();
    // Compared as keys, so two names with the same key count as duplicates.
    const TVK::String key = PlayerManager::keyOf(name);
    return !key.isEmpty() && !m_pManager->hasPlayer(key);
}

void SelectPlayerDialog::setSelectedPlayer(const TVK::String& name)
{
    TVK_TRACE();
    m_sSelPlayer = PlayerManager::keyOf(name);
    // The next refresh scrolls to show the new selection.
    m_bScrollToSel = true;
}

TVK::List<TVK::String> SelectPlayerDialog::getNames() const
{
    TVK_TRACE();
    TVK::List<TVK::String> names = m_pManager->getPlayerNames();
    if (m_bSortNames)
        names.sort();
    return names;
}

void SelectPlayerDialog::refreshRows()
{
    TVK_TRACE();
    // All rows are hidden first, so rows past the end of a short list stay hidden.
    for (TVK::ListNode<TVK::SmartPtr<ToggleButton>>* n = m_lRowButtons.getHead(); n; n = n->next)
        n->value->setVisible(false);

    const TVK::List<TVK::String> names = getNames();
    const int32_t count = names.size();
    // indexOf gives -1 when the key is not listed.
    m_nSelIndex = names.indexOf(m_sSelPlayer);
    if (m_nSelIndex < 0) {
        if (m_sSelPlayer.isEmpty()) {
            // An empty selection follows deleting the last profile. A create dialog without cancel
            // is pushed, and the function returns before the scroll state is set; its OK sets the
            // selection for the next refresh.
            openCreatePlayerDialog(m_pManager, false);
            return;
        }
        TVK_ASSERT(false);
    }

    // Example: 8 names and 5 rows give m_nMaxTop 3; 4 names give 0.
    m_nMaxTop = count > m_nRowCount ? count - m_nRowCount : 0;
    if (m_bScrollToSel) {
        m_bScrollToSel = false;
        // With m_nMaxTop 3, index 1 puts the selection in the top row, and index 6 shows indexes 3
        // to 7.
        m_nTopRow = m_nSelIndex < m_nMaxTop ? m_nSelIndex : m_nMaxTop;
        onScrollChanged();
    }
    // After a delete the list may have shrunk below the first visible row,
    // which would leave empty rows while names above stay hidden.
    if (m_nTopRow > m_nMaxTop)
        m_nTopRow = m_nMaxTop;

    // Null until onBeginMode has built them.
    if (m_pUpButton)
        m_pUpButton->setEnabled(m_nTopRow > 0);
    if (m_pDownButton)
        m_pDownButton->setEnabled(m_nTopRow < m_nMaxTop);

    // The loop stops at whichever ends first: the row buttons, m_nRowCount, or the names below the
    // top row.
    int32_t r = 0;
    for (TVK::ListNode<TVK::SmartPtr<ToggleButton>>* n = m_lRowButtons.getHead();
         n && r < m_nRowCount && m_nTopRow + r < count; n = n->next, ++r) {
        const TVK::String key = names.at(m_nTopRow + r);
        n->value->setLiteralCaption(m_pManager->getPlayer(key)->m_sName.c_str());
        n->value->setVisible(true);
        // Only the selected row is checked; when the selection is scrolled out of view, no row is.
        n->value->setChecked(m_nTopRow + r == m_nSelIndex);
    }
}

void SelectPlayerDialog::setTopRow(int32_t row)
{
    TVK_TRACE();
    // Negative rows become 0. Values above m_nMaxTop are clamped inside refreshRows.
    m_nTopRow = row > 0 ? row : 0;
    refreshRows();
    onScrollChanged();
}

void SelectPlayerDialog::scrollBy(int32_t delta)
{
    TVK_TRACE();
    // Example: top 3, m_nMaxTop 3 and delta +1 give 4, which is clamped back to 3.
    int32_t top = m_nTopRow + delta;
    if (top > m_nMaxTop)
        top = m_nMaxTop;
    if (top < 0)
        top = 0;
    m_nTopRow = top;
    refreshRows();
    onScrollChanged();
}

void SelectPlayerDialog::onRowPressed(int32_t id)
{
    TVK_TRACE();
    // Kept to tell a second press on the same row from a press on a new one.
    const int32_t before = m_nSelIndex;
    const TVK::List<TVK::String> names = getNames();
    int32_t pressed = -1;
    int32_t r = 0;
    // pressed is the position of the button with this id in m_lRowButtons, which matches its
    // visible row.
    for (TVK::ListNode<TVK::SmartPtr<ToggleButton>>* n = m_lRowButtons.getHead(); n; n = n->next, ++r) {
        if (n->value->getCommandId() == id)
            pressed = r;
    }
    const uint32_t now = app()->getTicks();
    // Presses on hidden rows past the end of the list change nothing but the click time.
    if (pressed >= 0 && m_nTopRow + pressed < names.size()) {
        r = 0;
        // Forces exactly the pressed row checked, including when that row is pressed a second
        // time.
        for (TVK::ListNode<TVK::SmartPtr<ToggleButton>>* n = m_lRowButtons.getHead(); n; n = n->next, ++r)
            n->value->setChecked(r == pressed);
        m_nSelIndex = m_nTopRow + pressed;
        m_sSelPlayer = names.at(m_nSelIndex);
        // Toggle buttons report the press, so the time runs press to press.
        if (m_nSelIndex == before && now - m_nLastClickTicks < DOUBLE_CLICK_MS) {
            m_nLastClickTicks = now;
            selectAndClose();
            return;
        }
    }
    // Also recorded for presses that picked no row.
    m_nLastClickTicks = now;
}

void SelectPlayerDialog::selectAndClose()
{
    TVK_TRACE();
    TVK_ASSERT(m_sSelPlayer != "");
    GameApp* application = app();
    // The setting is stored before the save, so the saved settings file holds the new current
    // player.
    application->setSetting(CURRENT_PLAYER_SETTING, m_sSelPlayer);
    TVK_ASSERT(m_pManager->hasPlayer(m_sSelPlayer));
    const TVK::String problem = saveProfiles(m_pManager);
    // The dialog ends before any failure message is pushed, so the message lies over the screen
    // that follows.
    endMode();
    if (!problem.isEmpty())
        tellSaveFailed(problem);
}

void SelectPlayerDialog::cancelAndClose()
{
    TVK_TRACE();
    GameApp* application = app();
    // The current profile may have been deleted here. The setting then becomes the selection, or
    // the first profile when the selection is not filed either.
    if (!m_pManager->hasPlayer(application->getSetting(CURRENT_PLAYER_SETTING))) {
        if (!m_pManager->hasPlayer(m_sSelPlayer)) {
            const TVK::List<TVK::String> lPlayers = m_pManager->getPlayerNames();
            TVK_ASSERT(!lPlayers.isEmpty());
            m_sSelPlayer = lPlayers.first();
        }
        TVK_ASSERT(m_pManager->hasPlayer(m_sSelPlayer));
        application->setSetting(CURRENT_PLAYER_SETTING, m_sSelPlayer);
    }
    const TVK::String problem = saveProfiles(m_pManager);
    endMode();
    if (!problem.isEmpty())
        tellSaveFailed(problem);
}

void SelectPlayerDialog::deleteSelected()
{
    TVK_TRACE();
    // Nothing happens when no filed profile is selected.
    if (!m_pManager->hasPlayer(m_sSelPlayer))
        return;
    m_pManager->removePlayer(m_sSelPlayer);
    const TVK::List<TVK::String> names = getNames();
    // The list is now empty. The cleared selection makes the next refresh force a create dialog.
    if (names.isEmpty()) {
        m_nSelIndex = -1;
        m_sSelPlayer = "";
        return;
    }
    // The selection keeps its position: from a, b, c, deleting b selects c, and deleting c selects
    // b.
    if (m_nSelIndex >= names.size())
        m_nSelIndex = names.size() - 1;
    if (m_nSelIndex < 0)
        m_nSelIndex = 0;
    m_sSelPlayer = names.at(m_nSelIndex);
}

// ---- CreatePlayerDialog

CreatePlayerDialog::CreatePlayerDialog(PlayerManager* manager, SelectPlayerDialog* owner)
    : DialogMode(true), m_pOwner(owner), m_pManager(manager), m_bCancelAllowed(true)
{
    // Cancel is allowed until disableCancel is called.
    TVK_TRACE();
    TVK_ASSERT(m_pManager);
}

void CreatePlayerDialog::onBeginMode()
{
    TVK_TRACE();
    CleanupTempImages cleanup;
    DialogMode::onBeginMode();
    GameApp* application = app();
    if (application->hasString("CPD_KeySounds")) {
        // Split on spaces and tabs; each word goes to playSound, and the results are kept for the
        // typing sounds.
        const TVK::List<TVK::String> names = TVK::String(getString("CPD_KeySounds")).split(" \t");
        for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next)
            m_lKeySounds.append(playSound(n->value));
    }

    TVK::SmartPtr<Table> root = getTable();
    addTitle(this, root, "CPD_CreatePlayer", 2);
    root->newRow();
    root->newCell(2);
    addStringTo(root, "CPD_EnterYourName", Font::ALIGN_HCENTER);

    m_pNameBox = new EditBox(0, 0, NAME_BOX_DEPTH, NAME_BOX_WIDTH, true);
    addMouseSprite(m_pNameBox);
    // This default applies first; CPD_MaxNameLength below replaces it when present.
    m_pNameBox->setMaxLength(NAME_BOX_MAX_LENGTH);
    m_pNameBox->setTextColor(Color(255, 255, 255, 255));
    m_pNameBox->setChangeCommand(CMD_NAME_CHANGED);
    // Takes focus so typing goes to the box at once.
    m_pNameBox->takeFocus();
    if (application->hasString("CPD_MaxNameLength"))
        m_pNameBox->setMaxLength(TVK::String(getString("CPD_MaxNameLength")).toInt());
    if (application->hasString("SPD_AllowedChars"))
        m_pNameBox->setAllowedChars(getString("SPD_AllowedChars"));
    if (application->hasString("SPD_ForbiddenChars"))
        m_pNameBox->setForbiddenChars(getString("SPD_ForbiddenChars"));
    // "width height framestyle [hotspotx hotspoty]"
    if (application->hasString("SPD_EditBoxStyle")) {
        const TVK::String text = getString("SPD_EditBoxStyle");
        const TVK::List<TVK::String> style = text.split(" \t");
        // Short of a field, the box would silently lose its look or its hot spot.
        if (style.size() < 3 || style.size() == 4) {
            TVK::SmartPtr<Theme> theme = application->getTheme();
            // The throw stops onBeginMode before the box is placed in the table.
            TVK_THROWF(TVK::BadStateException,
                       "CreatePlayerDialog::onBeginMode : theme \"%s\" edit box style SPD_EditBoxStyle \"%s\" has "
                       "%d fields, expected width, height and frame style, then optionally hot spot x and y",
                       theme ? theme->getName().c_str() : "", text.c_str(), style.size());
        }
        // The hot spot counts from the fifth word on: "w h style x y" gives it.
        const bool hotspot = style.size() >= 5;
        const int32_t width = style.at(0).toInt();
        m_pNameBox->setFrameBackground(width, style.at(1).toInt(), style.at(2).c_str(),
                                       hotspot ? style.at(3).toInt() : 0, hotspot ? style.at(4).toInt() : 0);
        // The typed name must fit the box it shows in.
        m_pNameBox->setWidth(width, false);
    } else {
        // Without a font the line height is 0, so the plate is 10 pixels tall. With a 20-pixel
        // line it is 200 by 30, half-transparent (alpha 128).
        const int32_t lineHeight = m_pNameBox->getFont() ? m_pNameBox->getFont()->getLineHeight() : 0;
        TVK::SmartPtr<Image> back = createImage(NAME_BOX_WIDTH, lineHeight + 10, false);
        back->setHotspot(0, 5);
        back->setAlpha(128);
        m_pNameBox->setBackground(back);
    }
    root->newRow();
    root->newCell(2);
    root->addObject(m_pNameBox, Font::ALIGN_CENTER);

    addSeparator(this, root, 2);

    root->newRow();
    m_pOkButton = addButtonCell(this, root, "CPD_OK", CMD_OK, Font::ALIGN_CENTER);
    addButtonCell(this, root, "CPD_Cancel", CMD_CANCEL, Font::ALIGN_CENTER);

    // Runs once so OK starts disabled for the empty box. It also plays a typing sound when any are
    // configured.
    onCustomMessage(CMD_NAME_CHANGED);
}

void CreatePlayerDialog::onBecomeTop()
{
    TVK_TRACE();
    DialogMode::onBecomeTop();
    // Shows the mouse cursor each time this dialog comes on top.
    app()->showCursor(true);
}

bool CreatePlayerDialog::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    // Return is consumed even while OK is disabled, so the key does not go on to other handlers.
    if (key == Key::RETURN || key == Key::KP_ENTER) {
        if (m_pOkButton && m_pOkButton->isEnabled())
            onCustomMessage(CMD_OK);
        return true;
    }
    if (key == Key::ESCAPE) {
        // Goes through CMD_CANCEL, so Esc does nothing when cancel is disabled.
        onCustomMessage(CMD_CANCEL);
        return true;
    }
    return false;
}

void CreatePlayerDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case CMD_OK: {
        // Trimmed so spaces around a name cannot make it count as new.
        const TVK::String name = m_pNameBox->getText().trim();
        // OK is switched off for such names; filing one would break the
        // registry's one-key-one-profile rule.
        if (!isNameAcceptable(name))
            return;
        // Filed under the trimmed name as typed; the owner turns it into a key for its selection.
        m_pManager->addPlayer(name);
        if (m_pOwner)
            m_pOwner->setSelectedPlayer(name);
        endMode();
        break;
    }
    case CMD_CANCEL:
        // With cancel disabled, only OK can end this dialog.
        if (m_bCancelAllowed)
            endMode();
        break;
    case CMD_NAME_CHANGED:
        if (m_pOkButton)
            m_pOkButton->setEnabled(isNameAcceptable(m_pNameBox->getText().trim()));
        if (!m_lKeySounds.isEmpty())
            app()->playSample(pickRandomItem(m_lKeySounds), 0, -1);
        break;
    default:
        break;
    }
}

bool CreatePlayerDialog::isNameAcceptable(const TVK::String& name) const
{
    TVK_TRACE();
    if (m_pOwner)
        return m_pOwner->isValidNewName(name);
    // Without a list the main menu asks only when no profile exists, but a
    // filed name must never reach addPlayer.
    return !name.isEmpty() && !m_pManager->hasPlayer(name);
}

// ---- DeletePlayerDialog

DeletePlayerDialog::DeletePlayerDialog(SelectPlayerDialog* owner, const TVK::String& name)
    : DialogMode(true), m_sPlayerName(name), m_pOwner(owner)
{
    // The name is stored only to be shown.
    TVK_TRACE();
}

void DeletePlayerDialog::onBeginMode()
{
    TVK_TRACE();
    CleanupTempImages cleanup;
    DialogMode::onBeginMode();
    TVK::SmartPtr<Table> root = getTable();
    addTitle(this, root, "SPD_DeletePlayer");
    addSeparator(this, root);
    root->newRow();
    root->newCell(1);
    addStringTo(root, "SPD_ConfirmDelete", Font::ALIGN_CENTER);
    root->newRow();
    root->newCell(1);
    // The name is drawn in red.
    TVK::SmartPtr<Label> name = addTextTo(root, m_sPlayerName, Font::ALIGN_CENTER);
    name->setTextColor(Color(255, 0, 0, 255));
    addSeparator(this, root);

    TVK::SmartPtr<Table> buttons(new Table(this));
    addButtonCell(this, buttons, "SPD_BtnConfirmDelete", CMD_CONFIRM, Font::ALIGN_LEFT | Font::ALIGN_TOP);
    addButtonCell(this, buttons, "SPD_BtnCancelDelete", CMD_CANCEL, Font::ALIGN_LEFT | Font::ALIGN_TOP);
    root->newRow();
    root->newCell(1);
    root->addObject(buttons, Font::ALIGN_CENTER);
}

bool DeletePlayerDialog::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    if (key == Key::ESCAPE) {
        onCustomMessage(CMD_CANCEL);
        return true;
    }
    // Other keys go to the GameMode handler.
    return GameMode::onKeyDown(key, modifiers);
}

void DeletePlayerDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == CMD_CONFIRM) {
        // The owner deletes before this dialog ends, and then refreshes when it becomes top. Any
        // other id is ignored.
        if (m_pOwner)
            m_pOwner->onCustomMessage(SelectPlayerDialog::CMD_DELETE_CONFIRMED);
        endMode();
    } else if (id == CMD_CANCEL) {
        endMode();
    }
}
