// The generated packs, mounted in the start-up's order, hold everything the
// game flow asks for by name: pictures (and the frames of their animations
// and the pictures of their emitters), samples, music, fonts, the theme,
// string keys, the case list, every case's script, its movies and its
// hidden-object scenes, its differences scene and picture pairs, and the
// packing puzzles' pieces. Each resource
// is loaded through the engine's own readers, so a picture that does not
// decode or a script the engine refuses fails here, not in front of a player.
#include "animation.h"
#include "audiodriver.h"
#include "animsprite.h"
#include "caseinfo.h"
#include "casemap.h"
#include "comparemode.h"
#include "comparepicture.h"
#include "summarymode.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "lineupmode.h"
#include "contentapp.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "movieformat.h"
#include "particle.h"
#include "probemode.h"
#include "pz-basket.h"
#include "pz-billiards.h"
#include "pz-tarot.h"
#include "pz-tree.h"
#include "pz-eightpuzzle.h"
#include "pz-thorn.h"
#include "pz-triangles.h"
#include "pz-journalglyph.h"
#include "pz-bookbox.h"
#include "pz-c11sheet.h"
#include "pz-kazmerelbomb.h"
#include "shootingmode.h"
#include "puzzlelauncher.h"
#include "recordingvideo.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "sdl_truetype.h"
#include "testplatform.h"
#include "sprite.h"
#include "theme.h"

#include "tvk2/list.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> expand(const std::string& prefix, std::initializer_list<const char*> suffixes)
{
    std::vector<std::string> names;
    for (const char* s : suffixes)
        names.push_back(prefix + s);
    return names;
}

