/*
 * Builds the game's create, delete and select player dialogs from fixed pictures and positions on
 * top of the engine's dialog classes. Each constructor drops the root table's frame, and each
 * onBeginMode calls DialogMode::onBeginMode, lays a centred backdrop picture and adds picture
 * buttons that send the engine's command ids. The select dialog adds one toggle button per visible
 * list row and a scroll thumb that onScrollChanged moves, and it opens the game's own create and
 * delete dialogs in place of the engine's.
 */
#include "dvplayerdialogs.h"

#include "dvhelpers.h"

#include "audiodriver.h"
#include "button.h"
#include "custombutton.h"
#include "editbox.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "uitable.h"

#include "tvk2/error.h"
#include "tvk2/list.h"

namespace {

const char* const NAME_STYLE = "Dravonik::PlayerListbox";
const char* const ROW_BUTTON_STYLE = "PlayerListboxItem";
const int32_t CENTRE_X = 400;
const int32_t DEPTH_CONTROLS = 1;
const int32_t DEPTH_NAME_BOX = 2;
const int32_t NAME_BOX_WIDTH = 270;
// The name box stands 3 px above the field's frame, whose inner rule runs at
// y 291 to 293 and 326: this margin sets the letters in the middle of the
// field, clear of the top rule, instead of a sixth of a line below the box.
const int32_t NAME_BOX_MARGIN = 12;
// Only the default length: a CPD_MaxNameLength string in the string table replaces it.
const int32_t NAME_BOX_MAX_LENGTH = 20;

// Row r stands at y 207 plus 43 per row; for example, the fourth row (r 3) is at y 336.
const int32_t ROW_X = 227;
const int32_t ROW_TOP = 207;
const int32_t ROW_STEP = 43;
// The thumb's y runs from 218 to 218 + 170 = 388.
const int32_t THUMB_TOP = 218;
const int32_t THUMB_TRAVEL = 170;

// The dialogs are their pictures: the root table stays empty and frameless.
void dropFrame(DialogMode* dialog)
{
    dialog->getTable()->setHasFrame(false);
}

} // namespace

// ---- Create

DVCreatePlayerDialog::DVCreatePlayerDialog(PlayerManager* manager, SelectPlayerDialog* owner)
    : CreatePlayerDialog(manager, owner)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVCreatePlayerDialog::onBeginMode()
{
    TVK_TRACE();
    GameApp* app = getApp();
    // The sound starts before the base begins the mode; the sample is not looped.
    app->playSample(getSample("vek149"), false, -1);
    DialogMode::onBeginMode();
    addCentredPicture(this, "create_bg");

    // With cancel allowed, OK and Cancel stand side by side; without it, OK alone moves to x 351
    // near the middle.
    if (m_bCancelAllowed) {
        m_pOkButton =
            addPictureButton(this, CMD_OK, "cpd_btn_ok_", 276, 359, DEPTH_CONTROLS, "high", "greyedout");
        addPictureButton(this, CMD_CANCEL, "cpd_btn_cancel_", 426, 360, DEPTH_CONTROLS);
    } else {
        m_pOkButton =
            addPictureButton(this, CMD_OK, "cpd_btn_ok_", 351, 360, DEPTH_CONTROLS, "high", "greyedout");
    }
    addSprite(TVK::SmartPtr<Sprite>(new Sprite(loadImage("create_box"), 236, 290, DEPTH_CONTROLS)));

    // The name box sits above the box picture, at depth 2 over depth 1, so the typed letters are
    // drawn on top of it.
    m_pNameBox = new EditBox(243, 287, DEPTH_NAME_BOX, NAME_BOX_WIDTH, true);
    addMouseSprite(m_pNameBox);
    m_pNameBox->setStyle(NAME_STYLE);
    m_pNameBox->setMargin(NAME_BOX_MARGIN);
    m_pNameBox->setMaxLength(NAME_BOX_MAX_LENGTH);
    m_pNameBox->setChangeCommand(CMD_NAME_CHANGED);
    // Focus goes to the box so that typing starts without a click.
    m_pNameBox->takeFocus();
    if (app->hasString("CPD_MaxNameLength"))
        m_pNameBox->setMaxLength(TVK::String(getString("CPD_MaxNameLength")).toInt());
    if (app->hasString("SPD_AllowedChars"))
        m_pNameBox->setAllowedChars(getString("SPD_AllowedChars"));
    if (app->hasString("SPD_ForbiddenChars"))
        m_pNameBox->setForbiddenChars(getString("SPD_ForbiddenChars"));

    // The empty name switches OK off.
    onCustomMessage(CMD_NAME_CHANGED);
}

// ---- Delete

