#ifndef DRAVONIK_HIGHSCORES_H
#define DRAVONIK_HIGHSCORES_H

#include "dialogmode.h"
#include "playermanager.h"

class DravonikPlayer;

// The high-score table of the main menu: the ten profiles with the highest
// total score, names and totals over the game's picture. Built once when
// pushed; nothing can change a profile under it, as it freezes the modes
// below. OK or Escape ends it.
class DVHighScores : public DialogMode {
public:
    enum { MAX_ROWS = 10 };

    // The manager is borrowed (the main menu's).
    explicit DVHighScores(PlayerManagerImpl<DravonikPlayer>* manager);

    void onBeginMode() override;
    // Escape ends the table; every key is taken.
    bool onKeyDown(int key, int modifiers) override;
    // 1 (OK) ends the table.
    void onCustomMessage(int id) override;

    // Highest first. A strict comparison: with the list's merge sort, of two
    // equal totals the profile created later comes first.
    static bool compareTotalScore(DravonikPlayer* first, DravonikPlayer* second);

private:
    PlayerManagerImpl<DravonikPlayer>* m_pManager;
};

#endif
