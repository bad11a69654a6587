#ifndef AUTOPLAY_PLAYMASTERMIND_H
#define AUTOPLAY_PLAYMASTERMIND_H

#include "playsteps.h"

#include <cstdint>
#include <vector>

// The code that the marks of every try so far leave possible and that
// splits the remaining codes best (fewest left in the worst case), by the
// game's own marking rule; the tries are guesses with their four marks.
std::vector<int> chooseCodeGuess(const std::vector<std::vector<int>>& guesses,
                                 const std::vector<std::vector<int>>& marks);

// From the shelf with every hat found: clicks the tubes, answers the first
// tips, plays the code-breaking game by clicks until a code is found (its
// board and win window saved), closes the window and leaves with Escape
// back to the shelf. A game that is lost or stops moving throws
// AutoplayFailure. Returns the tries the code took.
int32_t playCodeBreakingGame(Autoplayer& player, Screens* screens);

#endif
