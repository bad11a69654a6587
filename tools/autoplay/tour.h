#ifndef AUTOPLAY_TOUR_H
#define AUTOPLAY_TOUR_H

#include <string>

class Autoplayer;

// From the logos to the exit question: every screen there is, each saved
// once in the folder as its mode class in lower case (a variant after "-"
// where one class shows several) and told on a line of its own.
void runTour(Autoplayer& player, const std::string& folder);

#endif
