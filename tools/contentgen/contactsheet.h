// Contact sheets for review: every picture of a pack folder, scaled into a
// labelled cell on a checkerboard (which shows transparency), written as
// "<folder>-NN.png" sheets of 1600 x 1200, and each hidden-object room as
// the player sees it, "<folder>-scene-<scene>.png".
#ifndef CONTENTGEN_CONTACTSHEET_H
#define CONTENTGEN_CONTACTSHEET_H

#include <string>

int drawContactSheets(const std::string& packDir, const std::string& outDir);
// Every room of the cases' scene and differences manifests under CONTENT_DIR
// on two sheets: "rooms-empty" (the painted architecture alone) and
// "rooms-finished" (as the player meets it, from the packs under WORK_DIR).
int drawRoomSheets(const std::string& contentDir, const std::string& workDir, const std::string& outDir);

#endif
