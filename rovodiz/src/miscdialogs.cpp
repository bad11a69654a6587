/*
 * Builds three stock dialogs by filling the dialog's table row by row in onBeginMode and only then
 * calling DialogMode::onBeginMode. ExitConfirmMode asks a question picked at random and holds an
 * optional follow-up mode, which it owns until the mode is pushed onto the mode stack or dropped.
 * StartAgainDlg turns its three buttons into the reply ids its owner chose. GamePausedDlg closes
 * on input when told to. openDialogRow and addDialogTitle are the row and title helpers the
 * dialogs share.
 */
#include "miscdialogs.h"

#include "button.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "theme.h"
#include "uitable.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstdlib>

namespace {

// The stock notices wrap their texts narrower than other dialogs.
const int32_t NOTICE_TEXT_WIDTH = 300;

} // namespace

void openDialogRow(const TVK::SmartPtr<Table>& table, int32_t span)
{
    TVK_TRACE();
    table->newRow();
    table->newCell(span);
}

TVK::SmartPtr<Label> addDialogTitle(DialogMode* dialog, const TVK::SmartPtr<Table>& table, const char* key,
                                    int32_t align)
{
    TVK_TRACE();
    // The dialog's font is swapped for the title so that the title is
    // measured, and wrapped, in the font it is drawn in.
    const TVK::SmartPtr<Font> plain = dialog->getFont();
    dialog->setFont(dialog->getStyle("Theme::DialogTitle"));
    TVK::SmartPtr<Label> title;
    // The catch puts the plain font back before rethrowing, so a failed lookup cannot leave every
    // later text of the dialog in the title font.
    try {
        title = dialog->addTextTo(table, dialog->getString(key), align);
    } catch (...) {
        dialog->setFont(plain);
        throw;
    }
    dialog->setFont(plain);
    // Naming the style makes the label fetch the title font from the theme on each rebuild, not
    // only when it is created.
    title->setStyle("Theme::DialogTitle");
    return title;
}

// ---- ExitConfirmMode

ExitConfirmMode::ExitConfirmMode(int32_t variants) : DialogMode(true), m_nVariants(variants), m_pNextMode(nullptr)
{
    TVK_TRACE();
}

ExitConfirmMode::~ExitConfirmMode()
{
    TVK_TRACE();
    delete m_pNextMode;
}

void ExitConfirmMode::onBeginMode()
{
    TVK_TRACE();
    const TVK::SmartPtr<Table> table = getTable();
    // No variants means no question: the remainder would divide by zero.
    if (m_nVariants > 0) {
        // With 3 variants the key is one of "ECD_QueryExit0", "ECD_QueryExit1" or
        // "ECD_QueryExit2".
        const TVK::String key = TVK::String::format("ECD_QueryExit%d", std::rand() % m_nVariants);
        // The question cell spans two columns, so it sits above both the yes and the no button.
        openDialogRow(table, 2);
        addTextTo(table, getString(key.c_str()), Font::ALIGN_CENTER);
    }
    table->newRow();
    TVK::SmartPtr<Button> yes(new Button("yes", CMD_CONFIRM));
    addMouseSprite(yes);
    table->newCell(1);
    table->addObject(yes, Font::ALIGN_CENTER);
    TVK::SmartPtr<Button> no(new Button("no", CMD_CANCEL));
    addMouseSprite(no);
    table->newCell(1);
    table->addObject(no, Font::ALIGN_CENTER);

    // The base call comes after the table is filled; layout runs last, once every widget is in
    // place.
    DialogMode::onBeginMode();
    getApp()->showCursor(true);
    layout();
}

bool ExitConfirmMode::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    // Escape is not handled here and goes on to DialogMode.
    if (key == Key::RETURN || key == Key::SPACE || key == Key::KP_ENTER) {
        onCustomMessage(CMD_CONFIRM);
        return true;
    }
    return DialogMode::onKeyDown(key, modifiers);
}

void ExitConfirmMode::onCustomMessage(int id)
{
    TVK_TRACE();
    // Ids other than the two commands are ignored.
    if (id == CMD_CONFIRM)
        onConfirm();
    else if (id == CMD_CANCEL)
        onCancel();
}

void ExitConfirmMode::onConfirm()
{
    TVK_TRACE();
    if (m_pNextMode) {
        // The stack owns the pushed mode and deletes it when it ends; keeping
        // the pointer would let a later "no" delete it a second time.
        GameMode* next = m_pNextMode;
        m_pNextMode = nullptr;
        getApp()->pushMode(next);
        return;
    }
    getApp()->quit(0);
}

void ExitConfirmMode::onCancel()
{
    TVK_TRACE();
    // The pointer is cleared after the delete so that the destructor does not delete the same mode
    // again.
    delete m_pNextMode;
    m_pNextMode = nullptr;
    getApp()->clearQuitConfirmPending();
    endMode();
}