std::vector<std::string> numbered(const char* format, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(TVK::String::format(format, i).c_str());
    return names;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Every picture the game flow names, by the stage that asks for it.
std::vector<std::string> flowPictures()
{
    std::vector<std::string> p = {
        // Start-up and main menu.
        "icon", "cursor_default", "cursor_drag", "mainmenu", "mm_mask", "post1", "post2", "post3", "y-post",
        "changeplayer_sign", "y-post_glow_effect_01", "y-post_glow_effect_02",
        // Player dialogs.
        "create_bg", "create_box", "cpd_btn_ok_greyedout", "changeplayer_bg", "arrow_up_normal", "arrow_up_pressed",
        "arrow_down_normal", "arrow_down_pressed", "scrollbar_slider", "delete_bg",
        // Options, credits, high scores, exit question, messages.
        "options_bg", "bullet_normal", "bullet_pressed", "opt_fullscreen", "opt_windowed", "asitems_are_found",
        "at_summary_screen", "evidence_dialog", "opt_dialog_note", "sound_volume", "sound_volume_filled",
        "sound_music", "sound_music_filled", "sound_slider_thumb", "credits_red_bg", "credits_overlay",
        "highscores_bg", "quit_bg", "blank_bg", "smallmenu_bg",
        // Case shelf, tips and help.
        "case_selection_screen_bg", "case_selection_pipe", "menu", "menu_dn", "menu_ov", "help", "help_dn",
        "help_ov", "cs_tubes_locked", "cs_tubes_unlocked", "solved_ribbon", "case_book_lock", "ui_tip_bg", "help_book",
        "close_active", "close_pushed", "close_highlight",
        // Case book page.
        "case_book_6", "case_book_silhoutte", "startcase_active", "startcase_pushed", "startcase_highlight",
        "startcase_disabled", "btn_continuecase_normal", "btn_continuecase_highlight", "book_casesolved_hatspot",
        "book_casesolved_hat", "abandoncase_bg", "skippuzzle_bg",
        // City map and the play screens' HUD.
        "wallpaper", "outerframe_top", "outerframe_right", "outerframe_bottom", "levelback", "clock", "minute_hand",
        "hour_hand", "number_bg", "number_frame_mask", "digit_colon", "hintpipe", "ui_hat_unfound", "ui_hat_found",
        "hints", "hint_frame_mask", "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "map_background", "map_frame",
        "sky_bg", "timesup_bg",
        // Inside a scene: speech, summary, tips, lens, smoke.
        "popup_window", "popup_window_lettermask", "summary_statline", "btn_continue_normal", "btn_continue_pressed",
        "smoke_2", "cursor_mag_big", "ui_help_bg", "ui_help_arrow_1", "ui_help_arrow_2", "ui_hint_bg",
        "ui_hint_magnifyglass"};
    for (const char* set : {"btn_play_", "btn_options_", "btn_scores_", "btn_quit_", "mm_btn_changeplayer_",
                            "cpd_btn_ok_", "cpd_btn_cancel_", "spd_btn_select_", "spd_btn_delete_",
                            "spd_btn_cancel_", "spd_btn_createplayer_", "del_btn_delete_", "del_btn_cancel_",
                            "opt_btn_ok_", "opt_btn_credits_", "cred_btn_ok_", "quit_btn_yes_", "quit_btn_no_",
                            "igm_btn_continue_", "igm_btn_options_", "igm_btn_save_", "cs_btn_skip_", "btn_next_",
                            "mag_small_", "mag_large_"})
        append(p, expand(set, {"normal", "pressed", "high"}));
    append(p, numbered("logo_sequence_%05d", 0, 59));
    append(p, numbered("digit1_%d", 0, 9));
    append(p, numbered("digit1_%da", 0, 9));
    append(p, numbered("map_location%da", 1, 22));
    append(p, expand("pzskip_bg_", {"normal", "disabled", "over", "pressed"}));
    // The code-breaking game.
    for (const char* name : {"mastermind_bg", "mm_beaker", "mm_beaker_content", "mm_circle_incorrect"})
        p.push_back(name);
    for (const char* set : {"mm_smalltube%d", "mm_tube%d", "mm_pouring_tube%d", "mm_circle_correct_%d",
                            "mm_circle_half_%d"})
        append(p, numbered(set, 0, 5));
    // The hidden-object scene and the puzzles' frame.
    append(p, numbered("evidence_frame%d", 1, 4));
    append(p, numbered("skip_fill_%d", 1, 7));
    append(p, expand("pz_btn_solvelater_", {"normal", "pressed", "high"}));
    for (const char* name :
         {"evidence_strikethrough", "label_fade_palette", "cursor_magnifying", "hints_btnmask", "hints_socketcover"})
        p.push_back(name);
    // The differences scenes' frames and list marker.
    append(p, numbered("comparison_frames%d", 1, 4));
    p.push_back("mag_glass_list_active");
    // The packing puzzles: boards, pieces and hints.
    for (const char* name : {"c02_puzzle_bg", "c02_puzzle_basket", "c02_basket_hint", "c14_bookbox_bg",
                             "c14_bookbox_hint"})
        p.push_back(name);
    append(p, numbered("c02_puzzle_rope%d", 1, PuzzleBasket::ROPE_COUNT));
    append(p, numbered("c14_bookbox_books%d", 1, PuzzleBookBox::BOOK_COUNT));
    // The drag-home puzzles and the torn letter: boards, pieces (the gems
    // also set, "_l"), scraps and hints.
    for (const char* name : {"c01_collar_bg", "c01collar_hint", "c10_ashtray_bg", "c10_ashtray_hint",
                             "c15_letter_bg", "c15_letter_hint"})
        p.push_back(name);
    for (const char* gem : {"1a", "1b", "2a", "2b", "2c", "3a", "3b", "4a", "4b", "5a", "5b", "5c", "6a", "6b"})
        append(p, expand(std::string("c01_collar_gem") + gem, {"", "_l"}));
    append(p, numbered("c10_cigar_tray%d", 0, 7));
    append(p, numbered("c15_letter_%d", 1, 12));
    // The mahjong tiles: board, tiles, placed tiles, text, continue, hint;
    // the torn note: desk, strips loose and locked, hint.
    for (const char* name : {"c12_mahjong_bg", "c12_mahjong_text", "c12_mahjong_hint", "c12_scramble_bg",
                             "c12_scramble_hint"})
        p.push_back(name);
    append(p, numbered("c12_mahjong_piece%02d", 1, 29));
    append(p, numbered("c12_mahjong_symbol%02d", 1, 24));
    append(p, expand("pz_btn_continue_", {"normal", "pressed", "high"}));
    for (int strip = 1; strip <= 6; ++strip)
        append(p, expand(TVK::String::format("c12_scramble_%02d", strip).c_str(), {"", "_c"}));
    // The gear puzzle: board, peg, the four gears and the hint.
    for (const char* name : {"c16_gears_bg", "c16_gears_peg", "c16_gears_big", "c16_gears_small",
                             "c16_gears_starter_big", "c16_gears_starter_small", "c16_gear_hint"})
        p.push_back(name);
    // The bomb: casing, panel, door, shutter, end picture, lamps, buttons
    // up and pressed, the restart button and the hint.
    for (const char* name : {"c09_bomb_bg", "c09_bomb", "c09_bomb_door", "c09_bomb_buttons_disable",
                             "c09_bomb_kaboom", "c09_bomb_hint"})
        p.push_back(name);
    for (const char* colour : {"blue", "green", "red", "yellow"}) {
        p.push_back(std::string("c09_bomb_") + colour);
        append(p, expand(std::string("c09_bomb_button_") + colour, {"", "_p"}));
    }
    append(p, expand("c09_bomb_", {"white", "black"}));
    append(p, expand("pz_btn_restart_", {"normal", "pressed", "high"}));
    // The cabinet: closed, its nine pieces up and pressed in, open, hint.
    for (const char* name : {"c14_cabnet_bg", "c14_cabinet_open", "c14_cabinet_hint"})
        p.push_back(name);
    append(p, numbered("c14_cabnet_%02d", 1, 9));
    append(p, numbered("c14_cabnet_%02d_p", 1, 9));
    // The telegraph: panel, bezel, the keys' three looks, the tiles, hint.
    for (const char* name : {"c16_morse_bg", "c16_morse_mask", "c16_morse_button_disabled", "c16_morse_button_normal",
                             "c16_morse_button_pushed", "c16_morse_hint"})
        p.push_back(name);
    for (const char* shape : {"dot", "dash"})
        for (const char* colour : {"", "_green", "_red"})
            p.push_back(std::string("c16_morse_tile_") + shape + colour);
    // The letter tiles: the key word's, the letter swap's, the ship's name
    // and the wine labels, each with its looks, boards and hints.
    for (const char* name : {"c07_key_bg", "c07_key_hint", "c11_letters_base", "c11_letters_hint", "c13_belmarin_bg",
                             "c13_belmarin_hint", "c13_winelabels_bg", "c13_winelabels_hint"})
        p.push_back(name);
    for (char letter : std::string("abekmnorst"))
        append(p, expand(std::string("c07_key") + letter, {"_n", "_h", "_l"}));
    for (char letter : std::string("acde"))
        append(p, expand(std::string("c11_letters_") + letter, {"", "_o"}));
    for (char letter : std::string("belmarin"))
        append(p, expand(std::string("c13_belmarin_letter_") + letter, {"", "_h", "_l"}));
    for (int label = 1; label <= 12; ++label)
        append(p, expand("c13_winelabels_" + std::to_string(label), {"", "_h", "_l"}));
    // The sliding tray, its three kinds of block and the hint.
    for (const char* name : {"c16_slider_bg", "c16_slider_copperpiece", "c16_slider_piece_top",
                             "c16_slider_piece_side", "c16_slider_hint"})
        p.push_back(name);
    // The handkerchief: the table, its three pieces and the hint.
    for (const char* name : {"c04_handky_bg", "c04_handky1", "c04_handky2", "c04_handky3", "c04_hanky_hint"})
        p.push_back(name);
    // The journal page: the page, every fragment, the placed look of each
    // word fragment, each word's text and the hint.
    for (const char* name : {"c08_journal_bg", "c08_journalglyph_hint"})
        p.push_back(name);
    for (int glyph = 0; glyph < GlyphGaps::GLYPH_COUNT; ++glyph) {
        p.push_back(GlyphGaps::picture(glyph));
        if (GlyphGaps::gapOf(glyph) != GlyphGaps::NO_GAP)
            p.push_back(std::string(GlyphGaps::picture(glyph)) + "_c");
    }
    append(p, numbered("c08_journal_text_%d", 0, GlyphGaps::GAP_COUNT - 1));
    // The blowgun: the case, its light, the sections' fifteen faces, the
    // halves' start picture and the hint.
    for (const char* name : {"c05_blowgun_base", "c05_blowgun_lighting", "empty", "c05_blowgun_hint"})
        p.push_back(name);
    append(p, numbered("c05_blowgun_piece%d", 1, 15));
    // The ring box: tray, closed and opened box, each ring at eight angles,
    // the hint.
    for (const char* name : {"c01_box_bg", "c01_box", "c01_box_opened", "c01box_hint"})
        p.push_back(name);
    for (int ring = 1; ring <= 3; ++ring)
        for (int angle = 0; angle < 360; angle += 45)
            p.push_back("c01_box" + std::to_string(ring) + "_" + std::to_string(angle));
    // The billiard cipher: the table, every card and its locked look, the
    // hint.
    for (const char* name : {"c09_billiardscards_bg", "c09_billiardscypher_hint"})
        p.push_back(name);
    for (int i = 0; i < PuzzleBilliardCypher::LETTER_COUNT; ++i)
        append(p, expand(std::string("c09_billiarscards_") + PuzzleBilliardCypher::cardLetter(i) + "1", {"", "_c"}));
    // The tarot cards: the board, every strip, the whole cards, the big
    // Death card, the hint; the family tree: the sheet, the tags, the
    // finished tree, the hint.
    for (const char* name : {"c06_tarot_base", "c06_death_big", "c06_tarot_hint", "c15_familytree_bg",
                             "c15_familytree_solved", "c15_tree_hint"})
        p.push_back(name);
    for (int i = 0; i < PuzzleTarot::STRIP_COUNT; ++i) {
        const std::string strip = PuzzleTarot::stripName(i);
        p.push_back(strip);
        if (strip.back() == '1' && strip != "c06_death1")
            p.push_back(strip.substr(0, strip.size() - 1) + "_full");
    }
    for (int i = 0; i < PuzzleTree::MEMBER_COUNT; ++i)
        p.push_back(std::string("c15_familytree_") + PuzzleTree::tagName(i));
    // The turning-tile box: the lid, its tiles, the whole and opened box,
    // the hint.
    for (const char* name : {"c02_box", "c02_box_complete", "c02_box_opened", "c02_box_hint"})
        p.push_back(name);
    append(p, numbered("c02_box_piece%d", 1, TileLid::TILES));
    // The explorer's box: body, lid, rim, the whole lid and the open box,
    // the triangles, the hint.
    for (const char* name : {"c08_box_bg", "c08_boxtop_blank", "c08_box_bg_frame", "c08_boxtop_wipe", "c08_boxopen",
                             "c08_box_hint"})
        p.push_back(name);
    append(p, numbered("c08_box_piece%d", 1, TriangleLid::COUNT));
    // The thorn pairs: the tray, each thorn and the dagger with their
    // outlines, the hint.
    for (const char* name : {"c05_thorn_bg", "c05_thorn_hint", "c05_thorn_dagger", "c05_thorn_dagger_o"})
        p.push_back(name);
    for (int kind = 1; kind <= ThornBoard::THORN_KINDS; ++kind)
        append(p, expand(TVK::String::format("c05_thorn%02d", kind).c_str(), {"", "_o"}));
    // The memory puzzles: the rack, the cover and the bottles; the
    // cupboard, its front, the door and the goblets; the hints.
    for (const char* name : {"c13_bottle_bottom", "c13_blank_bottle", "c13_bottles_hint", "c10_goblets",
                             "c10_goblets_frame", "c10_goblets_door", "c10_goblets_hint"})
        p.push_back(name);
    append(p, numbered("c13_bottle%d", 1, 12));
    append(p, numbered("c10_goblet%d_a", 1, 10));
    // The arrows: the board, each row's tiles and their glows, the hint.
    for (const char* name : {"c15_arrows_bg", "c15_arrows_hint"})
        p.push_back(name);
    for (const char* row : {"a", "b", "c"})
        for (int n = 1; n <= 8; ++n)
            append(p, expand("c15_arrows_" + std::to_string(n) + row, {"", "_glow"}));
    // The toy piano: the room, the case closed and open, each key's two
    // looks and the wrong note's jangle, and the hint.
    for (const char* name : {"c11_piano_bg", "c11_music_box_base", "c11_musicbox_open", "c11_piano_hint"})
        p.push_back(name);
    for (int key = 0; key <= 7; ++key)
        append(p, expand("c11_piano_key" + std::to_string(key), {"_up", "_down"}));
    // The table: board, box, the items with their "correct" and "wrong"
    // tags, the hint; the script: base, the 24 scraps, the hint.
    for (const char* name : {"c16_tableitems_bg", "c16_tableitems_box", "c16_tableitems_hint", "c03_script_base",
                             "c03_script_hint"})
        p.push_back(name);
    for (const char* item : {"apple", "egg", "envelope", "keyring", "lamp", "mug", "rose", "zither"})
        append(p, expand(std::string("c16_tableitems_") + item, {"", "_c", "_w"}));
    append(p, numbered("c03_script_piece_%d", 1, 24));
    // The quills: the page, the letter slips, the inked letters, the hint.
    p.push_back("c7_quillsbg");
    p.push_back("c07_quills_hint");
    for (char c = 'a'; c <= 'z'; ++c)
        p.push_back(std::string("c7_quills_") + c);
    for (char c : std::string("aehilrstwy"))
        p.push_back(std::string("c7_quills_") + c + "l");
    // The clockwork bomb: casing, seconds needle, voltmeter needles, the
    // safe hatches and the spark's frames.
    p.push_back("c16_bomb_bg");
    for (int second = 0; second < 60; second += 5)
        append(p, numbered("bomb_needle_second_%02d", second, second));
    for (int meter = 1; meter <= 3; ++meter)
        for (const char* look : {"red", "green", "middle"})
            p.push_back("bomb_voltmeter" + std::to_string(meter) + "_needle_" + look);
    append(p, expand("bomb_state_", {"gears_finished", "slider_finished"}));
    for (int at = 1; at <= 3; ++at)
        append(p, numbered(("bomb_spark" + std::to_string(at) + "_%02d").c_str(), 1, 3));
    // Case 1's people: the inspector speaks, the others stand in the
    // suspects row and the summary.
    p.push_back("inspectorPU");
    for (const char* person : {"clerk", "baker", "alderman", "c01_s03", "c01_s05", "watchman"})
        append(p, expand(person, {"", "_sm", "_sh", "PU", "_ds"}));
    // The suspects scene's plates, markers, lens and button.
    for (const char* name : {"wrong_category", "hint_suspects", "ssp_top_label", "ssp_side_label",
                             "ssp_character_label", "ssp_character_label_des", "sg_magnifying_bg", "wrong_cross"})
        p.push_back(name);
    append(p, expand("susp_btn_continue_", {"normal", "pressed", "high"}));
    // The last case's shooting scene: the street, its rooms, the edge shade
    // and everyone at its windows.
    for (const char* name : {"c16_henchmen_scene", "c16_henchmen_bg", "c16_shooting_bg_mask"})
        p.push_back(name);
    for (const char* figure : {"c16_henchman1_", "c16_henchman2_", "c16_man1_", "c16_man2_", "c16_man3_",
                               "c16_woman1_", "c16_woman2_", "c16_woman3_", "c16_woman4_", "c16_woman5_",
                               "c16_woman6_"})
        append(p, expand(figure, {"front", "side"}));
    // Optional at start-up, but a finished game shows them.
    p.push_back("vantel");
    p.push_back("3p_splash");
    return p;
}

// Animation scripts with the sequences the code plays by name ("" for the
// default sequence only).
const struct {
    const char* name;
    const char* sequences[2];
} ANIMATIONS[] = {
    {"mm_couple.anim", {"", ""}},      {"mm_carriage.anim", {"", ""}},   {"clockgears.anim", {"", ""}},
    {"map_river.anim", {"", ""}},      {"pipe_smoke.anim", {"", ""}},    {"book_signature.anim", {"", ""}},
    {"case_book.anim", {"open", "close"}}, {"suspect.anim", {"find_glow", ""}}, {"puzzle_glow.anim", {"", ""}},
    {"item_explosion.anim", {"", ""}}, {"pz_brushstroke.anim", {"default", ""}},
    {"mm_candle.anim", {"default", ""}}, {"mm_explosion.anim", {"default", ""}}, {"mm_smoke.anim", {"default", ""}},
    {"bomb_spark1.anim", {"", ""}},    {"bomb_spark2.anim", {"", ""}},   {"bomb_spark3.anim", {"", ""}},
};

const char* const EMITTERS[] = {"mmclouds.emitter", "smoketrail.emitter", "puzzle_glow.emitter"};

const char* const SAMPLES[] = {
    "sfx_carriage",  "sfx_case_select", "sfx_map_select", "sfx_time_low",  "sfx_tip",         "sfx_pop_up_open",
    "sfx_pop_up_close", "sfx_hint_used", "sfx_point_total", "sfx_click",   "sfx_speed_bonus", "sfx_out_of_time",
    "sfx_puzzle_open", "sfx_suspect_implicated", "sfx_wrong_click", "sfx_lose_time", "sfx_object_found",
    "sfx_mini_game_won", "sfx_special_found", "sfx_puzzle_solved_sting", "sfx_puzzle_piece_pickup",
    "sfx_puzzle_piece_place", "sfx_puzzle_piece_lock", "sfx_puzzle_lock_move", "sfx_puzzle_combination_right", "sfx_circle_item", "vek148",
    "vek149", "vek150",
    // The telegraph and the sliding tray.
    "sfx_c16_morse_dot", "sfx_c16_morse_dash", "sfx_error", "sfx_puzzle_piece_slide",
    // The code-breaking game.
    "sfx_mm_pour", "sfx_mm_bubbles", "sfx_mm_smoke", "sfx_puzzle_bomb_incorrect",
    // The bomb's colour tones.
    "sfx_puzzle_bomb_beep_0", "sfx_puzzle_bomb_beep_1", "sfx_puzzle_bomb_beep_2", "sfx_puzzle_bomb_beep_3",
    // The suspects scene.
    "sfx_suspect_fade", "sfx_evidence_appear", "sfx_culprit_reveal", "sfx_suspect_select", "sfx_suspect_swap",
    "sfx_suspect_right", "sfx_foundclue", "vek136", "vek137", "vek138", "vek139", "vek140", "vek141", "vek142",
    "vek143", "rud81", "rud82", "rud83", "rud84", "rud85", "rud86", "rud87", "rud88", "rud89", "rud90",
    // The clockwork bomb's hum.
    "sfx_buzz",
    // Paper pieces: the letter tiles' swaps.
    "sfx_puzzle_pickup_paper", "sfx_puzzle_place_paper",
    // The toy piano's keys and its music box.
    "sfx_c11_piano_0", "sfx_c11_piano_1", "sfx_c11_piano_2", "sfx_c11_piano_3", "sfx_c11_piano_4",
    "sfx_c11_piano_5", "sfx_c11_piano_6", "sfx_1812_reward_sting"};

const char* const MUSIC[] = {"st_main_menu",   "st_map_menu",    "st_gameplay_01", "st_gameplay_02",
                             "st_gameplay_03", "st_gameplay_04", "st_gameplay_05", "st_gameplay_06",
                             "st_gameplay_07", "st_gameplay_08", "st_gameplay_09", "st_gameplay_10",
                             "st_gameplay_11", "st_gameplay_12"};

const char* const FONT_STYLES[] = {
    "Theme::Default",          "Theme::Button",          "Theme::DialogTitle",     "Dravonik::SkipFont",
    "Dravonik::ScoreLabel",    "Dravonik::SpeechText",   "Dravonik::ClueList",     "Dravonik::CurLocation",
    "Dravonik::InGameScore",   "Dravonik::AbandonCaseText", "Dravonik::BookCaseTitle", "Dravonik::BookCaseTime",
    "Dravonik::BookTitle",     "Dravonik::HatsFoundText", "Dravonik::PlayerListbox", "Dravonik::HighScoreEntry",
    "Dravonik::MenuPlayerName", "Dravonik::Evidence",    "Theme::SummaryModeStats", "Theme::SummaryMode",
    "Summary::Portraits",      "Theme::HelpMode",        "Credits::Text",          "Credits::Title",
    "Dravonik::SuspectClues",  "Theme::SuspectNameLabels", "Dravonik::SmallDebug"};

const char* const FONT_FILES[] = {"garamond.ttf", "garamondpremrpro-smbd.otf", "myriad.ttf"};

// The tips some screen shows: the shelf, the map, the play screens and the
// scenes 0 to 8, the puzzles 14 to 46, the scenes 47 and 52 to 55, the
// code-breaking game 48 to 51. No screen shows 9 to 13.
std::vector<std::string> tipKeys()
{
    std::vector<std::string> k = numbered("TIP_%02d", 0, 8);
    append(k, numbered("TIP_%02d", 14, 55));
    return k;
}

std::vector<std::string> stringKeys()
{
    std::vector<std::string> k = {
        "Caption", "ThousandSep", "PleaseInstallFlash", "SPD_DefaultPlayer", "CreditsText", "GOD_CantToggle",
        "ACD_Message", "SkipPuzzleConfirm", "TimeLimitFmt", "CI_BestScoreFmt", "CI_BestTimeFmt", "TUBES_TEXT",
        "InstructionsLocations", "SpeedBonus", "MM_CONGRATS_ONE_TRY", "MM_CONGRATS", "MM_SORRY", "MM_OK",
        "SPD_SelectPlayer", "SPD_CreateNew", "SPD_Select", "SPD_Delete", "SPD_Cancel", "SPD_Up", "SPD_Down",
        "SPD_BtnConfirmDelete", "SPD_BtnCancelDelete", "CPD_CreatePlayer", "CPD_EnterYourName", "CPD_OK",
        "CPD_Cancel", "IGM_Title", "IGM_Restart", "IGM_Options", "IGM_Instructions", "IGM_Quit", "IGM_Continue",
        "ECD_QueryExit0", "HELP_05", "HELP_07", "HELP_10", "HELP_11", "HELP_12", "HELP_13",
        "CLUES_LEFT_FMT", "SINGLE_CLUE_LEFT_FMT", "NO_CLUES_LEFT_FMT", "CMPR_Item_Of",
        "HT_TITLE_MASTERMIND", "HT_MASTERMIND",
        "InstructionsSuspects", "InstructionsSuspectsMemorize", "InstructionsSuspectsEliminate", "StartSuspectsItems"};
    append(k, tipKeys());
    for (const char* key : {"Shootingmode_Henchman", "Shootingmode_Henchmen"})
        k.push_back(key);
    for (const char* stem : {"MM_GREAT_%d", "MM_NORMAL_%d", "MM_POOR_%d"})
        append(k, numbered(stem, 0, 2));
    for (const char* s : {"STATS", "EVIDENCE", "DIFFERENCE", "SUSPECTS", "TIME", "TIME_REMAINING", "NUMBER_MOVES",
                          "HINTS_USED", "HINTS_FOUND", "ITEM_SCORE", "SCORE_BONUSES", "TOTAL_SCORE", "HAT_FOUND",
                          "PORTRAITS"})
        k.push_back(std::string("SUMMARY_") + s);
    for (const char* type : {"GT_SELECTCASE", "GT_CASEMAP", "GT_EVIDENCE", "GT_COMPARE", "GT_SUSPECTS",
                             "GT_SHOOTING", "GT_COMPAREPICTURE", "GT_ELIMINATION"}) {
        k.push_back(std::string("HT_TITLE_") + type);
        k.push_back(std::string("HT_") + type);
    }
    for (const char* puzzle : {"c01collar", "c10_ashtray", "c15_letter", "c09_billiardscypher", "c02_box"})
        for (const char* stem : {"HINT_PUZZLE_", "HT_TITLE_", "HT_"})
            k.push_back(std::string(stem) + puzzle);
    for (const char* puzzle : {"c01box", "c05_blowgun", "c02_basket", "c09_bomb", "c14_bookbox", "c14_cabinet", "c16_gear", "c16_morse", "c16_slider",
                               "c16_kazmerelbomb", "c11_piano", "c07_quills", "c13_bottles", "c10_goblets",
                               "c15_arrows", "c07_key", "c11_letters", "c13_belmarin", "c13_winelabels",
                               "c12_mahjong", "c12_scramble", "c06_tarot", "c15_tree"})
        for (const char* stem : {"HINT_PUZZLE_", "HT_TITLE_", "HT_"})
            k.push_back(std::string(stem) + puzzle);
    for (const char* puzzle : {"c08_box", "c05_thorn"})
        for (const char* stem : {"HINT_PUZZLE_", "HT_TITLE_", "HT_"})
            k.push_back(std::string(stem) + puzzle);
    for (const char* scene : {"c03revolver", "c04_painting"})
        k.push_back(std::string("HINT_PUZZLE_") + scene);
    append(k, numbered("C16_Bomb_Speech%d", 1, 4));
    for (const char* puzzle : {"c16_tableitems", "c03_script"})
        for (const char* stem : {"HINT_PUZZLE_", "HT_TITLE_", "HT_"})
            k.push_back(std::string(stem) + puzzle);
    k.push_back("C16_table_Speech");
    return k;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GeneratedContent : public ContentSuite {
public:
    static ContentApp* app() { return s_app; }
};

TEST_F(GeneratedContent, EveryPictureTheGameFlowNamesLoads)
{
    for (const std::string& name : flowPictures()) {
        ASSERT_TRUE(s_app->hasImage(name.c_str())) << name;
        TVK::SmartPtr<Image> picture = s_app->getImage(name.c_str());
        ASSERT_TRUE(picture) << name;
        EXPECT_GT(picture->getWidth(), 0) << name;
    }
}

TEST_F(GeneratedContent, TrimmedLayersKeepTheirCanvas)
{
    // Layers are trimmed and placed by their ".spec"; sprites of them stand
    // at the origin, so each must still measure the whole screen (or map,
    // scene frame, puzzle board), and the lens its 100 x 100 (the scene puts
    // its hot spot at the centre).
    const struct {
        const char* name;
        int width, height;
    } layers[] = {{"mainmenu", 800, 600},         {"mm_mask", 800, 600},       {"post1", 800, 600},
                  {"y-post", 800, 600},           {"logo_sequence_00059", 800, 600}, {"case_book_6", 800, 600},
                  {"case_selection_pipe", 800, 600}, {"cs_tubes_locked", 800, 600}, {"levelback", 800, 600},
                  {"map_background", 625, 600},   {"map_frame", 625, 600},     {"map_location1a", 625, 600},
                  {"help_book", 800, 600},        {"popup_window", 800, 600},
                  {"cursor_mag_big", 100, 100},   {"evidence_frame1", 1212, 1180},
                  {"mm_beaker", 800, 600},        {"mm_beaker_content", 800, 600}, {"mm_pouring_tube0", 800, 600},
                  {"inspectorPU", 800, 600},      {"c02_puzzle_basket", 625, 600},
                  // The sliding tray's start is solvable with these sizes.
                  {"c16_slider_copperpiece", 130, 84}, {"c16_slider_piece_side", 130, 84},
                  {"c16_slider_piece_top", 90, 135},
                  // Cards the size of the cipher's slots; tiles of the lid's grid.
                  {"c09_billiarscards_jokder1", 55, 80}, {"c09_billiarscards_c1_c", 55, 80},
                  {"c02_box_piece5", 75, 75},
                  // Triangles of the lattice (side 86, height 74); thorns are
                  // board-sized layers.
                  {"c08_box_piece1", 86, 74}, {"c08_box_piece36", 86, 74}, {"c08_boxtop_wipe", 614, 496},
                  {"c05_thorn07", 580, 540}, {"c05_thorn_dagger_o", 580, 540},
                  // Memory cards within their column step (70 and 115), the
                  // goblets' door as wide as the front leaves it room; the
                  // arrows' tiles are board-sized layers.
                  {"c13_blank_bottle", 66, 136}, {"c13_bottle1", 66, 136}, {"c10_goblets_door", 110, 110},
                  {"c10_goblet1_a", 96, 100}, {"c15_arrows_1a", 560, 470}, {"c15_arrows_8c_glow", 560, 470},
                  // Tiles and placed tiles on the board; strips the size
                  // their places are measured for.
                  {"c12_mahjong_piece04", 600, 580}, {"c12_mahjong_symbol24", 600, 580},
                  {"c12_scramble_01", 180, 96}, {"c12_scramble_06_c", 180, 96},
                  // Tarot strips stack into the drop zone's slots 39 apart;
                  // a family-tree tag wider than 54 would touch plate 0 from
                  // its place in the tray.
                  {"c06_devil2", 66, 39}, {"c06_death1", 66, 39}, {"c06_strength_full", 66, 117},
                  {"c15_familytree_helena", 54, 22},
                  // Script scraps lie in place at one origin (the page and
                  // its shadows); the table's boxes stay wider than their
                  // two 20-pixel drop margins.
                  {"c03_script_piece_1", 254, 378}, {"c03_script_piece_24", 254, 378},
                  {"c16_tableitems_box", 52, 52}};
    for (const auto& layer : layers) {
        TVK::SmartPtr<Image> picture = s_app->getImage(layer.name);
        EXPECT_EQ(picture->getWidth(), layer.width) << layer.name;
        EXPECT_EQ(picture->getHeight(), layer.height) << layer.name;
    }
    // A blowgun section rolls between its faces row by row: the three share
    // the case's canvas and their picture's rows.
    for (int section = 1; section <= 5; ++section) {
        const Rect first = s_app->getImage(TVK::String::format("c05_blowgun_piece%d", section))->getPictureRect();
        for (int value = section + 5; value <= 15; value += 5) {
            TVK::SmartPtr<Image> face = s_app->getImage(TVK::String::format("c05_blowgun_piece%d", value));
            EXPECT_EQ(face->getWidth(), 600) << value;
            EXPECT_EQ(face->getHeight(), 400) << value;
            EXPECT_EQ(face->getPictureRect(), first) << value;
        }
    }
}

TEST_F(GeneratedContent, EveryPackedPictureDecodes)
{
    // Beyond the named ones: frames, states and overlays a script loads.
    int pictures = 0;
    const TVK::List<TVK::String> names = s_app->listResourceNames();
    for (const TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        const std::string file = n->value.c_str();
        const size_t dot = file.rfind('.');
        if (dot == std::string::npos || (file.substr(dot) != ".png" && file.substr(dot) != ".jpg"))
            continue;
        TVK::SmartPtr<Image> picture = s_app->getImage(file.substr(0, dot).c_str());
        ASSERT_TRUE(picture && picture->getPictureWidth() > 0) << file;
        s_app->purgeImage(file.substr(0, dot).c_str());
        ++pictures;
    }
    EXPECT_GE(pictures, static_cast<int>(flowPictures().size()));
}

TEST_F(GeneratedContent, AnimationsLoadWithTheSequencesThatArePlayed)
{
    for (const auto& anim : ANIMATIONS) {
        TVK::SmartPtr<Animation> animation = s_app->getAnimation(anim.name);
        ASSERT_TRUE(animation) << anim.name;
        const TVK::List<TVK::String> sequences = animation->getSequenceNames();
        ASSERT_FALSE(sequences.isEmpty()) << anim.name;
        for (const TVK::ListNode<TVK::String>* n = sequences.getHead(); n; n = n->next)
            EXPECT_GT(animation->getFrameCount(n->value), 0) << anim.name << " " << n->value.c_str();
        for (const char* sequence : anim.sequences)
            if (*sequence) {
                EXPECT_TRUE(animation->hasSequence(sequence)) << anim.name << " has no " << sequence;
            }
    }
}

TEST_F(GeneratedContent, EmittersLoadWithTheirPictures)
{
    for (const char* name : EMITTERS) {
        ParticleEmitter emitter(nullptr);
        emitter.load(name);
        SUCCEED() << name;
    }
}

TEST_F(GeneratedContent, SamplesAndMusicDecode)
{
    ASSERT_TRUE(s_app->isAudioEnabled());
    for (const char* name : SAMPLES) {
        ASSERT_TRUE(s_app->hasSample(name)) << name;
        EXPECT_TRUE(s_app->getSample(name)) << name;
    }
    for (const char* name : MUSIC) {
        ASSERT_TRUE(s_app->hasMusic(name)) << name;
        EXPECT_TRUE(s_app->getMusic(name)) << name;
    }
}

// A sound decoded by the mixer as mono levels in [-1, 1].
std::vector<double> decodedLevels(const char* name)
{
    TVK::SmartPtr<TVK::Resource> resource = GeneratedContent::app()->getResource(TVK::String(name) + ".ogg");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(resource->getData(), resource->getSize()), 1);
    std::vector<double> levels;
    if (!chunk)
        return levels;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_S16SYS) {
        const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        for (size_t i = 0; i + channels <= chunk->alen / 2; i += channels)
            levels.push_back(samples[i] / 32768.0);
    }
    Mix_FreeChunk(chunk);
    return levels;
}

