#ifndef ROVODIZ_SELECTPLAYER_H
#define ROVODIZ_SELECTPLAYER_H

#include "dialogmode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Button;
class CreatePlayerDialog;
class EditBox;
class PlayerManager;
class Sample;
class SelectPlayerDialog;
class ToggleButton;

// Drops from the image cache, when it goes, every picture cached while it
// lived that only the cache still holds: the pictures a dialog composes while
// it builds itself and then throws away.
class CleanupTempImages {
public:
    CleanupTempImages();
    ~CleanupTempImages();

private:
    CleanupTempImages(const CleanupTempImages&) = delete;
    CleanupTempImages& operator=(const CleanupTempImages&) = delete;

    TVK::List<TVK::String> m_lKeep;
};

// The main menu's player hook: makes sure a filed current player exists
// (the setting "CurrentPlayerName", a profile key) each time the menu shows,
// and makes the player dialogs through factory operations that a game
// overrides for its own looks. The manager is borrowed.
class MainMenuPlayerManager {
public:
    enum { CHECK_NO_PLAYER = 0, CHECK_CHANGED = 1, CHECK_UNCHANGED = 2 };

    explicit MainMenuPlayerManager(PlayerManager* manager);
    virtual ~MainMenuPlayerManager();

    // Owner-less; the caller pushes it.
    virtual CreatePlayerDialog* createCreatePlayerDialog();
    // Names not sorted; the caller pushes it.
    virtual SelectPlayerDialog* createSelectPlayerDialog();

    void showSelectPlayerDialog();
    PlayerManager* getPlayerManager() const { return m_pManager; }
    TVK::String getCurrentPlayerName() const { return m_sLastPlayerName; }
    // CHECK_NO_PLAYER: no profile exists, and a create dialog without cancel
    // was pushed (nothing saved). Otherwise the setting names a filed profile,
    // the profiles are saved and the settings file written (a failed write is
    // logged); the answer says whether the current player changed since the
    // last check.
    int32_t checkCurrentPlayer();

private:
    MainMenuPlayerManager(const MainMenuPlayerManager&) = delete;
    MainMenuPlayerManager& operator=(const MainMenuPlayerManager&) = delete;

    PlayerManager* m_pManager;
    TVK::String m_sLastPlayerName;
};

// The player list: a scrolling column of toggle buttons (one per visible row)
// with create, delete, select and cancel buttons. Create and delete dialogs
// are pushed above it and end back into it, which refreshes the list. It ends
// only through Select or Cancel, both of which leave a filed current player
// and write the settings file; a failed write is logged and told in a message
// shown once the list has ended. An empty list forces a create dialog without
// cancel. The selection is a profile key; rows show the names as typed.
class SelectPlayerDialog : public DialogMode {
public:
    enum {
        CMD_SELECT = 1,
        CMD_DELETE = 2,
        CMD_CANCEL = 3,
        CMD_DELETE_CONFIRMED = 4,
        CMD_UP = 5,
        CMD_DOWN = 6,
        CMD_CREATE = 7,
        CMD_FIRST_ROW = 8
    };
    // Two presses on one row within this time select and close.
    static const uint32_t DOUBLE_CLICK_MS = 300;

    // The manager is borrowed. The selection starts as the current player.
    SelectPlayerDialog(PlayerManager* manager, bool sortNames);

