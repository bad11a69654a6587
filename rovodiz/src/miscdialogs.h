#ifndef ROVODIZ_MISCDIALOGS_H
#define ROVODIZ_MISCDIALOGS_H

#include "dialogmode.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Label;
class Table;

// The question whether to quit, pushed by the application's quit
// confirmation. The question is one of m_nVariants texts picked at random
// ("ECD_QueryExit0" and on); with no variants the dialog asks nothing and
// shows only its buttons. Yes quits the application with the code 0, or
// first shows a follow-up mode when one is set; no lets the question be asked
// again and ends the dialog.
class ExitConfirmMode : public DialogMode {
public:
    enum { CMD_CONFIRM = 0, CMD_CANCEL = 1 };

    explicit ExitConfirmMode(int32_t variants);
    // Deletes a follow-up mode that was never shown.
    ~ExitConfirmMode() override;

    // Builds the question and the buttons, then shows the cursor and lays the
    // dialog out.
    void onBeginMode() override;
    // Return, Space and keypad Enter confirm; handled.
    bool onKeyDown(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    // Pushes the follow-up mode, which then belongs to the mode stack (the
    // question stays below it); without one, quits with the code 0.
    virtual void onConfirm();
    // Drops the follow-up mode, re-arms the quit confirmation and ends the
    // dialog.
    virtual void onCancel();

    // Takes ownership; a follow-up mode set before is deleted.
    void setNextMode(GameMode* mode);
    GameMode* getNextMode() const { return m_pNextMode; }
    int32_t getVariants() const { return m_nVariants; }

protected:
    int32_t m_nVariants;
    GameMode* m_pNextMode;  // owned until pushed
};

// A three-way question: continue, start new or cancel. Each ends the dialog
// and then sends the owner the id it was given for that choice. The owner is
// borrowed and may be null.
class StartAgainDlg : public DialogMode {
public:
    enum { CMD_CANCEL = 0, CMD_START_NEW = 1, CMD_CONTINUE = 2 };

    // A null or empty extra text adds no row.
    StartAgainDlg(GameMode* owner, int32_t cancelId, int32_t startNewId, int32_t continueId, const char* extraText);

    void onBeginMode() override;
    // Esc cancels; the key is then answered as GameMode answers it.
    bool onKeyDown(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    // Given the main-text label while the dialog is built; nothing here.
    virtual void setupMainText(const TVK::SmartPtr<Label>& label);

protected:
    GameMode* m_pOwner;
    int32_t m_nCancelId;
    int32_t m_nStartNewId;
    int32_t m_nContinueId;
    TVK::String m_sExtraText;

private:
    // A button in a new row, in the "SAD_ButtonStyle" style when the string
    // table names one.
    void addChoiceButton(const char* captionKey, int32_t id);
};

// A notice that the game is paused. It closes on a key press or a mouse
// press when told to; its widgets stay until it is deleted.
class GamePausedDlg : public DialogMode {
public:
    // A null text counts as empty.
    GamePausedDlg(const char* text, bool closeOnKey, bool closeOnClick);

    void onBeginMode() override;
    // Keeps the widgets and the table as they are.
    void onEndMode() override;
    bool onKeyDown(int key, int modifiers) override;
    bool onMouseButtonDown(int button, int x, int y) override;

protected:
    bool m_bCloseOnKey;
    bool m_bCloseOnClick;
    TVK::String m_sText;
};

// Starts a new row of the table with one cell.
void openDialogRow(const TVK::SmartPtr<Table>& table, int32_t span = 1);
// The text of the string key as a title in the theme font
// "Theme::DialogTitle", in the table's last cell; wrapped as the dialog's
// other texts are.
TVK::SmartPtr<Label> addDialogTitle(DialogMode* dialog, const TVK::SmartPtr<Table>& table, const char* key,
                                    int32_t align);

#endif
