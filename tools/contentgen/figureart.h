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
// A figure standing on the canvas's bottom row, height pixels tall, on a
// canvas of exactly its width; throws std::runtime_error on an unknown role.
Canvas paintFigure(const std::string& role, double height, uint64_t seed);

#endif