double peakOf(const std::vector<double>& levels)
{
    double peak = 0;
    for (double v : levels)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

double rmsOf(const std::vector<double>& levels, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += levels[i] * levels[i];
    return std::sqrt(sum / count);
}

// At full volume a music loop and two effects at their loudest sum to at most
// full scale, and a loop's last second is as loud as its first (within
// 1.5 dB), so the join has no step.
TEST_F(GeneratedContent, TheMixLeavesHeadroomAndEveryLoopJoinsAtOneLevel)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    double loudestEffect = 0, loudestMusic = 0;
    for (const char* name : SAMPLES) {
        const std::vector<double> levels = decodedLevels(name);
        ASSERT_FALSE(levels.empty()) << name;
        loudestEffect = std::max(loudestEffect, peakOf(levels));
    }
    for (const char* name : MUSIC) {
        const std::vector<double> levels = decodedLevels(name);
        const size_t second = static_cast<size_t>(rate);
        ASSERT_GT(levels.size(), 4 * second) << name;
        loudestMusic = std::max(loudestMusic, peakOf(levels));
        const double head = rmsOf(levels, 0, second), tail = rmsOf(levels, levels.size() - second, second);
        EXPECT_LT(std::fabs(20 * std::log10(tail / head)), 1.5) << name << ": first second " << head << ", last "
                                                               << tail;
    }
    EXPECT_LE(loudestMusic + 2 * loudestEffect, 1.0) << "music peak " << loudestMusic << ", effect peak "
                                                    << loudestEffect;
}

TEST_F(GeneratedContent, TheThemeLoadsWithEveryStyleTheGameUses)
{
    for (const char* file : FONT_FILES)
        EXPECT_TRUE(s_app->hasResource(file)) << file;
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("dravonik.theme");
    for (const char* style : FONT_STYLES) {
        ASSERT_TRUE(theme->hasFont(style)) << style;
        EXPECT_TRUE(theme->getFont(style)) << style;
    }
    EXPECT_TRUE(theme->hasButtonStyle("PlayerListboxItem"));
}

