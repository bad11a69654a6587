#ifndef DRAVONIK_CASEMAP_H
#define DRAVONIK_CASEMAP_H

#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

// One suspect of the case. The city map owns the records for as long as the
// case runs and shares them by plain pointer with every play screen and the
// summary screen. The scenes fill the speech, the caption and the clue
// counters; the play screen's suspects row draws the portrait and frames;
// only the summary screen writes the culprit flag and the display name, from
// the case's suspects file.
struct Suspect {
    explicit Suspect(const TVK::String& name)
        : sName(name), nCluesLeft(0), nCluesTotal(0), bImplicated(false), bCulprit(false)
    {
    }

    // As given on the case script's "suspects" line.
    TVK::String sName;
    // Shown when the player clicks the implicated suspect's portrait; also
    // the caption kept for the suspect while sCaption is empty.
    TVK::String sSpeech;
    int32_t nCluesLeft;
    int32_t nCluesTotal;
    TVK::SmartPtr<Sprite> pPortrait;
    TVK::List<TVK::SmartPtr<Sprite>> lFrames;
    bool bImplicated;
    bool bCulprit;
    TVK::String sDisplayName;
    // The caption the profile keeps for an implicated suspect.
    TVK::String sCaption;
};

#endif