    void onBeginMode() override;
    // The selection must be a filed profile.
    void onEndMode() override;
    // Refreshes the list: on the first show and whenever a dialog above ends.
    void onBecomeTop() override;
    // The wheel scrolls (bit 8 up, bit 16 down); other buttons go on.
    bool onMouseButtonDown(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    // After the first visible row changed; nothing here.
    virtual void onScrollChanged();
    virtual void openCreatePlayerDialog(PlayerManager* manager, bool cancelAllowed);
    virtual void openDeletePlayerDialog(const TVK::String& name);

    // Not empty and not filed, compared as keys.
    bool isValidNewName(const TVK::String& name) const;
    // The key of the name; the next refresh scrolls to it.
    void setSelectedPlayer(const TVK::String& name);
    // The keys, in creation order or sorted byte-wise.
    TVK::List<TVK::String> getNames() const;
    void refreshRows();
    void setTopRow(int32_t row);
    // Before the dialog begins.
    void setRowCount(int32_t count) { m_nRowCount = count; }
    int32_t getRowCount() const { return m_nRowCount; }
    void setSortNames(bool sort) { m_bSortNames = sort; }
    TVK::String getSelectedPlayer() const { return m_sSelPlayer; }
    int32_t getSelectedIndex() const { return m_nSelIndex; }
    int32_t getTopRow() const { return m_nTopRow; }
    int32_t getMaxTop() const { return m_nMaxTop; }
    const TVK::List<TVK::SmartPtr<ToggleButton>>& getRowButtons() const { return m_lRowButtons; }
    TVK::SmartPtr<Button> getUpButton() const { return m_pUpButton; }
    TVK::SmartPtr<Button> getDownButton() const { return m_pDownButton; }

protected:
    // Moves the first visible row by delta within 0 .. m_nMaxTop.
    void scrollBy(int32_t delta);
    void onRowPressed(int32_t id);
    void selectAndClose();
    void cancelAndClose();
    void deleteSelected();

    PlayerManager* m_pManager;
    int32_t m_nRowCount;
    TVK::List<TVK::SmartPtr<ToggleButton>> m_lRowButtons;
    TVK::SmartPtr<Button> m_pUpButton;
    TVK::SmartPtr<Button> m_pDownButton;
    int32_t m_nMaxTop;
    int32_t m_nTopRow;
    TVK::String m_sSelPlayer;
    int32_t m_nSelIndex;
    bool m_bScrollToSel;
    bool m_bSortNames;
    uint32_t m_nLastClickTicks;
};

// Asks for a new player's name and files the profile on OK. Nothing is
// saved here: the owner's Select or Cancel, or the main menu's next check,
// saves. Without cancel (the first start, an emptied list) only OK ends it.
class CreatePlayerDialog : public DialogMode {
public:
    enum { CMD_OK = 0, CMD_CANCEL = 1, CMD_NAME_CHANGED = 2 };

    // The manager and the owning list (may be null) are borrowed.
    CreatePlayerDialog(PlayerManager* manager, SelectPlayerDialog* owner);

    void onBeginMode() override;
    void onBecomeTop() override;
    // Return and keypad Enter run OK when it is enabled, Esc cancels.
    bool onKeyDown(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    void disableCancel() { m_bCancelAllowed = false; }
    bool isCancelAllowed() const { return m_bCancelAllowed; }
    TVK::SmartPtr<EditBox> getNameBox() const { return m_pNameBox; }
    TVK::SmartPtr<Button> getOkButton() const { return m_pOkButton; }

protected:
    // Whether OK may file the trimmed name.
    bool isNameAcceptable(const TVK::String& name) const;

    TVK::SmartPtr<EditBox> m_pNameBox;
    TVK::SmartPtr<Button> m_pOkButton;
    SelectPlayerDialog* m_pOwner;
    PlayerManager* m_pManager;
    bool m_bCancelAllowed;
    TVK::List<TVK::SmartPtr<Sample>> m_lKeySounds;
};

// Asks before a profile goes; a confirmation sends CMD_DELETE_CONFIRMED to
// the owning list, which is borrowed.
class DeletePlayerDialog : public DialogMode {
public:
    enum { CMD_CONFIRM = 0, CMD_CANCEL = 1 };

    // name: shown as it is.
    DeletePlayerDialog(SelectPlayerDialog* owner, const TVK::String& name);

    void onBeginMode() override;
    // Esc cancels.
    bool onKeyDown(int key, int modifiers) override;
    void onCustomMessage(int id) override;

protected:
    TVK::String m_sPlayerName;
    SelectPlayerDialog* m_pOwner;
};

#endif