// Rows of the text's ink when drawn alone.
int32_t inkHeight(GameApp* app, const TVK::SmartPtr<Font>& font, const char* text)
{
    TVK::SmartPtr<Image> canvas = app->createImage(120, 120, true);
    font->drawString(canvas, 10, 10, text);
    int32_t top = -1, bottom = -1;
    for (int32_t y = 0; y < canvas->getHeight(); ++y)
        for (int32_t x = 0; x < canvas->getWidth(); ++x)
            if (canvas->getCanvasPixel(x, y).alpha > 64) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(GeneratedContent, NumbersInTheSerifFacesStandAtCapitalHeight)
{
    // Lining figures: "1,500", never the old-style "1,5oo" whose 0, 1 and 2
    // are only as tall as an x. Each style that shows numbers, and the
    // serif files the screens load by name.
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("dravonik.theme");
    std::vector<std::pair<std::string, TVK::SmartPtr<Font>>> fonts;
    for (const char* style : {"Dravonik::HighScoreEntry", "Dravonik::ScoreLabel", "Dravonik::InGameScore",
                              "Dravonik::HatsFoundText", "Dravonik::SkipFont", "Dravonik::BookCaseTime",
                              "Theme::SummaryModeStats"})
        fonts.push_back({style, theme->getFont(style)});
    for (const char* file : {"garamond.ttf", "garamond-italic.otf"}) {
        SDLTrueTypeFont* font = new SDLTrueTypeFont();
        fonts.push_back({file, TVK::SmartPtr<Font>(font)});
        font->load(file, 30, 0);
    }
    for (const auto& f : fonts) {
        ASSERT_TRUE(f.second) << f.first;
        const int32_t capital = inkHeight(s_app, f.second, "H");
        for (const char* digit : {"0", "1", "2"})
            EXPECT_GE(inkHeight(s_app, f.second, digit) * 10, capital * 9) << f.first << " draws " << digit;
    }
}

TEST_F(GeneratedContent, EveryTextKeyHasAnEnglishText)
{
    for (const std::string& key : stringKeys()) {
        ASSERT_TRUE(s_app->hasString(key.c_str())) << key;
        const std::string text = s_app->getString(key.c_str());
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text, key) << key;
    }
    // Formats take exactly the arguments the code passes.
    EXPECT_NE(std::string(s_app->getString("TimeLimitFmt")).find("%d"), std::string::npos);
    EXPECT_NE(std::string(s_app->getString("CI_BestScoreFmt")).find("%s"), std::string::npos);
    EXPECT_NE(std::string(s_app->getString("CI_BestTimeFmt")).find("%d:%02d"), std::string::npos);
    // The differences scenes format these with one count, none, and
    // (found, total).
    const auto conversions = [](const std::string& text) {
        std::string found;
        for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 2))
            found += text.substr(at, 2);
        return found;
    };
    EXPECT_EQ(conversions(s_app->getString("CLUES_LEFT_FMT")), "%d");
    EXPECT_EQ(conversions(s_app->getString("SINGLE_CLUE_LEFT_FMT")), "%d");
    EXPECT_EQ(conversions(s_app->getString("NO_CLUES_LEFT_FMT")), "");
    EXPECT_EQ(conversions(s_app->getString("CMPR_Item_Of")), "%d%d");
}

TEST_F(GeneratedContent, EveryTipSaysItsOwnThingAndEveryHintMoreThanTheInstructions)
{
    // The table holds the tips the screens show and no others (a profile
    // has 100 tip flags), each with a text of its own.
    const std::vector<std::string> shown = tipKeys();
    std::map<std::string, std::string> seen;
    for (int n = 0; n < 100; ++n) {
        const std::string key = TVK::String::format("TIP_%02d", n).c_str();
        const bool used = std::find(shown.begin(), shown.end(), key) != shown.end();
        EXPECT_EQ(s_app->hasString(key.c_str()), used) << key;
        if (!s_app->hasString(key.c_str()))
            continue;
        const std::string text = s_app->getString(key.c_str());
        const auto same = seen.find(text);
        EXPECT_TRUE(same == seen.end()) << key << " says what " << (same == seen.end() ? "" : same->second) << " says";
        seen[text] = key;
    }
    // A puzzle's hint must help beyond its help page and its first-time tip
    // ("Name: what to do"): it may not repeat either.
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        if (row.kind != LAUNCH_PUZZLE)
            continue;
        const std::string id = row.id;
        const std::string hint = s_app->getString(("HINT_PUZZLE_" + id).c_str());
        const std::string help = s_app->getString(("HT_" + id).c_str());
        EXPECT_EQ(hint.find(help), std::string::npos) << id << ": the hint repeats the help page";
        EXPECT_EQ(help.find(hint), std::string::npos) << id << ": the help page holds the hint";
        const int tip = puzzleTipNumber(row.id);
        if (tip < 0)
            continue;
        std::string doing = s_app->getString(TVK::String::format("TIP_%d", tip).c_str());
        doing = doing.substr(doing.find(':') == std::string::npos ? 0 : doing.find(':') + 2);
        EXPECT_EQ(hint.find(doing), std::string::npos) << id << ": the hint repeats the tip";
    }
}

// The lines of a packed script, each split at blanks; comments and empty
// lines left out.
std::vector<std::vector<std::string>> scriptLines(GameApp* app, const std::string& name)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(app->getResource(name.c_str())->asText(name.c_str()).c_str());
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        if (!tokens.empty())
            lines.push_back(tokens);
    }
    return lines;
}

const int32_t CASES = DravonikPlayer::CASE_COUNT;

// The scenes the cases' places of that type open, with the case of each.
std::map<std::string, int32_t> caseScenes(int32_t type)
{
    std::map<std::string, int32_t> scenes;
    forEachPlace([&](int32_t caseId, const Location& place) {
        if (place.m_nGameType == type)
            scenes[place.m_sScene.c_str()] = caseId;
    });
    return scenes;
}

TEST_F(GeneratedContent, TheCaseListHoldsSixteenPlayableBooks)
{
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    ASSERT_EQ(books.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const CaseBook* book = books.at(i);
        EXPECT_EQ(book->m_nId, i + 1);
        EXPECT_GT(book->m_rect.right, book->m_rect.left);
        EXPECT_GT(book->m_rect.bottom, book->m_rect.top);
        EXPECT_FALSE(book->m_sDescription.isEmpty()) << i + 1;
        // The book page and the summaries lay the title out in their own
        // boxes; only the spine breaks it, one word a line.
        EXPECT_EQ(book->m_sTitle.findChar('\n'), -1) << i + 1 << ": " << book->m_sTitle.c_str();
        EXPECT_NE(book->m_sBookText.findChar('\n'), -1) << i + 1;
        EXPECT_GT(book->m_nTimeLimit, 0);
        EXPECT_EQ(book->m_bUnlocked, i == 0);
    }
    books.deleteAll();
    EXPECT_TRUE(s_app->hasResource("suspects01.txt"));
}

TEST_F(GeneratedContent, EveryCaseReadsThroughTheCityMapAndEveryMovieIsThere)
{
    // The city map's own reader: every place gets its marker animation, and
    // every cut-scene a step names is a movie beside the game (the player
    // opens movies by path) with its first step label.
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    for (int32_t caseId = 1; caseId <= CASES; ++caseId) {
        SCOPED_TRACE("case " + std::to_string(caseId));
        CaseMap map(books.at(caseId - 1));
        map.loadCaseScript(caseId);
        ASSERT_FALSE(map.getLocations().isEmpty());
        for (const TVK::ListNode<Location*>* n = map.getLocations().getHead(); n; n = n->next) {
            const Location* place = n->value;
            EXPECT_TRUE(s_app->hasImage(place->m_sName + "b_01")) << place->m_sName.c_str() << " has no marker";
            ASSERT_TRUE(place->m_pSprite) << place->m_sName.c_str();
            EXPECT_TRUE(place->m_pSprite->getAnimation()->hasSequence("active")) << place->m_sName.c_str();
        }
        std::vector<std::string> movies;
        ASSERT_FALSE(map.getSteps().isEmpty());
        for (const TVK::ListNode<CaseStep*>* n = map.getSteps().getHead(); n; n = n->next) {
            if (!n->value->m_sCutscene.isEmpty())
                movies.push_back(n->value->m_sCutscene.c_str());
            for (const TVK::ListNode<Location*>* a = n->value->m_lActivations.getHead(); a; a = a->next)
                if (a->value->m_nGameType == LOCATION_CUTSCENE)
                    movies.push_back(a->value->m_sCutscene.c_str());
        }
        EXPECT_GE(movies.size(), 2u) << "a case is told in cut-scenes";
        // A case that ends with several places can be declared solved too
        // early; the last step offers one.
        EXPECT_EQ(map.getSteps().last()->m_lActivations.size(), 1);
        for (const std::string& movie : movies) {
            const std::string bytes = readFile(CONTENT + "/cutscenes/" + movie + ".swf");
            ASSERT_FALSE(bytes.empty()) << movie;
            TVK::SmartPtr<MovieFile> file = MovieFile::parse(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                             static_cast<int32_t>(bytes.size()), movie.c_str());
            ASSERT_TRUE(file) << movie;
            EXPECT_GE(file->findLabel("step_01"), 0) << movie;
        }
        const std::string number = std::string(caseId < 10 ? "0" : "") + std::to_string(caseId);
        const std::string suspects = "suspects" + number + ".txt";
        EXPECT_TRUE(s_app->hasResource(suspects.c_str())) << suspects << ", which the summary reads";
        // A counted scene hides the hat by chance, the last one for sure:
        // a counted scene without a hat can leave the case without one.
        for (const auto& line : scriptLines(s_app, "case" + number + ".txt")) {
            if (line[0] != "enable" || line.size() < 4 ||
                (line[2] != "evidence" && line[2] != "evidence_silhouette" && line[2] != "compare"))
                continue;
            const std::string script = (line[2] == "compare" ? "compare" : "evidence") + line[3] + ".txt";
            bool hat = false;
            for (const auto& scriptLine : scriptLines(s_app, script))
                hat = hat || scriptLine[0] == "deerstalkerhat";
            EXPECT_TRUE(hat) << script << " can hide no hat";
        }
    }
    books.deleteAll();
}

bool overlapping(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(GeneratedContent, EveryMapStepShowsOneClearLabelNextToEachOfferedPlace)
{
    // Pixels between a label and its place's marker, edge to edge: the
    // label's gap of 10 under the marker and, where that is taken, one more
    // row of labels (about 30 pixels high with their backing).
    const int32_t NEXT_TO_PLACE = 50;
    // The map's own pictures name no place: a place is named by its step's
    // label alone. A pictogram with its shadow is at most 40 x 64; a name
    // above it makes the picture taller.
    for (int32_t i = 1; i <= CaseMap::OVERLAY_COUNT; ++i) {
        const TVK::String name = TVK::String::format("map_location%da", i);
        TVK::SmartPtr<Image> overlay = s_app->getImage(name.c_str());
        EXPECT_LE(overlay->getPictureRect().getHeight(), 64) << name.c_str();
        EXPECT_LE(overlay->getPictureRect().getWidth(), 40) << name.c_str();
    }

    // The labels take their width from the game's theme.
    TVK::SmartPtr<Theme> before = s_app->getTheme();
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("dravonik.theme");
    s_app->setTheme(theme);
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    for (int32_t caseId = 1; caseId <= CASES; ++caseId) {
        CaseMap map(books.at(caseId - 1));
        // The map's pictures first, as on screen: labels keep clear of them
        // where they can.
        map.buildMapScreen();
        map.loadCaseScript(caseId);
        int32_t stepNumber = 0;
        for (const TVK::ListNode<CaseStep*>* s = map.getSteps().getHead(); s; s = s->next) {
            ++stepNumber;
            SCOPED_TRACE("case " + std::to_string(caseId) + ", step " + std::to_string(stepNumber));
            if (!s->value->m_bShowMap)
                continue;
            // The step's places offered together, as the step machine does.
            for (TVK::ListNode<Location*>* n = map.getLocations().getHead(); n; n = n->next)
                map.setLocationEnabled(n->value, false);
            std::vector<Location*> offered;
            for (const TVK::ListNode<Location*>* a = s->value->m_lActivations.getHead(); a; a = a->next) {
                Location* place = map.findLocation(a->value->m_sName);
                ASSERT_TRUE(place);
                place->m_sDescription = a->value->m_sDescription;
                map.setLocationEnabled(place, true);
                if (std::find(offered.begin(), offered.end(), place) == offered.end())
                    offered.push_back(place);
            }
            std::vector<TVK::SmartPtr<Label>> labels;
            for (const TVK::ListNode<TVK::SmartPtr<Label>>* n = map.getLabels().getHead(); n; n = n->next)
                labels.push_back(n->value);
            ASSERT_EQ(labels.size(), offered.size());
            // The labels come in the map's order of places.
            std::vector<Location*> labelled;
            for (TVK::ListNode<Location*>* n = map.getLocations().getHead(); n; n = n->next)
                if (n->value->m_bEnabled)
                    labelled.push_back(n->value);
            for (size_t i = 0; i < labels.size(); ++i) {
                const Rect r = labels[i]->getBounds();
                const std::string text = labels[i]->getText().c_str();
                // A label names its place: it stands next to the marker, no
                // further from its edge than a row of labels.
                const Rect place = labelled[i]->m_pSprite->getBounds();
                const int32_t dx = std::max({0, place.left - r.right, r.left - place.right});
                const int32_t dy = std::max({0, place.top - r.bottom, r.top - place.bottom});
                EXPECT_LE(dx, NEXT_TO_PLACE) << "\"" << text << "\" stands " << dx << " px beside its place";
                EXPECT_LE(dy, NEXT_TO_PLACE) << "\"" << text << "\" stands " << dy << " px above or below its place";
                EXPECT_GE(labels[i]->getX(), 180) << text;
                EXPECT_LE(labels[i]->getX() + labels[i]->getWidth(), 795) << text;
                EXPECT_LE(r.bottom, 600) << text;
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(overlapping(r, labels[j]->getBounds()))
                        << "\"" << text << "\" covers \"" << labels[j]->getText().c_str() << "\"";
                for (Location* place : offered)
                    EXPECT_FALSE(overlapping(r, place->m_pSprite->getBounds()))
                        << "\"" << text << "\" covers the place " << place->m_sName.c_str();
            }
        }
    }
    books.deleteAll();
    s_app->setTheme(before);
}

// The launcher ids a script opens: "puzzle ID" lines of scenes and
// "finalpuzzle ID" of the sheet.
std::vector<std::string> puzzlesOpenedBy(GameApp* app, const std::string& script)
{
    std::vector<std::string> ids;
    for (const auto& line : scriptLines(app, script))
        if ((line[0] == "puzzle" || line[0] == "finalpuzzle") && line.size() >= 2)
            ids.push_back(line[1]);
    return ids;
}

TEST_F(GeneratedContent, EveryLauncherIdIsPlacedInTheCaseItNames)
{
    // A puzzle or sub-scene opens from a place of the city map, from a
    // found object or a difference, or from the end of a sheet or of
    // another sub-scene; each id belongs to exactly the case its number
    // names, so no puzzle is missing from the game or played twice.
    std::map<std::string, std::set<int32_t>> placed;
    const auto place = [&placed](const std::string& id, int32_t caseId) {
        placed[id].insert(caseId);
        // The bomb plays its stages itself.
        if (id == "c16_kazmerelbomb")
            for (const char* stage : PuzzleKazmerelBomb::STAGE_IDS)
                placed[stage].insert(caseId);
    };
    std::vector<std::pair<std::string, int32_t>> scripts;
    forEachPlace([&](int32_t caseId, const Location& location) {
        const std::string scene = location.m_sScene.c_str();
        switch (location.m_nGameType) {
        case LOCATION_PUZZLE:
            place(location.m_sPuzzle.c_str(), caseId);
            break;
        case LOCATION_EVIDENCE:
        case LOCATION_SILHOUETTE:
            scripts.emplace_back("evidence" + scene + ".txt", caseId);
            break;
        case LOCATION_COMPARE:
            scripts.emplace_back("compare" + scene + ".txt", caseId);
            break;
        case LOCATION_C11_SHEET:
            scripts.emplace_back(scene + ".txt", caseId);
            break;
        default:
            break;
        }
    });
    // Sub-scenes open further ids in turn; each script is read once.
    std::set<std::string> read;
    while (!scripts.empty()) {
        const auto [script, caseId] = scripts.back();
        scripts.pop_back();
        if (!read.insert(script).second)
            continue;
        ASSERT_TRUE(s_app->hasResource(script.c_str())) << script << " of case " << caseId;
        for (const std::string& id : puzzlesOpenedBy(s_app, script)) {
            place(id, caseId);
            const PuzzleLaunch* row = findPuzzleLaunch(id.c_str());
            ASSERT_TRUE(row) << script << " opens " << id << ", which no launcher row names";
            if (row->kind == LAUNCH_EVIDENCE_SCENE)
                scripts.emplace_back("evidence" + std::string(row->sceneName) + ".txt", caseId);
            else if (row->kind == LAUNCH_PICTURE_SCENE)
                scripts.emplace_back(std::string(row->sceneName) + ".txt", caseId);
        }
    }
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const std::string id = puzzleLaunchAt(i).id;
        const int32_t named = atoi(id.c_str() + 1);
        EXPECT_EQ(placed[id], std::set<int32_t>{named}) << id;
        placed.erase(id);
    }
    for (const auto& [id, cases] : placed)
        ADD_FAILURE() << id << " is opened by case " << *cases.begin() << " but no launcher row names it";
}

