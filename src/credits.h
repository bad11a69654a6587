#ifndef DRAVONIK_CREDITS_H
#define DRAVONIK_CREDITS_H

#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

class Label;

// The credits: the lines of the string-table entry "CreditsText" rise slowly
// through a window of the credits picture and start again from the top once
// the last line has left. Pushed over the options screen (the screen below is
// drawn but frozen); its OK button ends it, keys do not. Owns its line labels
// through the mode's sprite lists and its own list.
class DVCreditsMode : public GameMode {
public:
    DVCreditsMode();

    void onBeginMode() override;
    // Builds the lines when there are none, then moves each up.
    void update(float dt) override;
    // 1 (OK) ends the mode.
    void onCustomMessage(int id) override;

    // One line below the last one, centred on x 400; a leading "*" makes it a
    // heading.
    void addLine(const TVK::String& text);
    const TVK::List<TVK::SmartPtr<Label>>& getLines() const { return m_lLines; }

private:
    // Top to bottom.
    TVK::List<TVK::SmartPtr<Label>> m_lLines;
};

#endif
