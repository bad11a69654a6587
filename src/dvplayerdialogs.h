#ifndef DRAVONIK_DVPLAYERDIALOGS_H
#define DRAVONIK_DVPLAYERDIALOGS_H

#include "selectplayer.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

class PlayerManager;
class Sprite;

// The game's looks for the engine's player dialogs: each builds itself from
// the game's own pictures at fixed places over the grey overlay instead of
// theme keys and table layout. The list, validation, results and keys stay
// those of the engine's dialogs.

// Asks for a new player's name; the name box refuses what the string table's
// character sets refuse and is silent while typing.
class DVCreatePlayerDialog : public CreatePlayerDialog {
public:
    // owner: null when the main menu asks for the first profile.
    DVCreatePlayerDialog(PlayerManager* manager, SelectPlayerDialog* owner);

    void onBeginMode() override;
};

// Asks before a profile goes; the name is centred on the picture.
class DVDeletePlayerDialog : public DeletePlayerDialog {
public:
    DVDeletePlayerDialog(SelectPlayerDialog* owner, const TVK::String& name);

    void onBeginMode() override;
};

// The player list, with a scroll thumb that shows how far it is scrolled, and
// opening the game's create and delete dialogs.
class DVSelectPlayerDialog : public SelectPlayerDialog {
public:
    // The main menu passes sortNames false.
    DVSelectPlayerDialog(PlayerManager* manager, bool sortNames);
    ~DVSelectPlayerDialog() override;

    void onBeginMode() override;
    // Moves the thumb from y 218 (top of the list) to 388 (scrolled to the end).
    void onScrollChanged() override;
    void openCreatePlayerDialog(PlayerManager* manager, bool cancelAllowed) override;
    void openDeletePlayerDialog(const TVK::String& name) override;

    TVK::SmartPtr<Sprite> getScrollThumb() const { return m_pScrollThumb; }

private:
    // Null until the dialog begins.
    TVK::SmartPtr<Sprite> m_pScrollThumb;
};

#endif