// The last case begins on its shooting scene, whose street is open exactly
// where the scene's windows are, and whose figures lean in by the template
// the scene plays.
TEST_F(GeneratedContent, TheLastCaseOpensOnItsShootingScene)
{
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    {
        CaseMap map(books.at(15));
        map.loadCaseScript(16);
        ASSERT_FALSE(map.getSteps().isEmpty());
        const TVK::List<Location*>& first = map.getSteps().first()->m_lActivations;
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(first.first()->m_nGameType, LOCATION_SHOOTING);
    }
    books.deleteAll();
    EXPECT_TRUE(s_app->hasResource("suspects16.txt"));

    TVK::SmartPtr<Image> street = s_app->getImage("c16_henchmen_scene");
    street->lock();
    for (const ShootingMode::Window& w : ShootingMode::WINDOW_TABLE) {
        EXPECT_LT(street->getPixel(w.nX, w.nY - 10).alpha, 128) << "window at " << w.nX << ", " << w.nY;
        EXPECT_GT(street->getPixel(w.nX, w.nY + 30).alpha, 128) << "wall below " << w.nX << ", " << w.nY;
    }
    street->unlock();

    for (const char* figure : {"c16_henchman1_", "c16_woman6_"}) {
        TVK::List<TVK::String> params;
        params.append(TVK::String(figure) + "front");
        TVK::SmartPtr<Animation> lean =
            s_app->getAnimationWithParams("c16_lean.template", (std::string(figure) + "_lean").c_str(), params);
        for (const char* sequence : {"in_left", "in_right", "out_left", "out_right"})
            EXPECT_GT(lean->getFrameCount(sequence), 1) << figure << " " << sequence;
    }
}

TEST_F(GeneratedContent, ThePianoKeysPlayAndTheQuillsLettersFitTheirPlaces)
{
    for (int key = 0; key <= 7; ++key) {
        TVK::List<TVK::String> params;
        params.append(TVK::String::format("%d", key));
        TVK::SmartPtr<Animation> animation = s_app->getAnimationWithParams(
            "c11_piano.template", TVK::String::format("c11_piano%d", key).c_str(), params);
        EXPECT_EQ(animation->getFrameCount("normal"), 1) << key;
        EXPECT_GT(animation->getFrameCount("play"), 1) << key;
    }
    // The layers stand at the music box's corner, as large as the case.
    for (const char* layer : {"c11_piano_key0_up", "c11_piano_key7_down", "c11_music_box_base"}) {
        EXPECT_EQ(s_app->getImage(layer)->getWidth(), 578) << layer;
        EXPECT_EQ(s_app->getImage(layer)->getHeight(), 474) << layer;
    }
    // A letter dropped on a place's centre must not reach the place before
    // it, and a slip is hit anywhere on it.
    for (char c = 'a'; c <= 'z'; ++c) {
        TVK::SmartPtr<Image> slip = s_app->getImage((std::string("c7_quills_") + c).c_str());
        EXPECT_LE(slip->getWidth(), 24) << c;
        EXPECT_LE(slip->getHeight(), 36) << c;
        slip->lock();
        EXPECT_GT(slip->getPixel(slip->getWidth() / 2, slip->getHeight() / 2).alpha, 200) << c;
        slip->unlock();
    }
}

TEST_F(GeneratedContent, LetterTilesFitTheirRowsAndLabelsMissAtTheirCorners)
{
    // Key tiles stand 26 apart and letter-swap tiles at least 48: wider
    // tiles would overlap, and one click would take two.
    for (char c : std::string("abekmnorst"))
        for (const char* look : {"_n", "_h", "_l"})
            EXPECT_LE(s_app->getImage((std::string("c07_key") + c + look).c_str())->getWidth(), 26) << c << look;
    for (char c : std::string("acde"))
        for (const char* look : {"", "_o"})
            EXPECT_LE(s_app->getImage((std::string("c11_letters_") + c + look).c_str())->getWidth(), 46) << c << look;
    // Labels stand 44 apart and are hit by their pixels: a corner misses.
    for (int label = 1; label <= 12; ++label) {
        TVK::SmartPtr<Image> picture = s_app->getImage(TVK::String::format("c13_winelabels_%d", label));
        EXPECT_LE(picture->getWidth(), 44) << label;
        picture->lock();
        EXPECT_EQ(picture->getPixel(0, 0).alpha, 0) << label;
        EXPECT_GT(picture->getPixel(picture->getWidth() / 2, picture->getHeight() / 2).alpha, 200) << label;
        picture->unlock();
    }
}

TEST_F(GeneratedContent, TheArrowTipsNoteHoldsItsTextAndStandsClearOfTheLineup)
{
    TVK::SmartPtr<Image> note = s_app->getImage("ui_help_bg");
    const int32_t halfW = note->getWidth() / 2, halfH = note->getHeight() / 2;
    // The text stands from 125 left to 111 right of the note's centre and
    // from 64 above to 53 below it.
    EXPECT_GE(halfW, 125);
    EXPECT_GE(halfH, 64);
    // The lineup's tutorial points 60 above a lower-row portrait of the
    // three-column grid (x 330, 470 or 610, y 380); the note is tried above
    // the arrow, centred at (x - 2, y - 151), and must fit in the play area
    // (x 180 to 800, y 0 to 600) there, or it falls to the sides and then
    // below the arrow, over the very suspect to be clicked.
    for (int32_t x : {330, 470, 610}) {
        const int32_t ax = x, ay = 380 - 60;
        const int32_t cx = ax - 2, cy = ay - 151;
        EXPECT_GE(cx - halfW, 180) << "above the cell at x " << x;
        EXPECT_LE(cx + halfW, 800) << "above the cell at x " << x;
        EXPECT_GE(cy - halfH, 0) << "above the cell at x " << x;
        // Clear of the portrait's click area, which starts at the arrow's
        // point.
        EXPECT_LE(cy + halfH, ay) << "above the cell at x " << x;
    }
}

// A puzzle lays this cover at (8, 493) above its hint digits, which stand
// at (74, 513) and (84, 513), under the "Hints" caption it draws at (8, 493):
// it hid the count. Over the scene below it still hides the magnifier
// button at (20, 508), 46 x 46.
TEST_F(GeneratedContent, ThePuzzlesCoverOverTheHintSocketShowsTheCountAndCaption)
{
    TVK::SmartPtr<Image> cover = s_app->getImage("hints_btnmask");
    TVK::SmartPtr<Image> caption = s_app->getImage("hints");
    TVK::SmartPtr<Image> digit = s_app->getImage("digit1_8");
    const int32_t digitW = digit->getWidth(), digitH = digit->getHeight();
    cover->lock();
    caption->lock();
    for (int32_t x0 : {74, 84})
        for (int32_t y = 513; y < 513 + digitH; ++y)
            for (int32_t x = x0; x < x0 + digitW; ++x)
                ASSERT_EQ(cover->getPixel(x - 8, y - 493).alpha, 0) << "over the digits at " << x << ", " << y;
    for (int32_t y = 0; y < caption->getHeight(); ++y)
        for (int32_t x = 0; x < caption->getWidth(); ++x)
            if (caption->getPixel(x, y).alpha > 0) {
                ASSERT_EQ(cover->getPixel(x, y).alpha, 0) << "over the caption at " << x + 8 << ", " << y + 493;
            }
    EXPECT_EQ(cover->getPixel(43 - 8, 531 - 493).alpha, 255) << "over the magnifier button";
    caption->unlock();
    cover->unlock();
    // The bomb hub has no pipe: its cover hides the whole socket of the
    // panel at (6, 488), 164 x 58, standing at (4, 486).
    TVK::SmartPtr<Image> bare = s_app->getImage("hints_socketcover");
    EXPECT_GE(bare->getWidth(), 166);
    EXPECT_GE(bare->getHeight(), 61);
    bare->lock();
    for (int32_t y = 0; y < bare->getHeight(); ++y)
        for (int32_t x = 0; x < bare->getWidth(); ++x)
            ASSERT_EQ(bare->getPixel(x, y).alpha, 255) << "a hole at " << x + 4 << ", " << y + 486;
    bare->unlock();
    // The scene's digits below are not redrawn while the puzzle runs: each
    // digit hides whatever digit stands under it.
    for (int32_t d = 0; d <= 9; ++d) {
        for (const char* turning : {"", "a"}) {
            TVK::SmartPtr<Image> picture = s_app->getImage(TVK::String::format("digit1_%d%s", d, turning).c_str());
            picture->lock();
            for (int32_t x : {1, digitW / 2, digitW - 2})
                for (int32_t y : {2, digitH / 2, digitH - 2})
                    EXPECT_EQ(picture->getPixel(x, y).alpha, 255) << d << turning << " at " << x << ", " << y;
            picture->unlock();
        }
    }
}

TEST_F(GeneratedContent, TheCaseBooksPagesAreCrossedByNoLine)
{
    // Across the middle of the left page, between its frame and the gutter's
    // soft shadow, the paper changes only by its grain.
    TVK::SmartPtr<Image> book = s_app->getImage("case_book_6");
    book->lock();
    for (int32_t y : {200, 300, 400}) {
        int32_t steepest = 0, at = 0;
        for (int32_t x = 116; x < 376; ++x) {
            const Color a = book->getPixel(x, y), b = book->getPixel(x + 1, y);
            const int32_t step = std::abs(int32_t(a.red) - int32_t(b.red)) + std::abs(int32_t(a.green) - int32_t(b.green)) +
                                 std::abs(int32_t(a.blue) - int32_t(b.blue));
            if (step > steepest) {
                steepest = step;
                at = x;
            }
        }
        EXPECT_LT(steepest, 30) << "a line at x " << at << ", y " << y;
    }
    book->unlock();
}

