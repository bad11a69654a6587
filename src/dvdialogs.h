#ifndef DRAVONIK_DVDIALOGS_H
#define DRAVONIK_DVDIALOGS_H

#include "dialogmode.h"

#include "tvk2/str.h"

#include <cstdint>

// The game's small dialogs, drawn from its own pictures at fixed places over
// the grey overlay, freezing the modes below. A dialog that answers ends
// itself first and then calls its owner's onCustomMessage with the reply id
// the owner chose, so the owner is top again when it hears it. Owners are
// borrowed and may be null; the openers pass their play mode, case page or
// puzzle, so the base class is all a dialog needs of them.

// The case clock ran out: one OK, also on Return or Escape.
class DVDlgOutOfTime : public DialogMode {
public:
    DVDlgOutOfTime(GameMode* owner, int32_t replyId);

    void onBeginMode() override;
    // Every key release is taken.
    bool onKeyUp(int key, int modifiers) override;
    // 1 (OK): ends, then reports; other ids are ignored.
    void onCustomMessage(int id) override;

private:
    GameMode* m_pOwner;
    int32_t m_nReplyId;
};

// A message whose OK ends the program (code 1); it never closes by itself.
class DVAbortMessage : public DialogMode {
public:
    explicit DVAbortMessage(const TVK::String& text);

    void onBeginMode() override;
    void onCustomMessage(int id) override;

private:
    TVK::String m_sText;
};

// The shared OK / cancel question of the abandon-case and skip-puzzle
// dialogs: OK (Return) ends and reports, cancel (Escape) only ends.
class DVConfirmDialog : public DialogMode {
public:
    DVConfirmDialog(GameMode* owner, int32_t replyId);

    // Every key release is taken.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;

protected:
    // The background picture, whose title is the question, and both
    // buttons.
    void addBackgroundAndButtons(const char* background);

private:
    GameMode* m_pOwner;
    int32_t m_nReplyId;
};

// Whether to give up the case in progress for another one.
class DVAbandonCase : public DVConfirmDialog {
public:
    DVAbandonCase(GameMode* owner, int32_t replyId);

    void onBeginMode() override;
};

// Whether to skip the puzzle.
class DVSkipPuzzle : public DVConfirmDialog {
public:
    DVSkipPuzzle(GameMode* owner, int32_t replyId);

    void onBeginMode() override;
};

#endif