void ExitConfirmMode::setNextMode(GameMode* mode)
{
    TVK_TRACE();
    // Passing the pointer already held keeps that mode alive instead of deleting what is stored.
    if (mode != m_pNextMode)
        delete m_pNextMode;
    m_pNextMode = mode;
}

// ---- StartAgainDlg

StartAgainDlg::StartAgainDlg(GameMode* owner, int32_t cancelId, int32_t startNewId, int32_t continueId,
                             const char* extraText)
    : DialogMode(true), m_pOwner(owner), m_nCancelId(cancelId), m_nStartNewId(startNewId),
      m_nContinueId(continueId), m_sExtraText(extraText)
{
    TVK_TRACE();
    setMaxTextWidth(NOTICE_TEXT_WIDTH);
}

void StartAgainDlg::onBeginMode()
{
    TVK_TRACE();
    const TVK::SmartPtr<Table> table = getTable();
    // The rows run from top to bottom: title, separator, main text, one row for each button, then
    // the extra text if there is one.
    openDialogRow(table);
    addDialogTitle(this, table, "SAD_Title", Font::ALIGN_CENTER);
    openDialogRow(table);
    addSpriteTo(table, getApp()->getTheme()->getLongSeparator(), Font::ALIGN_CENTER);
    openDialogRow(table);
    setupMainText(addTextTo(table, getString("SAD_MainText"), Font::ALIGN_CENTER));
    addChoiceButton("SAD_Continue", CMD_CONTINUE);
    addChoiceButton("SAD_StartNew", CMD_START_NEW);
    addChoiceButton("SAD_Cancel", CMD_CANCEL);
    if (!m_sExtraText.isEmpty()) {
        openDialogRow(table);
        addTextTo(table, m_sExtraText, Font::ALIGN_CENTER);
    }
    DialogMode::onBeginMode();
}

void StartAgainDlg::addChoiceButton(const char* captionKey, int32_t id)
{
    TVK_TRACE();
    TVK::SmartPtr<Button> button(new Button(captionKey, id));
    // The button style is applied only when the string table has the key.
    if (getApp()->hasString("SAD_ButtonStyle"))
        button->setStyle(getString("SAD_ButtonStyle"));
    addMouseSprite(button);
    const TVK::SmartPtr<Table> table = getTable();
    openDialogRow(table);
    table->addObject(button, Font::ALIGN_CENTER);
}

bool StartAgainDlg::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    if (key == Key::ESCAPE)
        onCustomMessage(CMD_CANCEL);
    return DialogMode::onKeyDown(key, modifiers);
}

void StartAgainDlg::onCustomMessage(int id)
{
    TVK_TRACE();
    int32_t reply;
    if (id == CMD_CONTINUE)
        reply = m_nContinueId;
    else if (id == CMD_START_NEW)
        reply = m_nStartNewId;
    else if (id == CMD_CANCEL)
        reply = m_nCancelId;
    else
        return;
    // The dialog ends before the owner hears the reply, so the owner handles it with the dialog
    // already gone. For example, Continue sends m_nContinueId. Unknown ids return above without
    // ending the dialog.
    endMode();
    if (m_pOwner)
        m_pOwner->onCustomMessage(reply);
}

void StartAgainDlg::setupMainText(const TVK::SmartPtr<Label>& label)
{
    TVK_TRACE();
}

// ---- GamePausedDlg

GamePausedDlg::GamePausedDlg(const char* text, bool closeOnKey, bool closeOnClick)
    : DialogMode(true), m_bCloseOnKey(closeOnKey), m_bCloseOnClick(closeOnClick), m_sText(text)
{
    TVK_TRACE();
    setMaxTextWidth(NOTICE_TEXT_WIDTH);
}

void GamePausedDlg::onBeginMode()
{
    TVK_TRACE();
    const TVK::SmartPtr<Table> table = getTable();
    openDialogRow(table);
    addDialogTitle(this, table, "GPD_Title", Font::ALIGN_CENTER);
    // After trimming, a text of only spaces adds no row.
    if (!m_sText.trim().isEmpty()) {
        openDialogRow(table);
        addTextTo(table, m_sText, Font::ALIGN_CENTER);
    }
    openDialogRow(table);
    addImageTo(table, "separator", Font::ALIGN_CENTER);
    openDialogRow(table);
    addTextTo(table, getString("GPD_Text"), Font::ALIGN_CENTER);
    DialogMode::onBeginMode();
}

void GamePausedDlg::onEndMode()
{
    TVK_TRACE();
}

bool GamePausedDlg::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    // Any key closes the dialog, and that key is consumed rather than passed on.
    if (m_bCloseOnKey) {
        endMode();
        return true;
    }
    return DialogMode::onKeyDown(key, modifiers);
}

bool GamePausedDlg::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (m_bCloseOnClick) {
        endMode();
        return true;
    }
    return DialogMode::onMouseButtonDown(button, x, y);
}