TEST_F(GeneratedContent, TheShipsNameTilesStandInOneRow)
{
    // The puzzle centres each tile, by its slot in the start word "lirbanem",
    // on a y of its own; the tiles' pictures must even that out, so that
    // every tile's top and bottom edge meet the others' on the screen.
    const struct {
        char letter;
        int32_t centreY;
    } tiles[] = {{'l', 391}, {'i', 394}, {'r', 394}, {'b', 392}, {'a', 394}, {'n', 393}, {'e', 395}, {'m', 395}};
    for (const char* look : {"", "_h", "_l"}) {
        std::set<int32_t> tops, bottoms;
        for (const auto& tile : tiles) {
            TVK::SmartPtr<Image> picture =
                s_app->getImage((std::string("c13_belmarin_letter_") + tile.letter + look).c_str());
            const int32_t x = picture->getWidth() / 2, h = picture->getHeight();
            picture->lock();
            int32_t top = -1, bottom = -1;
            for (int32_t y = 0; y < h; ++y)
                if (picture->getPixel(x, y).alpha > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            picture->unlock();
            tops.insert(tile.centreY - h / 2 + top);
            bottoms.insert(tile.centreY - h / 2 + bottom);
        }
        EXPECT_EQ(tops.size(), 1u) << "tops of the tiles" << look;
        EXPECT_EQ(bottoms.size(), 1u) << "bottoms of the tiles" << look;
    }
}

TEST_F(GeneratedContent, TheStartUpVideoHasPictureAndSound)
{
    const std::string path = CONTENT + "/cutscenes/morvia.avi";
    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0) << path;
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    EXPECT_GE(av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0), 0);
    EXPECT_GE(av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0), 0);
    avformat_close_input(&format);
}

// Opaque share of the rectangle r of a picture's canvas (alpha above 128).
double coverage(Image* picture, const Rect& r)
{
    const Rect area = picture->getPictureRect();
    int opaque = 0, total = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            ++total;
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom &&
                picture->getPixel(x - area.left, y - area.top).alpha > 128)
                ++opaque;
        }
    return total ? static_cast<double>(opaque) / total : 0.0;
}

TEST_F(GeneratedContent, PackingPiecesAreDrawnOverTheShapesThePuzzlesTest)
{
    // A piece whose picture and collision shape differ cannot be packed by
    // eye: each rectangle must be covered, and nothing drawn outside them.
    const struct {
        const char* format;
        int count;
        std::function<TVK::List<Rect>(int32_t)> shape;
    } puzzles[] = {{"c02_puzzle_rope%d", PuzzleBasket::ROPE_COUNT, PuzzleBasket::ropeShape},
                   {"c14_bookbox_books%d", PuzzleBookBox::BOOK_COUNT, PuzzleBookBox::bookShape}};
    for (const auto& puzzle : puzzles) {
        for (int i = 0; i < puzzle.count; ++i) {
            const std::string name = TVK::String::format(puzzle.format, i + 1).c_str();
            TVK::SmartPtr<Image> picture = s_app->getImage(name.c_str());
            picture->lock();
            const TVK::List<Rect> shape = puzzle.shape(i);
            Rect bounds = shape.first();
            for (const TVK::ListNode<Rect>* n = shape.getHead(); n; n = n->next) {
                const Rect& raw = n->value;
                const Rect r(std::min(raw.left, raw.right), std::min(raw.top, raw.bottom), std::max(raw.left, raw.right),
                             std::max(raw.top, raw.bottom));
                EXPECT_GT(coverage(picture.get(), r), 0.85) << name << " rect " << r.left << "," << r.top;
                bounds.include(r);
            }
            // Everything opaque lies inside the shape's bounds.
            const Rect area = picture->getPictureRect();
            EXPECT_GE(area.left, bounds.left) << name;
            EXPECT_GE(area.top, bounds.top) << name;
            EXPECT_LE(area.right, bounds.right) << name;
            EXPECT_LE(area.bottom, bounds.bottom) << name;
            picture->unlock();
        }
    }
}

TEST_F(GeneratedContent, ThornsAreDrawnOverTheirShapesAndTrianglesTurnOntoThemselves)
{
    // The thorn puzzle lays pieces out by their picture rectangles and hits
    // them by their shapes: each shape rectangle shows the thorn at its
    // centre, and the picture stays near the shape (its shadow aside).
    const int32_t SHADOW = 8;
    for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind) {
        const TVK::String name = kind == ThornBoard::DAGGER ? TVK::String("c05_thorn_dagger")
                                                            : TVK::String::format("c05_thorn%02d", kind + 1);
        TVK::SmartPtr<Image> picture = s_app->getImage(name.c_str());
        const std::vector<Rect>& shape = ThornBoard::shape(kind);
        const Rect area = picture->getPictureRect();
        Rect bounds = shape.front();
        for (const Rect& r : shape) {
            // Outside the picture the canvas reads opaque: look inside only.
            const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            EXPECT_TRUE(area.left <= x && x < area.right && area.top <= y && y < area.bottom)
                << name.c_str() << " rect " << r.left << "," << r.top;
            EXPECT_GT(picture->getCanvasPixel(x, y).alpha, 0) << name.c_str() << " rect " << r.left << "," << r.top;
            bounds.include(r);
        }
        EXPECT_GE(area.left, bounds.left - SHADOW) << name.c_str();
        EXPECT_GE(area.top, bounds.top - SHADOW) << name.c_str();
        EXPECT_LE(area.right, bounds.right + SHADOW) << name.c_str();
        EXPECT_LE(area.bottom, bounds.bottom + SHADOW) << name.c_str();
    }
    // A triangle turns about its centroid: opaque inside its three edges,
    // clear in the box's two corners beside its apex, so the pixel test
    // picks the same triangle at every third of a turn.
    for (int32_t k = 0; k < TriangleLid::COUNT; ++k) {
        TVK::SmartPtr<Image> picture = s_app->getImage(TVK::String::format("c08_box_piece%d", k + 1).c_str());
        const bool top = TriangleLid::baseAtTop(k);
        const int32_t apexY = top ? 70 : 3, baseY = top ? 3 : 70;
        for (const auto& inside : {std::make_pair(43, 37), std::make_pair(43, apexY), std::make_pair(6, baseY),
                                   std::make_pair(80, baseY)})
            EXPECT_GT(picture->getCanvasPixel(inside.first, inside.second).alpha, 0) << k << " at " << inside.first;
        for (int32_t x : {3, 82})
            EXPECT_EQ(picture->getCanvasPixel(x, apexY).alpha, 0) << k << " corner " << x;
    }
}

TEST_F(GeneratedContent, EveryCasesScenesReadThroughTheScenesOwnReader)
{
    // Every searched place of every case, and every hidden-object sub-scene
    // a launcher row opens, names a scene whose script the scene's reader
    // accepts, whose objects are trimmed pictures lying inside the room and
    // clear of each other, and whose speakers, suspects and puzzles have
    // their pictures and texts.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    std::map<std::string, int32_t> scenes;
    forEachPlace([&](int32_t caseId, const Location& place) {
        if (place.m_nGameType == LOCATION_EVIDENCE || place.m_nGameType == LOCATION_SILHOUETTE)
            scenes[std::string(place.m_sScene.c_str()) + (place.m_nGameType == LOCATION_SILHOUETTE ? "+" : "")] =
                caseId;
    });
    ASSERT_GE(scenes.size(), 3u * CASES);
    for (int i = 0; i < puzzleLaunchCount(); ++i)
        if (puzzleLaunchAt(i).kind == LAUNCH_EVIDENCE_SCENE)
            scenes[puzzleLaunchAt(i).sceneName] = atoi(puzzleLaunchAt(i).id + 1);
    // The cabinet puzzle's sub-scene, which no launcher row names.
    scenes["14c"] = 14;
    for (const auto& [entry, caseId] : scenes) {
        player.m_nCurrentCase = caseId;
        const bool silhouette = entry.back() == '+';
        const std::string scene = silhouette ? entry.substr(0, entry.size() - 1) : entry;
        const std::string file = "evidence" + scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(file.c_str())) << file;
        const std::string text = s_app->getResource(file.c_str())->asText(file.c_str()).c_str();
        std::unique_ptr<EvidenceMode> mode(new EvidenceMode(scene.c_str(), "", "", false, silhouette, 2));
        mode->readScript(TVK::String(text.c_str()), TVK::String(file.c_str()));

        TVK::SmartPtr<Image> room = s_app->getImage((scene + "_bg").c_str());
        ASSERT_TRUE(room) << scene;
        std::vector<Rect> areas;
        for (const TVK::ListNode<Evidence*>* n = mode->getAllEvidence().getHead(); n; n = n->next) {
            const Evidence* object = n->value;
            const std::string name = object->sImage.c_str();
            ASSERT_TRUE(s_app->hasImage((name + "_f").c_str())) << name;
            const Rect canvas = object->pSprite->getImage()->getCanvasRect();
            EXPECT_EQ(canvas.getWidth(), room->getWidth()) << name;
            EXPECT_EQ(canvas.getHeight(), room->getHeight()) << name;
            const Rect& r = object->rcArea;
            EXPECT_GE(r.getWidth(), 16) << name;
            EXPECT_GE(r.getHeight(), 16) << name;
            for (const Rect& other : areas)
                EXPECT_FALSE(r.left < other.right && other.left < r.right && r.top < other.bottom &&
                             other.top < r.bottom)
                    << name << " overlaps another object";
            areas.push_back(r);
        }
        for (const TVK::ListNode<EvidenceTag*>* n = mode->getTags().getHead(); n; n = n->next) {
            const EvidenceTag* tag = n->value;
            // A puzzle's hint button shows its text; sub-scenes give hints
            // of their own.
            const PuzzleLaunch* row = tag->sPuzzle.isEmpty() ? nullptr : findPuzzleLaunch(tag->sPuzzle.c_str());
            if (!tag->sPuzzle.isEmpty()) {
                EXPECT_TRUE(row) << tag->sPuzzle.c_str() << " has no launcher row";
            }
            if (row && row->kind == LAUNCH_PUZZLE) {
                EXPECT_TRUE(s_app->hasString(("HINT_PUZZLE_" + tag->sPuzzle).c_str())) << tag->sPuzzle.c_str();
            }
            // A suspect the scene implicates says something when clicked in
            // the row, not an empty pop-up.
            for (const TVK::ListNode<Suspect*>* k = tag->lSuspects.getHead(); k; k = k->next) {
                EXPECT_TRUE(s_app->hasImage(k->value->sName + "_sm")) << k->value->sName.c_str();
                EXPECT_FALSE(k->value->sSpeech.isEmpty()) << scene << ": " << k->value->sName.c_str();
            }
        }
        // The list panel's card (18, 186)-(158, 431) holds two outlines, the
        // k-th centred on (88, 219 + 120 k): each lies on the card in its own
        // slot, so none covers the score plate below or another outline.
        int32_t k = 0;
        for (const TVK::ListNode<EvidenceTag*>* n = mode->getTags().getHead(); silhouette && n; n = n->next) {
            if (!n->value->pSilhouette)
                continue;
            const Rect b = n->value->pSilhouette->getBounds();
            const std::string what = scene + " outline " + n->value->sName.c_str();
            EXPECT_LT(k, 2) << what << ": the panel shows two outlines";
            EXPECT_GE(b.left, 18) << what;
            EXPECT_LE(b.right, 158) << what;
            EXPECT_GE(b.top, std::max(186, 219 + 120 * k - 60)) << what;
            EXPECT_LE(b.bottom, std::min(431, 219 + 120 * k + 60)) << what;
            ++k;
        }
        // Every speech page names a speaker with a portrait.
        for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 1)) {
            const size_t start = text.find_last_of(" \n%", at) + 1;
            const std::string speaker = text.substr(start, at - start);
            EXPECT_TRUE(s_app->hasImage((speaker + "PU").c_str())) << scene << ": " << speaker;
        }
    }
    g_pCurrentPlayer = nullptr;
}

