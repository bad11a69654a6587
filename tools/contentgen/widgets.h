// Drawing parts the art files share: the brass-and-parchment dialog
// furniture, button faces and their four states, icons and the dialog
// panel, so that every screen is built from the same parts.
#ifndef CONTENTGEN_WIDGETS_H
#define CONTENTGEN_WIDGETS_H

#include "canvas.h"
#include "text.h"

#include <string>

enum class ButtonState { Normal, Pressed, High, Grey };

// A finished button face of the style ("plaque", "sign", "tab", "knob",
// "ribbon") at w x h, with its caption or icon, in the state.
Canvas buttonFace(const std::string& style, int w, int h, const std::string& text, const std::string& icon,
                  ButtonState state, uint64_t seed);
// Applies a state to a normal face: lighter with a glow, darker shifted by
// one pixel, or grey and faded.
Canvas stateOf(const Canvas& normal, ButtonState state);

// Vector icons drawn into the box in the colour: "close", "up", "down",
// "next", "mag_small", "mag_large", "check".
void drawIcon(cairo_t* cr, const std::string& icon, double x, double y, double w, double h, const Rgba& colour);

// A dialog sheet: dark wood frame, brass corner plates, parchment inside.
void drawPanel(const Canvas& canvas, double x, double y, double w, double h, uint64_t seed);
// A sunken box on parchment (lists, name fields).
void drawInset(const Canvas& canvas, double x, double y, double w, double h);
// A title in engraved bold serif with small flourishes either side.
void drawTitle(const Canvas& canvas, const std::string& text, double cx, double cy, double size);
// A thin ornamental rule.
void drawRule(const Canvas& canvas, double cx, double y, double w);
// A brass rivet.
void drawRivet(cairo_t* cr, double x, double y, double r);
// The play screens' left panel "levelback" under the bars of the outer frame,
// as the screen shows them (800 x 600, hudart.cpp).
Canvas drawPlayFrame();

TextStyle inkStyle(double size);          // dark brown serif on parchment
TextStyle goldStyle(double size);         // gold serif on dark grounds

#endif
