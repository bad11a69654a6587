#ifndef ROVODIZ_DIALOGMODE_H
#define ROVODIZ_DIALOGMODE_H

#include "gamemode.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Button;
class Font;
class Image;
class Label;
class Table;

// A mode pushed over the screen it belongs to: a root table with the theme's
// frame, laid out and centred on the screen whenever the dialog becomes top,
// over a grey overlay. Modes below are drawn but never given input. The
// helpers put pictures and text labels into table cells; the sprites they make
// belong to the mode, the table only holds them. Subclasses build their
// content in the constructor or in onBeginMode before calling this class's.
// Alignment flags are the table's: Font::ALIGN_*.
class DialogMode : public GameMode {
public:
    // freezeBelow: the modes below are drawn but not updated; otherwise they
    // keep updating.
    explicit DialogMode(bool freezeBelow);
    ~DialogMode() override;

    // The grey overlay; subclasses build their content first.
    void onBeginMode() override;
    // Hides the root table; the mode's sprites stay until the mode goes.
    void onEndMode() override;
    // Shows the cursor, then lays the dialog out.
    void onBecomeTop() override;

    virtual TVK::SmartPtr<Table> getTable();
    // Lays the root table out and centres it on the screen; the argument is
    // not used.
    virtual void layout(int32_t unused = 0);
    // A sprite of the picture in the table's last cell (display list only).
    virtual void addSpriteTo(const TVK::SmartPtr<Table>& table, const TVK::SmartPtr<Image>& image, int32_t align);
    // A missing picture ends the program through the image cache.
    virtual void addImageTo(const TVK::SmartPtr<Table>& table, const TVK::String& imageName, int32_t align);
    virtual void addSprite(const TVK::SmartPtr<Image>& image, int32_t align);
    virtual void addImage(const TVK::String& imageName, int32_t align);
    // A label of the text in the table's last cell, in the dialog's font when
    // one is set, wrapped to the maximum text width when wider.
    virtual TVK::SmartPtr<Label> addTextTo(const TVK::SmartPtr<Table>& table, const TVK::String& text,
                                           int32_t align);
    virtual TVK::SmartPtr<Label> addText(const TVK::String& text, int32_t align);
    // The key's picture when the image cache has one (the result is then
    // null), else a label of the key's string, or of the key itself when the
    // string table lacks it.
    virtual TVK::SmartPtr<Label> addStringTo(const TVK::SmartPtr<Table>& table, const TVK::String& key,
                                             int32_t align);
    virtual TVK::SmartPtr<Label> addString(const TVK::String& key, int32_t align);

    // The mode's own sprite list operations stay reachable beside the
    // picture helper of the same name.
    using GameMode::addSprite;

    // Null: labels keep their default font. Used by later addText calls.
    void setFont(const TVK::SmartPtr<Font>& font);
    TVK::SmartPtr<Font> getFont() const { return m_pFont; }
    void setMaxTextWidth(int32_t width) { m_nMaxTextWidth = width; }
    int32_t getMaxTextWidth() const { return m_nMaxTextWidth; }
    // Switches the root table's frame on with that theme frame style.
    void setFrameStyle(const TVK::String& styleName);

private:
    TVK::SmartPtr<Table> m_pTable;
    int32_t m_nMaxTextWidth;
    TVK::SmartPtr<Font> m_pFont;
};

// A dialog with the standard results: yes, no, ok and cancel, each offered
// when its id is not -1. A result ends the dialog first, so the parent is top
// again when its onCustomMessage hears the id. The dialog's own buttons carry
// the codes below; Return means yes (else ok) and Escape cancel (else no). The
// root table holds a table of message rows above a table of buttons. The
// parent is borrowed and may be null.
class CommonDialog : public DialogMode {
public:
    enum { CODE_OK = 1, CODE_YES = 2, CODE_CANCEL = 3, CODE_NO = 4 };

    explicit CommonDialog(GameMode* parent);

    // Each must run while the dialog is the top mode (else endMode's fatal
    // error).
    virtual void onYes();
    virtual void onNo();
    virtual void onOk();
    virtual void onCancel();
    virtual TVK::SmartPtr<Table> getTextTable();
    virtual TVK::SmartPtr<Table> getButtonTable();
    // Into the mouse list when not yet in the mode, then centred in a new cell
    // of the button table.
    virtual void addButton(const TVK::SmartPtr<Button>& button);

    bool onKeyDown(int key, int modifiers) override;
    // Codes 1 to 4 give the results; others are ignored.
    void onCustomMessage(int id) override;
    // Each in a new row of the text table.
    void addImage(const TVK::String& imageName, int32_t align) override;
    TVK::SmartPtr<Label> addText(const TVK::String& text, int32_t align) override;

    GameMode* getParent() const { return m_pParent; }
    int32_t getYesId() const { return m_nYesId; }
    int32_t getNoId() const { return m_nNoId; }
    int32_t getOkId() const { return m_nOkId; }
    int32_t getCancelId() const { return m_nCancelId; }

protected:
    int32_t m_nYesId;
    int32_t m_nNoId;
    int32_t m_nOkId;
    int32_t m_nCancelId;

private:
    // Ends the dialog, then tells the parent when the id is offered.
    void finish(int32_t id);

    GameMode* m_pParent;
    TVK::SmartPtr<Table> m_pTextTable;
    TVK::SmartPtr<Table> m_pButtonTable;
};

// A question with "yes" and "no" buttons.
class DlgYesNo : public CommonDialog {
public:
    // A null or empty text adds no message row.
    DlgYesNo(GameMode* parent, const char* text, int32_t yesId, int32_t noId);
};

// A message with one "ok" button, laid out 600 pixels wide.
class DlgMessage : public CommonDialog {
public:
    // A null text counts as empty.
    DlgMessage(GameMode* parent, const char* text, int32_t okId);

    // Builds the message and the button, then DialogMode::onBeginMode.
    void onBeginMode() override;

private:
    TVK::String m_sText;
};

#endif