// The speakers of a speech, one per page: pages are "speaker|text" joined
// by "%"; a page without a speaker gives "".
std::vector<std::string> speakersOf(const std::string& speech)
{
    std::vector<std::string> speakers;
    std::istringstream pages(speech);
    for (std::string page; std::getline(pages, page, '%');) {
        if (page.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        const size_t bar = page.find('|');
        std::istringstream words(bar == std::string::npos ? "" : page.substr(0, bar));
        std::string speaker;
        for (std::string word; words >> word;)
            speaker = word;
        speakers.push_back(speaker);
    }
    return speakers;
}

TEST_F(GeneratedContent, EverySpeakerOfEverySpeechHasAPortrait)
{
    // A speech pop-up shows each page's speaker with the picture named after
    // the speaker and "PU", and refuses a page without a speaker. Every
    // speech of every generated script (the lines whose key is a speech,
    // with the text itself or the key of a string) and every speech the
    // game takes from the string table, has speakers whose pictures are
    // packed.
    std::vector<std::pair<std::string, std::string>> speeches;  // where, text
    const TVK::List<TVK::String> names = s_app->listResourceNames();
    for (const TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        const std::string file = n->value.c_str();
        if (file.size() < 4 || file.substr(file.size() - 4) != ".txt")
            continue;
        std::istringstream text(s_app->getResource(file.c_str())->asText(file.c_str()).c_str());
        int number = 0;
        for (std::string line; std::getline(text, line);) {
            ++number;
            std::istringstream words(line.substr(0, line.find('#')));
            std::string key;
            if (!(words >> key))
                continue;
            for (char& c : key)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            if (key.find("speech") == std::string::npos)
                continue;
            // The speech's picture, mark, link and counter lines name no text.
            bool named = false;
            for (const char* other : {"sprite", "mark", "link", "addcount"})
                named |= key.size() > strlen(other) && key.compare(key.size() - strlen(other), std::string::npos,
                                                                    other) == 0;
            if (named)
                continue;
            std::string rest;
            std::getline(words, rest);
            if (rest.find('|') == std::string::npos) {
                // A string's key, last on the line.
                std::istringstream tokens(rest);
                std::string last;
                for (std::string word; tokens >> word;)
                    last = word;
                if (s_app->hasString(last.c_str()))
                    rest = s_app->getString(last.c_str());
            }
            speeches.emplace_back(file + ":" + std::to_string(number), rest);
        }
    }
    for (const char* key : {"StartSuspectsItems", "C16_Bomb_Speech1", "C16_Bomb_Speech2", "C16_Bomb_Speech3",
                            "C16_Bomb_Speech4", "C16_table_Speech"})
        speeches.emplace_back(key, s_app->getString(key));
    ASSERT_GE(speeches.size(), 3u * CASES);
    std::set<std::string> speakers;
    for (const auto& [where, speech] : speeches) {
        const std::vector<std::string> pages = speakersOf(speech);
        EXPECT_FALSE(pages.empty()) << where << ": an empty speech";
        for (const std::string& speaker : pages) {
            EXPECT_FALSE(speaker.empty()) << where << ": a page without its speaker in \"" << speech << "\"";
            if (!speaker.empty() && speakers.insert(speaker).second) {
                EXPECT_TRUE(s_app->hasImage((speaker + "PU").c_str())) << where << ": " << speaker << " has no portrait";
            }
        }
    }
}

// One case's suspects scene through the scene's reader.
void checkLineup(GameApp* app, const std::string& scene, int32_t caseId)
{
    SCOPED_TRACE("case " + std::to_string(caseId));
    const std::string file = "suspects" + scene + ".txt";
    ASSERT_TRUE(app->hasResource(file.c_str())) << file;
    std::unique_ptr<SuspectsMode> mode(new SuspectsMode(scene.c_str(), "", ""));
    mode->loadEvidenceItems();
    mode->readScript(app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str()));

    const int columns = mode->getColumnCount(), rows = mode->getRowCount();
    const auto& suspects = mode->getGridSuspects();
    ASSERT_EQ(suspects.size(), columns * rows);
    ASSERT_EQ(mode->getCategoryNames(SuspectsMode::AXIS_COLUMNS).size(), columns);
    ASSERT_EQ(mode->getCategoryNames(SuspectsMode::AXIS_ROWS).size(), rows);
    std::set<std::pair<int, int>> cells;
    int culprits = 0;
    for (const TVK::ListNode<SMSuspect*>* n = suspects.getHead(); n; n = n->next) {
        const SMSuspect* suspect = n->value;
        const std::string id = suspect->id.c_str();
        EXPECT_EQ(id, std::string(suspect->id.toLower().c_str()));
        for (const char* suffix : {"", "_ds"})
            EXPECT_TRUE(app->hasImage((id + suffix).c_str())) << id << suffix;
        for (const TVK::String& item : suspect->sItemPictures) {
            EXPECT_TRUE(app->hasImage(item)) << id << ": " << item.c_str();
            EXPECT_TRUE(mode->getItemTexts().hasKey(item.toLower())) << item.c_str() << " has no text";
        }
        culprits += suspect->bCulprit;
        int column = -1, row = -1, fits = 0;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (suspect->hasAttribute(mode->getCategories(SuspectsMode::AXIS_COLUMNS).at(c)) &&
                    suspect->hasAttribute(mode->getCategories(SuspectsMode::AXIS_ROWS).at(r))) {
                    column = c;
                    row = r;
                    ++fits;
                }
        EXPECT_EQ(fits, 1) << id << " fits " << fits << " cells";
        EXPECT_TRUE(cells.insert(std::make_pair(column, row)).second) << id << " shares its cell";
    }
    EXPECT_EQ(culprits, 1);
    // Every name stands on the plate's ivory card: the plate hangs 65
    // pixels under the portrait's anchor with its middle 2 pixels right of
    // it, the name is centred 72 pixels under the anchor, so the name's
    // middle row is the plate's row h / 2 + 7, and every pixel of the plate
    // the name spans there is card, not brass rim or air.
    // The plate is drawn whole (not trimmed): its pixels are its picture's.
    TVK::SmartPtr<Image> plate = app->getImage("ssp_character_label");
    ASSERT_EQ(plate->getPictureWidth(), plate->getWidth());
    const int32_t row = plate->getHeight() / 2 + 7, middle = plate->getWidth() / 2 - 2;
    std::vector<bool> card(static_cast<size_t>(plate->getWidth()), false);
    plate->lock();
    for (int32_t x = 0; x < plate->getWidth(); ++x) {
        const Color c = plate->getPixel(x, row);
        card[static_cast<size_t>(x)] = c.alpha == 255 && c.blue > 120;
    }
    plate->unlock();
    for (const TVK::ListNode<SMSuspect*>* n = suspects.getHead(); n; n = n->next) {
        const TVK::SmartPtr<Label>& label = n->value->pNameLabel;
        ASSERT_TRUE(label && label->getImage()) << n->value->id.c_str();
        const int32_t half = label->getImage()->getWidth() / 2;
        for (int32_t x = middle - half; x <= middle + half; ++x) {
            if (!(x >= 0 && x < plate->getWidth() && card[static_cast<size_t>(x)])) {
                ADD_FAILURE() << "\"" << label->getText().c_str() << "\" (" << 2 * half
                              << " px) runs off the name plate's card at x " << x;
                break;
            }
        }
    }
    // The case's own suspects (the hidden-object scenes' clues name them)
    // stand in the lineup, so the summary finds their names there.
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    {
        CaseMap map(books.at(caseId - 1));
        map.loadCaseScript(caseId);
        for (const TVK::ListNode<Suspect*>* n = map.getCaseSuspects().getHead(); n; n = n->next)
            EXPECT_TRUE(mode->findSuspect(n->value->sName.toLower().c_str())) << n->value->sName.c_str();
    }
    books.deleteAll();
}


TEST_F(GeneratedContent, EveryCasesLineupReadsThroughTheScenesOwnReaderAndHasOneSolution)
{
    // The suspects step's script through the scene's reader: every suspect
    // has its portraits and item pictures with their texts, the first-time
    // tips find their suspects, and the grid has exactly one arrangement
    // in which everyone is placed (each suspect fits one cell, and no two
    // the same), so a player can deduce it from the portraits.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    std::set<int32_t> cases;
    for (const auto& [scene, caseId] : caseScenes(LOCATION_SUSPECTS)) {
        EXPECT_TRUE(cases.insert(caseId).second) << "case " << caseId << " has two lineups";
        player.m_nCurrentCase = caseId;
        checkLineup(s_app, scene, caseId);
    }
    EXPECT_EQ(cases.size(), static_cast<size_t>(CASES));
    g_pCurrentPlayer = nullptr;
}

TEST_F(GeneratedContent, NoTwoPeopleShareAFace)
{
    // Players tell the people of the lineups apart by their faces, not only
    // by what they wear: in the band of the grid portrait (122 x 152) that
    // holds the eyes, nose and mouth, the outlines of any two people's
    // features (where the softened brightness changes steeply) differ in
    // at least 15 % of the places either has one. One face drawn for all,
    // told apart by colours and hats, differs in far fewer.
    const int32_t left = 35, top = 60, right = 87, bottom = 105, soften = 2;
    const double steep = 12.0, apart = 0.15;
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    std::map<std::string, std::vector<bool>> outlines;
    for (const auto& [scene, caseId] : caseScenes(LOCATION_SUSPECTS)) {
        player.m_nCurrentCase = caseId;
        const std::string file = "suspects" + scene + ".txt";
        std::unique_ptr<SuspectsMode> mode(new SuspectsMode(scene.c_str(), "", ""));
        mode->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str()));
        for (const TVK::ListNode<SMSuspect*>* n = mode->getGridSuspects().getHead(); n; n = n->next) {
            const std::string id = n->value->id.c_str();
            TVK::SmartPtr<Image> picture = s_app->getImage(id.c_str());
            ASSERT_EQ(picture->getPictureWidth(), 122) << id;
            ASSERT_EQ(picture->getPictureHeight(), 152) << id;
            // Brightness softened over a 5 x 5 square, so the paint's grain
            // draws no outlines.
            std::vector<double> light(122 * 152, 0.0), soft(122 * 152, 0.0);
            picture->lock();
            for (int32_t y = 0; y < 152; ++y)
                for (int32_t x = 0; x < 122; ++x) {
                    const Color c = picture->getPixel(x, y);
                    light[y * 122 + x] = 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue;
                }
            picture->unlock();
            for (int32_t y = top - 1; y <= bottom; ++y)
                for (int32_t x = left - 1; x <= right; ++x) {
                    double sum = 0;
                    for (int32_t dy = -soften; dy <= soften; ++dy)
                        for (int32_t dx = -soften; dx <= soften; ++dx)
                            sum += light[(y + dy) * 122 + x + dx];
                    soft[y * 122 + x] = sum / ((2 * soften + 1) * (2 * soften + 1));
                }
            std::vector<bool> outline;
            for (int32_t y = top; y < bottom; ++y)
                for (int32_t x = left; x < right; ++x) {
                    const double gx = soft[y * 122 + x + 1] - soft[y * 122 + x - 1];
                    const double gy = soft[(y + 1) * 122 + x] - soft[(y - 1) * 122 + x];
                    outline.push_back(std::sqrt(gx * gx + gy * gy) > steep);
                }
            outlines[id] = outline;
        }
    }
    g_pCurrentPlayer = nullptr;
    ASSERT_GE(outlines.size(), 6u * CASES);
    for (auto a = outlines.begin(); a != outlines.end(); ++a)
        for (auto b = std::next(a); b != outlines.end(); ++b) {
            int differ = 0, either = 0;
            for (size_t k = 0; k < a->second.size(); ++k) {
                differ += a->second[k] != b->second[k];
                either += a->second[k] || b->second[k];
            }
            EXPECT_GE(differ, apart * either) << a->first << " and " << b->first << " have one face";
        }
}

TEST_F(GeneratedContent, AnEmptyCameoIsAFrameNotAHole)
{
    // Until a suspect's clues are found the suspects row covers the cameo
    // with "_sh": a frame sunk into the row's wooden panel, whose inside
    // shows grain and a carved bust (its brightness varies), never a flat
    // dark fill; and it tells nothing, so every suspect's is the same.
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    std::vector<Color> first;
    std::string firstName;
    for (int32_t caseId = 1; caseId <= CASES; ++caseId) {
        CaseMap map(books.at(caseId - 1));
        map.loadCaseScript(caseId);
        for (const TVK::ListNode<Suspect*>* n = map.getCaseSuspects().getHead(); n; n = n->next) {
            const std::string name = std::string(n->value->sName.c_str()) + "_sh";
            TVK::SmartPtr<Image> cover = s_app->getImage(name.c_str());
            ASSERT_TRUE(cover) << name;
            const int32_t w = cover->getPictureWidth(), h = cover->getPictureHeight();
            std::vector<Color> pixels;
            double sum = 0, squares = 0;
            int inside = 0;
            cover->lock();
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const Color c = cover->getPixel(x, y);
                    pixels.push_back(c);
                    // The middle half of the oval, well inside the rim.
                    const double dx = (x + 0.5 - w / 2.0) / (w / 4.0), dy = (y + 0.5 - h / 2.0) / (h / 4.0);
                    if (dx * dx + dy * dy > 1.0)
                        continue;
                    const double light = 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue;
                    sum += light;
                    squares += light * light;
                    ++inside;
                }
            cover->unlock();
            ASSERT_GT(inside, 0) << name;
            const double mean = sum / inside;
            EXPECT_GE(std::sqrt(std::max(0.0, squares / inside - mean * mean)), 4.0) << name << " is a flat hole";
            if (first.empty()) {
                first = pixels;
                firstName = name;
            } else {
                EXPECT_TRUE(pixels.size() == first.size() &&
                            std::equal(pixels.begin(), pixels.end(), first.begin(), [](const Color& a, const Color& b) {
                                return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
                            }))
                    << name << " differs from " << firstName << ": it tells whose cameo it covers";
            }
        }
    }
    books.deleteAll();
    EXPECT_FALSE(first.empty());
}

// Pixels of a picture, straight RGBA, in its canvas (transparent where the
// trimmed picture leaves the canvas empty).
struct CanvasPixels {
    int32_t width = 0, height = 0;
    std::vector<Color> pixels;
    Rect picture;

