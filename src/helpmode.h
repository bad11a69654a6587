#ifndef DRAVONIK_HELPMODE_H
#define DRAVONIK_HELPMODE_H

#include "gamemode.h"

#include "tvk2/str.h"

// The help book: an open book over the current screen with a title and a page
// of text from the string table that explain the screen below. The name is a
// game type, a puzzle id or a screen name; a scene name picks that scene's
// own text where the table has one. The screen below is drawn but frozen;
// only the close button ends the book.
class HelpMode : public GameMode {
public:
    explicit HelpMode(const TVK::String& name);
    HelpMode(const TVK::String& name, const TVK::String& secondName);

    void onBeginMode() override;
    void onBecomeTop() override;
    // 0 (close) ends the book.
    void onCustomMessage(int id) override;
    // Never handled: Escape does not close the book.
    bool onKeyUp(int key, int modifiers) override;

    // The string keys of the title and the page: "HT_TITLE_" and "HT_" before
    // the name, and the scene name after it when the table holds that scene's
    // page.
    TVK::String getTitleKey() const;
    TVK::String getTextKey() const;

private:
    bool hasScenePage() const;

    TVK::String m_sName;
    TVK::String m_sSecondName;
};

#endif
