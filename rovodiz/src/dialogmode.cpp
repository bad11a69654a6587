/*
 * Implements modes pushed over another mode. DialogMode owns a framed root table and centres it
 * whenever the dialog becomes top. Its helpers create sprites, register them with the mode and
 * place them in table cells. CommonDialog splits the root into a text table above a button table.
 * It maps the four result codes, from buttons or keys, to ids that it sends to a borrowed parent
 * after ending itself. DlgYesNo builds its content in the constructor. DlgMessage defers its
 * content to onBeginMode, then calls DialogMode::onBeginMode for the overlay.
 */
#include "dialogmode.h"

#include "button.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "uitable.h"

#include "tvk2/error.h"

namespace {

// Neither lets input pass to the modes below.
const int FLAGS_FREEZE_BELOW = GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH;
// Adds MODE_UPDATE_BELOW, so the modes below keep updating while the dialog is up.
const int FLAGS_UPDATE_BELOW = FLAGS_FREEZE_BELOW | GameApp::MODE_UPDATE_BELOW;

// Labels wider than this are wrapped to it unless setMaxTextWidth changes the limit.
const int32_t DEFAULT_MAX_TEXT_WIDTH = 500;
const int32_t MESSAGE_TEXT_WIDTH = 600;

}  // namespace

// ---- DialogMode

DialogMode::DialogMode(bool freezeBelow)
    : GameMode(freezeBelow ? FLAGS_FREEZE_BELOW : FLAGS_UPDATE_BELOW), m_pTable(new Table(this)),
      m_nMaxTextWidth(DEFAULT_MAX_TEXT_WIDTH)
{
    TVK_TRACE();
    m_pTable->setHasFrame(true);
    m_pTable->setSize(1, 1);
}

DialogMode::~DialogMode()
{
    TVK_TRACE();
}

void DialogMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    addGreyOverlay();
}

void DialogMode::onEndMode()
{
    TVK_TRACE();
    // The sprites stay until the engine deletes the mode: the button whose
    // release ended the dialog is still in its handler.
    m_pTable->setVisible(false);
}

void DialogMode::onBecomeTop()
{
    TVK_TRACE();
    GameMode::onBecomeTop();
    getApp()->showCursor(true);
    // Centring again each time the dialog becomes top uses the screen size current at that moment.
    layout();
}

TVK::SmartPtr<Table> DialogMode::getTable()
{
    TVK_TRACE();
    return m_pTable;
}

void DialogMode::layout(int32_t)
{
    TVK_TRACE();
    // Laid out first, so that getSize reports the size of the current content.
    m_pTable->relayout();
    int32_t w = 0;
    int32_t h = 0;
    m_pTable->getSize(&w, &h);
    GameApp* app = getApp();
    // Example: a 300 by 100 table on an 800 by 600 screen is placed at (250, 250).
    m_pTable->setPosition(static_cast<int32_t>((app->getScreenWidth() - w) / 2),
                          static_cast<int32_t>((app->getScreenHeight() - h) / 2));
    m_pTable->setVisible(true);
    // Laid out again after the move and the show, so the cells follow the table's new position.
    m_pTable->relayout();
}

void DialogMode::addSpriteTo(const TVK::SmartPtr<Table>& table, const TVK::SmartPtr<Image>& image, int32_t align)
{
    TVK_TRACE();
    TVK_ASSERT(table);
    // The sprite starts at (0, 0) and depth 0; the table's layout decides where it ends up.
    TVK::SmartPtr<Sprite> sprite(new Sprite(image, 0, 0, 0));
    // Qualified so the call reaches the mode's sprite list and not this class's picture overload
    // of the same name.
    GameMode::addSprite(sprite);
    table->addObject(sprite, align);
}

void DialogMode::addImageTo(const TVK::SmartPtr<Table>& table, const TVK::String& imageName, int32_t align)
{
    TVK_TRACE();
    addSpriteTo(table, getApp()->getImage(imageName), align);
}

void DialogMode::addSprite(const TVK::SmartPtr<Image>& image, int32_t align)
{
    TVK_TRACE();
    addSpriteTo(m_pTable, image, align);
}