DVDeletePlayerDialog::DVDeletePlayerDialog(SelectPlayerDialog* owner, const TVK::String& name)
    : DeletePlayerDialog(owner, name)
{
    TVK_TRACE();
    dropFrame(this);
}

void DVDeletePlayerDialog::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();
    addCentredPicture(this, "delete_bg");

    // The label is made at the origin first because its width is known only once its text is set.
    TVK::SmartPtr<Label> name(new Label(m_sPlayerName.c_str(), 0, 0, DEPTH_CONTROLS));
    name->setStyle(NAME_STYLE);
    // Centred on x 400: a name 100 px wide starts at x 350.
    name->setPosition(CENTRE_X - name->getWidth() / 2, 280);
    addSprite(TVK::SmartPtr<Sprite>(name));

    addPictureButton(this, CMD_CONFIRM, "del_btn_delete_", 285, 345, DEPTH_CONTROLS);
    addPictureButton(this, CMD_CANCEL, "del_btn_cancel_", 400, 345, DEPTH_CONTROLS);
}

// ---- Select

DVSelectPlayerDialog::DVSelectPlayerDialog(PlayerManager* manager, bool sortNames)
    : SelectPlayerDialog(manager, sortNames)
{
    TVK_TRACE();
    dropFrame(this);
}

DVSelectPlayerDialog::~DVSelectPlayerDialog()
{
    TVK_TRACE();
}

void DVSelectPlayerDialog::onBeginMode()
{
    TVK_TRACE();
    DialogMode::onBeginMode();
    addCentredPicture(this, "changeplayer_bg");

    // Old row buttons are dropped so that beginning the mode again does not double the rows.
    m_lRowButtons.clear();
    for (int32_t r = 0; r < m_nRowCount; ++r) {
        TVK::SmartPtr<ToggleButton> row(new ToggleButton("Foo", CMD_FIRST_ROW + r));
        // Styled and placed before it joins the mode, which draws it.
        row->setStyle(ROW_BUTTON_STYLE);
        row->setDepth(DEPTH_CONTROLS);
        addMouseSprite(row);
        m_lRowButtons.append(row);
        row->setPosition(ROW_X, ROW_TOP + ROW_STEP * r);
    }

    // The arrows keep the normal picture in both extra states, so they never look greyed out.
    m_pUpButton = addPictureButton(this, CMD_UP, "arrow_up_", 544, 190, DEPTH_CONTROLS, "normal", "normal");
    m_pDownButton = addPictureButton(this, CMD_DOWN, "arrow_down_", 543, 386, DEPTH_CONTROLS, "normal", "normal");
    addPictureButton(this, CMD_SELECT, "spd_btn_select_", 211, 424, DEPTH_CONTROLS);
    addPictureButton(this, CMD_DELETE, "spd_btn_delete_", 345, 424, DEPTH_CONTROLS);
    addPictureButton(this, CMD_CANCEL, "spd_btn_cancel_", 488, 424, DEPTH_CONTROLS);
    addPictureButton(this, CMD_CREATE, "spd_btn_createplayer_", 294, 160, DEPTH_CONTROLS);

    // Shows the position only; it takes no clicks.
    m_pScrollThumb = new Sprite(loadImage("scrollbar_slider"), 556, 100, DEPTH_CONTROLS);
    addSprite(m_pScrollThumb);
}

void DVSelectPlayerDialog::onScrollChanged()
{
    TVK_TRACE();
    // The base may refresh before the thumb exists.
    if (!m_pScrollThumb)
        return;
    // The ratio is 0 when there is nothing to scroll; for example, top row 2 of a largest top row
    // of 4 gives 0.5, and the thumb lands at y 218 + 85 = 303.
    const float ratio = m_nMaxTop < 1 ? 0.0f : static_cast<float>(m_nTopRow) / static_cast<float>(m_nMaxTop);
    m_pScrollThumb->setPosition(m_pScrollThumb->getX(), THUMB_TOP + static_cast<int32_t>(THUMB_TRAVEL * ratio));
}

void DVSelectPlayerDialog::openCreatePlayerDialog(PlayerManager* manager, bool cancelAllowed)
{
    TVK_TRACE();
    DVCreatePlayerDialog* dialog = new DVCreatePlayerDialog(manager, this);
    // Without cancel the create dialog shows OK alone, so a name must be given.
    if (!cancelAllowed)
        dialog->disableCancel();
    getApp()->pushMode(dialog);
}

void DVSelectPlayerDialog::openDeletePlayerDialog(const TVK::String& name)
{
    TVK_TRACE();
    getApp()->pushMode(new DVDeletePlayerDialog(this, name));
}
