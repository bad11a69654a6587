// The curated clip-art catalogue (content/clipart.txt) and its rendering
// from Debian's openclipart-svg:
//
//   art NAME svg=PATH-UNDER-/usr/share/openclipart/svg size=CLASS tags=A,B period=P
//
// P is "victorian" for a drawing that fits the game's city, else what puts it
// out of place there ("modern", "holiday", "cartoon").
//
// Only public-domain openclipart drawings without text, logos or flags are
// listed; the catalogue is the one place that names them.
#ifndef CONTENTGEN_CLIPART_H
#define CONTENTGEN_CLIPART_H

#include "canvas.h"
#include "manifest.h"

#include <map>
#include <string>
#include <vector>

class Catalogue {
public:
    // Reads the catalogue; a missing SVG file is an error naming its line.
    // A line names openclipart's drawing (svg=PATH) or, where openclipart
    // has none of the thing, a drawing of our own in the catalogue's "art"
    // folder (own=FILE).
    void load(const std::string& path);
    bool has(const std::string& name) const { return m_art.count(name) != 0; }
    // The drawing fits the game's Victorian city; unknown names throw.
    bool inPeriod(const std::string& name) const;
    // "small", "medium" or "large"; unknown names throw.
    std::string sizeClass(const std::string& name) const;
    // The drawing fitted inside maxW x maxH (aspect kept), on a canvas of
    // exactly the fitted size. Unknown names throw ManifestError.
    Canvas render(const std::string& name, double maxW, double maxH) const;
    // Width / height of the drawing.
    double aspect(const std::string& name) const;
    // The other drawings in period of name's size class that share one of
    // its tags, in name order: things that belong where name does.
    std::vector<std::string> kin(const std::string& name) const;

private:
    const Entry& entry(const std::string& name) const;
    // The SVG file of each name: openclipart's, or one of our own.
    const std::string& fileOf(const std::string& name) const;
    std::map<std::string, Entry> m_art;
    std::map<std::string, std::string> m_files;
};

#endif
