/*
 * Builds the game's small dialogs from their own pictures. Each dialog sets up its background,
 * text and buttons in onBeginMode, and its buttons and keys arrive as ids in onCustomMessage. The
 * out-of-time and OK/cancel dialogs end themselves and then pass the owner's reply id on; the
 * abort message quits the program instead. The abandon-case and skip-puzzle dialogs share
 * DVConfirmDialog's buttons, keys and reply, and add only their background and question text.
 */
#include "dvdialogs.h"

#include "dvhelpers.h"

#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "uitable.h"

#include "tvk2/error.h"
#include "tvk2/refcount.h"

namespace {

const int32_t CODE_OK = 1;
const int32_t CODE_CANCEL = 2;
const char* const TEXT_STYLE = "Dravonik::AbandonCaseText";
// Every background is centred on the screen's middle.
const int32_t CENTRE_X = 400;
const int32_t CENTRE_Y = 300;

// A wrapped label at depth 1 in the shared text style, held to the given number of lines, sitting
// above the depth-0 background.
TVK::SmartPtr<Label> addFixedText(GameMode* mode, const char* text, int32_t x, int32_t y, int32_t width, int32_t lines)
{
    TVK::SmartPtr<Label> label(new Label(text, x, y, 1, width, true));
    label->setStyle(TEXT_STYLE);
    label->setLineCount(lines);
    mode->addSprite(TVK::SmartPtr<Sprite>(label));
    return label;
}

// The dialogs are their pictures: the root table stays empty, so it gets no
// theme frame either.
void dropFrame(DialogMode* dialog)
{
    dialog->getTable()->setHasFrame(false);
}

} // namespace

// ---- Out of time

DVDlgOutOfTime::DVDlgOutOfTime(GameMode* owner, int32_t replyId)
    : DialogMode(true), m_pOwner(owner), m_nReplyId(replyId)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVDlgOutOfTime::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();
    addCentredPicture(this, "timesup_bg");
    addPictureButton(this, CODE_OK, "cpd_btn_ok_", 350, 330, 1);
}

bool DVDlgOutOfTime::onKeyUp(int key, int)
{
    TVK_TRACE();
    // Both keys stand for OK, the dialog's only button.
    if (key == Key::RETURN || key == Key::ESCAPE)
        onCustomMessage(CODE_OK);
    return true;
}

void DVDlgOutOfTime::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id != CODE_OK)
        return;
    endMode();
    if (m_pOwner)
        m_pOwner->onCustomMessage(m_nReplyId);
}

// ---- Abort message

DVAbortMessage::DVAbortMessage(const TVK::String& text) : DialogMode(true), m_sText(text)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVAbortMessage::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();
    addCentredPicture(this, "blank_bg");
    addFixedText(this, m_sText.c_str(), 270, 200, 250, 5);
    addPictureButton(this, CODE_OK, "cpd_btn_ok_", 350, 350, 1);
}

void DVAbortMessage::onCustomMessage(int id)
{
    TVK_TRACE();
    // Other ids are ignored, so the program quits only through this button.
    if (id == CODE_OK)
        getApp()->quit(1);
}

// ---- OK / cancel questions

DVConfirmDialog::DVConfirmDialog(GameMode* owner, int32_t replyId)
    : DialogMode(true), m_pOwner(owner), m_nReplyId(replyId)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVConfirmDialog::addBackgroundAndButtons(const char* background)
{
    TVK_TRACE();
    addCentredPicture(this, background);
    // Depth 2 puts the buttons above the background at depth 0 and the question text at depth 1.
    addPictureButton(this, CODE_OK, "cpd_btn_ok_", 300, 320, 2);
    addPictureButton(this, CODE_CANCEL, "cpd_btn_cancel_", 411, 320, 2);
}

bool DVConfirmDialog::onKeyUp(int key, int)
{
    TVK_TRACE();
    if (key == Key::RETURN)
        onCustomMessage(CODE_OK);
    else if (key == Key::ESCAPE)
        onCustomMessage(CODE_CANCEL);
    return true;
}

void DVConfirmDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    // Any id ends the dialog, cancel included; only OK is passed on to the owner.
    endMode();
    if (id == CODE_OK && m_pOwner)
        m_pOwner->onCustomMessage(m_nReplyId);
}

DVAbandonCase::DVAbandonCase(GameMode* owner, int32_t replyId) : DVConfirmDialog(owner, replyId)
{
    TVK_TRACE();
}

void DVAbandonCase::onBeginMode()
{
    TVK_TRACE();
    // DVConfirmDialog has no onBeginMode of its own, so this is the same base set-up it would get.
    DialogMode::onBeginMode();
    addBackgroundAndButtons("abandoncase_bg");
    // Centred under the top of the background, wrapped to 300 pixels.
    TVK::SmartPtr<Label> label(new Label(getString("ACD_Message")));
    label->setStyle(TEXT_STYLE);
    label->setDepth(1);
    label->setWidth(300, true);
    // The label starts half its wrapped width left of the middle: a label 300 pixels wide starts
    // at x 250, and every label sits at y 230.
    label->setPosition(CENTRE_X - label->getWidth() / 2, CENTRE_Y - 70);
    addSprite(TVK::SmartPtr<Sprite>(label));
}

DVSkipPuzzle::DVSkipPuzzle(GameMode* owner, int32_t replyId) : DVConfirmDialog(owner, replyId)
{
    TVK_TRACE();
}

void DVSkipPuzzle::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();
    // The abandon-case look under its own title: the question is about this
    // puzzle, not the case.
    addBackgroundAndButtons("skippuzzle_bg");
    addFixedText(this, getString("SkipPuzzleConfirm"), 250, 240, 300, 3);
}