void DialogMode::addImage(const TVK::String& imageName, int32_t align)
{
    TVK_TRACE();
    addImageTo(m_pTable, imageName, align);
}

TVK::SmartPtr<Label> DialogMode::addTextTo(const TVK::SmartPtr<Table>& table, const TVK::String& text,
                                           int32_t align)
{
    TVK_TRACE();
    TVK_ASSERT(table);
    TVK::SmartPtr<Label> label(new Label(text.c_str()));
    if (m_pFont)
        label->setFont(m_pFont);
    // Only labels wider than the limit are wrapped. With the limit at 500, a 520-wide label is set
    // to 500 and a 300-wide one keeps its width.
    if (label->getCanvasBounds().getWidth() > m_nMaxTextWidth)
        label->setWidth(m_nMaxTextWidth, true);
    // Added to the mode for drawing; the label is returned so that callers can adjust it, as
    // DlgMessage does.
    GameMode::addSprite(label);
    table->addObject(label, align);
    return label;
}

TVK::SmartPtr<Label> DialogMode::addText(const TVK::String& text, int32_t align)
{
    TVK_TRACE();
    return addTextTo(m_pTable, text, align);
}

TVK::SmartPtr<Label> DialogMode::addStringTo(const TVK::SmartPtr<Table>& table, const TVK::String& key,
                                             int32_t align)
{
    TVK_TRACE();
    GameApp* app = getApp();
    // Asking first keeps a key without a picture from ending the program.
    if (app->hasImage(key)) {
        addImageTo(table, key, align);
        // A null result tells the caller that a picture, not a label, was added.
        return TVK::SmartPtr<Label>();
    }
    // Example: a key found in neither the image cache nor the string table is shown as the key
    // text itself.
    const TVK::String text = app->hasString(key) ? TVK::String(app->getString(key.c_str())) : key;
    return addTextTo(table, text, align);
}

TVK::SmartPtr<Label> DialogMode::addString(const TVK::String& key, int32_t align)
{
    TVK_TRACE();
    return addStringTo(m_pTable, key, align);
}

void DialogMode::setFont(const TVK::SmartPtr<Font>& font)
{
    TVK_TRACE();
    m_pFont = font;
}

void DialogMode::setFrameStyle(const TVK::String& styleName)
{
    TVK_TRACE();
    m_pTable->setFrameStyle(styleName);
}

// ---- CommonDialog

CommonDialog::CommonDialog(GameMode* parent)
    : DialogMode(true), m_nYesId(-1), m_nNoId(-1), m_nOkId(-1), m_nCancelId(-1), m_pParent(parent),
      m_pTextTable(new Table(this)), m_pButtonTable(new Table(this))
{
    TVK_TRACE();
    TVK::SmartPtr<Table> root = getTable();
    root->newRow();
    root->newCell(1);
    root->addObject(m_pTextTable, Font::ALIGN_LEFT);
    root->newRow();
    root->newCell(1);
    root->addObject(m_pButtonTable, Font::ALIGN_CENTER);
}

void CommonDialog::finish(int32_t id)
{
    TVK_TRACE();
    // Ending first makes the parent top again before it hears the result.
    endMode();
    // An id of -1 means that result is not offered; with a null parent the dialog just ends.
    if (id != -1 && m_pParent)
        m_pParent->onCustomMessage(id);
}

void CommonDialog::onYes()
{
    TVK_TRACE();
    finish(m_nYesId);
}

void CommonDialog::onNo()
{
    TVK_TRACE();
    finish(m_nNoId);
}

void CommonDialog::onOk()
{
    TVK_TRACE();
    finish(m_nOkId);
}

void CommonDialog::onCancel()
{
    TVK_TRACE();
    finish(m_nCancelId);
}

TVK::SmartPtr<Table> CommonDialog::getTextTable()
{
    TVK_TRACE();
    return m_pTextTable;
}

TVK::SmartPtr<Table> CommonDialog::getButtonTable()
{
    TVK_TRACE();
    return m_pButtonTable;
}

