/*
 * Holds the shared lookup tables for game-type names and tip-bearing puzzle ids, plus the
 * out-of-line destructor of the hint interface. The array sizes come from the enums in the header,
 * so a name added or removed there has to match a count there.
 */
#include "gametypes.h"

// Seven names and a final null, so the array has GAME_TYPE_COUNT + 1 entries.
const char* const gameTypeNames[GAME_TYPE_COUNT + 1] = {
    "GT_SUSPECTS", "GT_COMPARE", "GT_EVIDENCE", "GT_COMPAREPICTURE", "GT_SHOOTING", "GT_CASEMAP", "GT_ELIMINATION",
    nullptr};

// Position fixes the tip: "c01collar" at index 0 gets TIP_14, "c01box" at 1 gets TIP_15.
const char* const puzzleIds[PUZZLE_ID_COUNT] = {
    "c01collar",      "c01box",         "c02_box",          "c02_basket",     "c03_script",
    "c04_hanky",      "c05_blowgun",    "c05_thorn",        "c06_tarot",      "c07_key",
    "c07_quills",     "c08_box",        "c08_journalglyph", "c09_bomb",       "c09_billiardscypher",
    "c10_ashtray",    "c10_goblets",    "c11_piano",        "c11_letters",    "c12_mahjong",
    "c12_scramble",   "c13_winelabels", "c13_bottles",      "c13_belmarin",   "c14_bookbox",
    "c14_cabinet",    "c15_tree",       "c15_letter",       "c15_arrows",     "c16_tableitems",
    "c16_morse",      "c16_gear",       "c16_slider"};

IClueUser::~IClueUser()
{
}