    CanvasPixels(GameApp* app, const std::string& name)
    {
        TVK::SmartPtr<Image> image = app->getImage(name.c_str());
        width = image->getWidth();
        height = image->getHeight();
        picture = image->getPictureRect();
        pixels.assign(static_cast<size_t>(width) * height, Color(0, 0, 0, 0));
        image->lock();
        for (int32_t y = picture.top; y < picture.bottom; ++y)
            for (int32_t x = picture.left; x < picture.right; ++x)
                pixels[static_cast<size_t>(y) * width + x] = image->getPixel(x - picture.left, y - picture.top);
        image->unlock();
        app->purgeImage(name.c_str());
    }
    const Color& at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A player sees a difference when a channel moves by more than this, and
// needs this many such pixels of the full-size picture to find it.
const int VISIBLE_STEP = 24;
const int MIN_CHANGED = 200;

int channelStep(const Color& a, const Color& b)
{
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(GeneratedContent, DifferencePatchesChangeTheirPictureWhereTheirRectanglesSay)
{
    // The scene takes a difference's hit rectangle from its patch's picture,
    // so the patch drawn over the scene's picture must change it visibly,
    // and change it across the rectangle: a rectangle reaching past its
    // change takes clicks beside it, and two that overlap hide each other.
    const std::map<std::string, int32_t> scenes = caseScenes(LOCATION_COMPARE);
    ASSERT_GE(scenes.size(), static_cast<size_t>(CASES - 1));
    for (const auto& [scene, caseId] : scenes) {
        const std::string script = "compare" + scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(script.c_str())) << script;
        std::string pictures[2];
        std::vector<std::string> patterns;
        for (const auto& line : scriptLines(s_app, script)) {
            if (line[0] == "pictures" && line.size() >= 3) {
                pictures[0] = line[1];
                pictures[1] = line[2];
            } else if (line[0] == "object" && line.size() >= 4) {
                patterns.push_back(line[2]);
            } else if ((line[0] == "pipes" || line[0] == "deerstalkerhat") && line.size() >= 2) {
                patterns.push_back(line[1]);
            }
        }
        ASSERT_FALSE(pictures[0].empty()) << script;
        // "_b_" patches lie over the upper picture, "_a_" over the lower.
        const CanvasPixels upper(s_app, pictures[0]), lower(s_app, pictures[1]);
        std::vector<std::pair<Rect, std::string>> areas;
        for (const std::string& pattern : patterns) {
            const size_t letterAt = pattern.find("%c");
            ASSERT_NE(letterAt, std::string::npos) << pattern;
            int variants = 0;
            for (int k = 1;; ++k) {
                bool any = false;
                for (const char letter : {'a', 'b'}) {
                    const std::string base = pattern.substr(0, letterAt) + letter + pattern.substr(letterAt + 2) +
                                             "_" + std::to_string(k);
                    if (!s_app->hasImage((base + "_p").c_str()))
                        continue;
                    any = true;
                    EXPECT_TRUE(s_app->hasImage((base + "_f").c_str())) << base;
                    const CanvasPixels& picture = letter == 'b' ? upper : lower;
                    const CanvasPixels patch(s_app, base + "_p");
                    ASSERT_EQ(patch.width, picture.width) << base;
                    ASSERT_EQ(patch.height, picture.height) << base;
                    const Rect& r = patch.picture;
                    int visible = 0;
                    Rect changed(r.right, r.bottom, r.left, r.top);
                    for (int32_t y = r.top; y < r.bottom; ++y)
                        for (int32_t x = r.left; x < r.right; ++x) {
                            const Color& p = patch.at(x, y);
                            const Color& under = picture.at(x, y);
                            const auto over = [&](int top, int bottom) { return (top * p.alpha + bottom * (255 - p.alpha)) / 255; };
                            const Color seen(over(p.red, under.red), over(p.green, under.green), over(p.blue, under.blue));
                            if (channelStep(seen, under) <= VISIBLE_STEP)
                                continue;
                            ++visible;
                            changed.left = std::min(changed.left, x);
                            changed.top = std::min(changed.top, y);
                            changed.right = std::max(changed.right, x + 1);
                            changed.bottom = std::max(changed.bottom, y + 1);
                        }
                    EXPECT_GE(visible, MIN_CHANGED) << base;
                    // The rectangle hugs the change: a feathered edge and
                    // the change's faint fringes, no more.
                    const int32_t slack = 16;
                    EXPECT_LE(changed.left - r.left, slack) << base;
                    EXPECT_LE(changed.top - r.top, slack) << base;
                    EXPECT_LE(r.right - changed.right, slack) << base;
                    EXPECT_LE(r.bottom - changed.bottom, slack) << base;
                    // 16 screen pixels at least, at half size.
                    EXPECT_GE(r.getWidth(), 32) << base;
                    EXPECT_GE(r.getHeight(), 32) << base;
                    for (const auto& other : areas) {
                        if (other.second != pattern) {
                            EXPECT_FALSE(overlap(r, other.first)) << base << " overlaps " << other.second;
                        }
                    }
                    areas.push_back({r, pattern});
                }
                if (!any)
                    break;
                ++variants;
            }
            EXPECT_GT(variants, 0) << pattern << " has no patch";
        }
    }
}

TEST_F(GeneratedContent, EveryCasesDifferencesAreItsOwn)
{
    // Rooms share their architectures, so a changed object (its flier, "_f")
    // can land where another case changes the same drawing, and a player
    // finds the same change twice. The same place: rectangles sharing half
    // their area. The same drawing: averaged over an 8 x 8 grid of its
    // rectangle (so its size and the grain do not count), half the cells
    // either covers alike.
    const int GRID = 8;
    struct Flier {
        std::string name;
        int32_t caseId;
        int32_t width;
        Rect picture;
        std::vector<std::array<double, 4>> cells;  // premultiplied colour and alpha
    };
    std::vector<Flier> fliers;
    for (const auto& [scene, caseId] : caseScenes(LOCATION_COMPARE))
        for (const auto& line : scriptLines(s_app, "compare" + scene + ".txt")) {
            if (line[0] != "object" || line.size() < 4)
                continue;
            const std::string& pattern = line[2];
            const size_t letterAt = pattern.find("%c");
            ASSERT_NE(letterAt, std::string::npos) << pattern;
            for (const char letter : {'b', 'a'}) {
                const std::string name =
                    pattern.substr(0, letterAt) + letter + pattern.substr(letterAt + 2) + "_1_f";
                if (!s_app->hasImage(name.c_str()))
                    continue;
                const CanvasPixels canvas(s_app, name);
                const Rect& r = canvas.picture;
                Flier flier{name, caseId, canvas.width, r, std::vector<std::array<double, 4>>(GRID * GRID)};
                std::vector<int> counts(GRID * GRID, 0);
                for (int32_t y = r.top; y < r.bottom; ++y)
                    for (int32_t x = r.left; x < r.right; ++x) {
                        const size_t k =
                            (y - r.top) * GRID / r.getHeight() * GRID + (x - r.left) * GRID / r.getWidth();
                        const Color& c = canvas.at(x, y);
                        flier.cells[k][0] += c.red * c.alpha / 255.0;
                        flier.cells[k][1] += c.green * c.alpha / 255.0;
                        flier.cells[k][2] += c.blue * c.alpha / 255.0;
                        flier.cells[k][3] += c.alpha;
                        ++counts[k];
                    }
                for (size_t k = 0; k < flier.cells.size(); ++k)
                    for (double& v : flier.cells[k])
                        v /= std::max(1, counts[k]);
                fliers.push_back(flier);
                break;
            }
        }
    ASSERT_GE(fliers.size(), 5u * (CASES - 1));
    const auto area = [](const Rect& r) { return static_cast<int64_t>(r.getWidth()) * r.getHeight(); };
    for (size_t i = 0; i < fliers.size(); ++i)
        for (size_t j = i + 1; j < fliers.size(); ++j) {
            const Flier& a = fliers[i];
            const Flier& b = fliers[j];
            if (a.caseId == b.caseId || a.width != b.width || !overlap(a.picture, b.picture))
                continue;
            const Rect shared(std::max(a.picture.left, b.picture.left), std::max(a.picture.top, b.picture.top),
                              std::min(a.picture.right, b.picture.right), std::min(a.picture.bottom, b.picture.bottom));
            if (2 * area(shared) < std::max(area(a.picture), area(b.picture)))
                continue;
            int alike = 0, covered = 0;
            for (size_t k = 0; k < a.cells.size(); ++k) {
                if (a.cells[k][3] <= VISIBLE_STEP && b.cells[k][3] <= VISIBLE_STEP)
                    continue;
                ++covered;
                double step = 0;
                for (int c = 0; c < 4; ++c)
                    step = std::max(step, std::abs(a.cells[k][c] - b.cells[k][c]));
                alike += step <= 32;
            }
            EXPECT_LT(2 * alike, covered) << a.name << " repeats " << b.name;
        }
}

TEST_F(GeneratedContent, TheSheetReadsThroughItsOwnReaderAndOpensTheLetters)
{
    // The sheet refuses a script whose letters could not fill the letter
    // swap, which would end the game as the step opens.
    const std::map<std::string, int32_t> scenes = caseScenes(LOCATION_C11_SHEET);
    ASSERT_FALSE(scenes.empty());
    for (const auto& [scene, caseId] : scenes) {
        const std::string file = scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(file.c_str())) << file;
        std::unique_ptr<PuzzleDifferenceCase11> sheet(new PuzzleDifferenceCase11(scene.c_str(), "", "", false));
        EXPECT_NO_THROW(
            sheet->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str())));
        bool opensLetters = false;
        for (const auto& line : scriptLines(s_app, file))
            opensLetters = opensLetters || (line[0] == "finalpuzzle" && line.size() >= 2 && line[1] == "c11_letters");
        EXPECT_TRUE(opensLetters) << file;
    }
}

TEST_F(GeneratedContent, EveryDifferencesScriptAndSuspectsListReadsThroughItsOwnReader)
{
    // The readers refuse what they cannot read (an unknown keyword, a line
    // cut short, points out of range, a suspect without a portrait): every
    // differences scene, picture pair and case suspects list shipped must
    // pass them.
    DravonikPlayer player;
    g_pCurrentPlayer = &player;
    const std::map<std::string, int32_t> scenes = caseScenes(LOCATION_COMPARE);
    ASSERT_GE(scenes.size(), 1u);
    for (const auto& [scene, caseId] : scenes) {
        player.m_nCurrentCase = caseId;
        const std::string file = "compare" + scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(file.c_str())) << file;
        std::unique_ptr<CompareMode> mode(new CompareMode(scene.c_str(), "", "", false));
        EXPECT_NO_THROW(
            mode->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str())));
    }
    int32_t pairs = 0;
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        if (row.kind != LAUNCH_PICTURE_SCENE)
            continue;
        ++pairs;
        player.m_nCurrentCase = atoi(row.id + 1);
        const std::string file = std::string(row.sceneName) + ".txt";
        ASSERT_TRUE(s_app->hasResource(file.c_str())) << file;
        std::unique_ptr<ComparePicture> mode(new ComparePicture(row.sceneName, "", "", true));
        EXPECT_NO_THROW(
            mode->readScript(s_app->getResource(file.c_str())->asText(file.c_str()), TVK::String(file.c_str())));
    }
    EXPECT_GE(pairs, 1);

    // The summary reads the case's list against the case's suspects.
    TVK::List<CaseBook*> books;
    loadCaseList(books);
    for (int32_t caseId = 1; caseId < CASES; ++caseId) {
        SCOPED_TRACE("case " + std::to_string(caseId));
        CaseMap map(books.at(caseId - 1));
        map.loadCaseScript(caseId);
        TVK::List<Suspect*> suspects;
        for (TVK::ListNode<Suspect*>* n = map.getCaseSuspects().getHead(); n; n = n->next) {
            n->value->bImplicated = true;
            suspects.append(n->value);
        }
        g_nCurrentCase = caseId;
        std::unique_ptr<SummaryMode> summary(
            new SummaryMode("", "", SummaryMode::KIND_EVIDENCE, 0.0f, 0.0f, 0, 0, 0, suspects, TVK::List<int>()));
        EXPECT_NO_THROW(summary->loadSuspects());
    }
    books.deleteAll();
    g_pCurrentPlayer = nullptr;
}

TEST_F(GeneratedContent, PicturePairsDifferOnlyInsideTheirRectangles)
{
    // Every picture pair a launcher row or a case opens: a click can only find what lies in a
    // difference's rectangle, so a change outside every rectangle could
    // never be found, and a rectangle where nothing visibly changed could
    // never be seen.
    std::set<std::string> pairs;
    for (int i = 0; i < puzzleLaunchCount(); ++i)
        if (puzzleLaunchAt(i).kind == LAUNCH_PICTURE_SCENE)
            pairs.insert(puzzleLaunchAt(i).sceneName);
    EXPECT_EQ(pairs, (std::set<std::string>{"c03revolver", "c04painting"}));
    // The case-11 sheet the city map opens is a picture pair too.
    for (const auto& sheet : caseScenes(LOCATION_C11_SHEET))
        pairs.insert(sheet.first);
    for (const std::string& scene : pairs) {
        const std::string script = scene + ".txt";
        ASSERT_TRUE(s_app->hasResource(script.c_str())) << script;
        std::string names[2];
        std::vector<Rect> rects;
        for (const auto& line : scriptLines(s_app, script)) {
            if (line[0] == "pictures" && line.size() >= 3) {
                names[0] = line[1];
                names[1] = line[2];
            } else if (line[0] == "diff") {
                ASSERT_TRUE(line.size() == 7 || line.size() == 13) << script;
                const int32_t x1 = std::stoi(line[3]), y1 = std::stoi(line[4]), x2 = std::stoi(line[5]),
                              y2 = std::stoi(line[6]);
                rects.push_back(Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
            }
        }
        ASSERT_FALSE(rects.empty()) << script;
        const CanvasPixels a(s_app, names[0]), b(s_app, names[1]);
        ASSERT_EQ(a.width, b.width) << scene;
        ASSERT_EQ(a.height, b.height) << scene;
        std::vector<int> visible(rects.size(), 0);
        int outside = 0;
        for (int32_t y = 0; y < a.height; ++y)
            for (int32_t x = 0; x < a.width; ++x) {
                const int step = channelStep(a.at(x, y), b.at(x, y));
                if (!step)
                    continue;
                bool inside = false;
                for (size_t i = 0; i < rects.size(); ++i)
                    if (rects[i].left <= x && x < rects[i].right && rects[i].top <= y && y < rects[i].bottom) {
                        inside = true;
                        visible[i] += step > VISIBLE_STEP;
                    }
                outside += !inside;
            }
        EXPECT_EQ(outside, 0) << scene << ": pixels differ outside every rectangle";
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(visible[i], MIN_CHANGED) << scene << " difference " << i;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(rects[i], rects[j])) << scene << " differences " << j << " and " << i;
        }
    }
}

}  // namespace