void CommonDialog::addButton(const TVK::SmartPtr<Button>& button)
{
    TVK_TRACE();
    TVK_ASSERT(button);
    // Converted to the sprite type that the mode's membership test and mouse list take.
    TVK::SmartPtr<Sprite> sprite(button);
    // Skips a second registration when the caller already added the button, as DlgYesNo and
    // DlgMessage do.
    if (!isSpriteAdded(sprite))
        addMouseSprite(sprite);
    // Each button gets a new cell rather than a new row.
    m_pButtonTable->newCell(1);
    m_pButtonTable->addObject(sprite, Font::ALIGN_CENTER);
}

bool CommonDialog::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    // Return prefers yes over ok; a dialog offering neither leaves the key to the caller as
    // unhandled.
    if (key == Key::RETURN) {
        if (m_nYesId != -1) {
            onCustomMessage(CODE_YES);
            return true;
        }
        if (m_nOkId != -1) {
            onCustomMessage(CODE_OK);
            return true;
        }
        return false;
    }
    // Escape prefers cancel over no, so on a DlgYesNo it gives the no result when noId is set.
    if (key == Key::ESCAPE) {
        if (m_nCancelId != -1) {
            onCustomMessage(CODE_CANCEL);
            return true;
        }
        if (m_nNoId != -1) {
            onCustomMessage(CODE_NO);
            return true;
        }
        return false;
    }
    return DialogMode::onKeyDown(key, modifiers);
}

void CommonDialog::onCustomMessage(int id)
{
    TVK_TRACE();
    // Button releases carrying the CODE_* ids arrive here, as do the Return and Escape mappings
    // above.
    switch (id) {
    case CODE_YES:
        onYes();
        break;
    case CODE_NO:
        onNo();
        break;
    case CODE_OK:
        onOk();
        break;
    case CODE_CANCEL:
        onCancel();
        break;
    default:
        break;
    }
}

void CommonDialog::addImage(const TVK::String& imageName, int32_t align)
{
    TVK_TRACE();
    // A fresh row for each item stacks message images and lines vertically.
    m_pTextTable->newRow();
    addImageTo(m_pTextTable, imageName, align);
}

TVK::SmartPtr<Label> CommonDialog::addText(const TVK::String& text, int32_t align)
{
    TVK_TRACE();
    m_pTextTable->newRow();
    return addTextTo(m_pTextTable, text, align);
}

// ---- DlgYesNo

DlgYesNo::DlgYesNo(GameMode* parent, const char* text, int32_t yesId, int32_t noId) : CommonDialog(parent)
{
    TVK_TRACE();
    m_nYesId = yesId;
    m_nNoId = noId;
    if (text && *text)
        addTextTo(getTextTable(), text, Font::ALIGN_LEFT);
    TVK::SmartPtr<Button> yes(new Button("yes", CODE_YES));
    addMouseSprite(TVK::SmartPtr<Sprite>(yes));
    addButton(yes);
    TVK::SmartPtr<Button> no(new Button("no", CODE_NO));
    addMouseSprite(TVK::SmartPtr<Sprite>(no));
    addButton(no);
    // Laid out now that the content is complete; onBecomeTop lays the dialog out again.
    layout();
}

// ---- DlgMessage

DlgMessage::DlgMessage(GameMode* parent, const char* text, int32_t okId) : CommonDialog(parent), m_sText(text)
{
    TVK_TRACE();
    // Only the ok id is set here; the text and button are built when the mode begins.
    m_nOkId = okId;
}

void DlgMessage::onBeginMode()
{
    TVK_TRACE();
    if (m_sText.length() > 0) {
        TVK::SmartPtr<Label> label = addTextTo(getTextTable(), m_sText, Font::ALIGN_LEFT);
        // The wrap width is set to 600 even for short text, giving every message the same width.
        label->setWidth(MESSAGE_TEXT_WIDTH, true);
    }
    TVK::SmartPtr<Button> ok(new Button("ok", CODE_OK));
    addMouseSprite(TVK::SmartPtr<Sprite>(ok));
    addButton(ok);
    layout();
    // Called last, so the grey overlay is added after the content, as DialogMode expects.
    DialogMode::onBeginMode();
}
