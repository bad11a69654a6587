// The cut-scene movies' storyboard pictures (video.cpp draws them): what one
// panel holds, the rules a panel's picture must keep against its caption,
// and a contact sheet of every panel beside its caption.
#ifndef CONTENTGEN_STORYBOARD_H
#define CONTENTGEN_STORYBOARD_H

#include "canvas.h"
#include "manifest.h"
#include "output.h"

#include <string>
#include <vector>

// One step of a movie: SCENE|ART+ART|CAPTION.
struct StoryPanel {
    std::string text;  // the panel as written, which seeds its picture
    std::string scene;
    std::vector<std::string> art;
    std::string caption;
};

// The panels of a "movie" line; a panel not of three parts fails the line.
std::vector<StoryPanel> moviePanels(const Entry& movie);

// The picture of one panel, 800 x 600. Throws ManifestError on an unknown
// scene, person or prop, or a picture that breaks the rules below.
Canvas storyboard(const Job& job, const StoryPanel& panel, uint64_t seed);

// The kind of place a scene shows: an outdoor view (harbour, alley, street,
// townhall, stage, clocktower), the brick vault "cellar", or the
// architecture of a room preset ("museumhall" is a gallery). Unknown
// scenes throw ManifestError.
std::string sceneKind(const std::string& scene);
// The scene is a room preset (some share their name with their
// architecture, as "study" and "workshop" do).
bool sceneIsRoom(const std::string& scene);

// The caption names a place whose kind the scene is not ("the Museum's
// gallery" over a quay): what is wrong, or "" when the two agree. A caption
// that names no place agrees with every scene.
std::string placeMismatch(const std::string& caption, const std::string& scene);

// The caption says someone lies senseless, asleep, bound or dead, and no
// person of ART is "/lying": what is wrong, or "".
std::string poseMismatch(const std::string& caption, const std::vector<std::string>& art);

// How a prop stands in a picture: its real size (the larger of its height
// and width, in centimetres), whether it rests on a side table, and the
// figure-relative ceiling of its catalogue size class.
struct PropSize {
    double cm;
    bool onTable;
};
// Throws ManifestError for a prop that has no size here, or whose size
// breaks its catalogue class (a "small" teapot as tall as a torso), or that
// is one of the drawings kept out of the cut-scenes.
PropSize propSize(const Catalogue& art, const std::string& name);

// A figure's height on the picture, and the pixels of a centimetre there.
const double FIGURE_PX = 340, PX_PER_CM = FIGURE_PX / 175.0;

// Every panel of CONTENT_DIR's movies beside its caption, on sheets
// "cutscenes-NN.png" in OUT_DIR; given a MOVIE, that movie's panels at full
// size, "MOVIE-N.png".
int drawCutsceneSheets(const std::string& contentDir, const std::string& outDir, const std::string& movie = "");

#endif
