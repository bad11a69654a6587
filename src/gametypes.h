#ifndef DRAVONIK_GAMETYPES_H
#define DRAVONIK_GAMETYPES_H

// The shared definitions every scene and puzzle refers to: the game-type
// names a play mode carries, the puzzles that have a first-time tip, and the
// hint interface.

// Indexes into gameTypeNames.
enum GameTypeIndex {
    GAME_TYPE_SUSPECTS = 0,
    GAME_TYPE_COMPARE,
    GAME_TYPE_EVIDENCE,
    GAME_TYPE_COMPARE_PICTURE,
    GAME_TYPE_SHOOTING,
    GAME_TYPE_CASEMAP,
    GAME_TYPE_ELIMINATION,
    GAME_TYPE_COUNT
};

// "GT_SUSPECTS" .. "GT_ELIMINATION" by GameTypeIndex, then null. A play mode
// is made with one of the first three or "GT_CASEMAP"; the step key keeps
// that name when a scene later changes its type (help pages only).
extern const char* const gameTypeNames[GAME_TYPE_COUNT + 1];

enum { PUZZLE_ID_COUNT = 33, FIRST_PUZZLE_TIP = 14 };

// The puzzles with a first-time tip, in tip order: the tip of puzzleIds[i] is
// "TIP_%d" of i + FIRST_PUZZLE_TIP (puzzleTipNumber). Not alphabetical within
// a case; the tip numbers depend on this order. The launcher's sub-scenes and
// the bomb hub have no tip and are not listed.
extern const char* const puzzleIds[PUZZLE_ID_COUNT];

// The hint interface of the scenes and puzzles: the HUD's hint button asks the
// mode that owns the HUD to reveal one clue. showHint answers false when
// nothing is left to reveal, and never spends the hint itself.
class IClueUser {
public:
    virtual ~IClueUser();
    virtual bool showHint() = 0;
};

#endif
