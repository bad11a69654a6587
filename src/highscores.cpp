/*
 * Shows the high-score screen with the profiles that have the highest totals. rankedPlayers
 * fetches every profile name from the manager, casts each profile to DravonikPlayer and sorts the
 * list with compareTotalScore. onBeginMode then lays the background, an OK button and up to
 * MAX_ROWS rows, each with a name label and a total label. Escape or the OK message ends the mode.
 */
#include "highscores.h"

#include "custombutton.h"
#include "dvplayer.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "uitable.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

namespace {

const int32_t ID_OK = 1;
const char* const ENTRY_STYLE = "Dravonik::HighScoreEntry";
const int32_t FIRST_ROW_Y = 163;
const int32_t ROW_STEP = 29;
const int32_t NAME_X = 250;
const int32_t SCORE_X = 505;
const int32_t SCORE_WIDTH = 83;

// The manager's profiles, all of them, in the table's order.
TVK::List<DravonikPlayer*> rankedPlayers(PlayerManager* manager)
{
    TVK_TRACE();
    TVK::List<DravonikPlayer*> players;
    const TVK::List<TVK::String> names = manager->getPlayerNames();
    for (const TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        DravonikPlayer* player = dynamic_cast<DravonikPlayer*>(manager->getPlayer(n->value));
        // A profile that is not a DravonikPlayer casts to null, and the assertion throws there
        // instead of appending null.
        TVK_ASSERT(player);
        players.append(player);
    }
    players.sortBy(DVHighScores::compareTotalScore);
    return players;
}

} // namespace

DVHighScores::DVHighScores(PlayerManagerImpl<DravonikPlayer>* manager) : DialogMode(true), m_pManager(manager)
{
    TVK_TRACE();
    // A null manager throws here, before onBeginMode could dereference it.
    TVK_ASSERT(m_pManager);
    // The table is its picture: the root table stays empty and frameless.
    getTable()->setHasFrame(false);
}

bool DVHighScores::compareTotalScore(DravonikPlayer* first, DravonikPlayer* second)
{
    TVK_TRACE();
    // Strict greater-than: two equal totals compare false both ways, so their relative order is
    // left to the sort.
    return first->m_nTotalScore > second->m_nTotalScore;
}

void DVHighScores::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();

    TVK::SmartPtr<Image> background = loadImage("highscores_bg");
    // Centred hot spot, so the sprite placed at 400, 300 is centred on that point.
    background->alignHotspot(Font::ALIGN_CENTER);
    addSprite(TVK::SmartPtr<Sprite>(new Sprite(background, 400, 300, 0)));

    TVK::SmartPtr<Sprite> ok(new CustomButton(ID_OK, "cpd_btn_ok_normal", "cpd_btn_ok_pressed", "cpd_btn_ok_high",
                                              "cpd_btn_ok_normal"));
    ok->setDepth(1);
    addMouseSprite(ok);
    ok->setPosition(350, 485);

    const TVK::List<DravonikPlayer*> players = rankedPlayers(m_pManager);
    int32_t row = 0;
    // The row counter stops the walk at MAX_ROWS, so an eleventh profile is never drawn, and fewer
    // profiles simply leave the lower rows empty.
    for (const TVK::ListNode<DravonikPlayer*>* n = players.getHead(); n && row < MAX_ROWS; n = n->next, ++row) {
        // Row 0 sits at y 163 and row 9 at 163 + 29 × 9 = 424.
        const int32_t y = FIRST_ROW_Y + ROW_STEP * row;
        TVK::SmartPtr<Label> name(new Label(n->value->m_sName.c_str(), NAME_X, y, 1));
        name->setStyle(ENTRY_STYLE);
        addSprite(TVK::SmartPtr<Sprite>(name));
        const TVK::String total = TVK::String::formatNumber(n->value->m_nTotalScore, ",");
        // The score label is given the fixed width of 83 starting at x 505, while the name label
        // takes its natural width.
        TVK::SmartPtr<Label> score(new Label(total.c_str(), SCORE_X, y, 1, SCORE_WIDTH, true));
        score->setStyle(ENTRY_STYLE);
        addSprite(TVK::SmartPtr<Sprite>(score));
    }
}

bool DVHighScores::onKeyDown(int key, int)
{
    TVK_TRACE();
    if (key == Key::ESCAPE)
        endMode();
    // Returning true for every key, Escape or not, keeps any key from reaching the modes below.
    return true;
}

void DVHighScores::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == ID_OK)
        endMode();
}
