// Full-length people of the city for the cut-scenes' storyboards, drawn in
// code: a role gives the dress (hat, coat or gown, what they carry) and a
// seed varies colours, build and stance within it.
#ifndef CONTENTGEN_FIGUREART_H
#define CONTENTGEN_FIGUREART_H

#include "canvas.h"

#include <string>

// The roles a storyboard may show: "inspector", "constable", "gentleman",
// "lady", "maid", "worker", "watchman", "sailor", "villain", "scholar".
bool isFigureRole(const std::string& role);
// The hats a figure may be given instead of its role's own: "top", "bowler",
// "helmet", "deerstalker", "cap", "bonnet", "maidcap", "sailor", "bare".
bool isFigureHat(const std::string& hat);
// A figure standing on the canvas's bottom row, height pixels tall, on a
// canvas of exactly its width. The seed decides colours, build, face and
// stance, so one seed always gives the same person: storyboards write
// "@role:name[:hat]" to seed a named person from the name (and give them
// another hat than the role's), "@role" for a passer-by. An empty hat keeps
// the role's. Throws std::runtime_error on an unknown role or hat.
Canvas paintFigure(const std::string& role, double height, uint64_t seed, const std::string& hat = "");

#endif
