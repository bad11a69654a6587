/*
 * Implements the one-line entry box on top of Label. The caret is a code-point index that is kept
 * within the text. Keys move the caret or delete around it, and typed characters pass a chain of
 * filters before they are spliced in at the caret. Caret moves end in updateImage: the label draws
 * the text, then an underscore is painted at the caret's pixel position while the box shows the
 * caret. Edits are reported to the owning mode through sendChange, and the confirm and cancel keys
 * are handed on to the mode's onKeyDown.
 */
#include "editbox.h"

#include "font.h"
#include "gamemode.h"
#include "image.h"
#include "keycodes.h"

#include "tvk2/error.h"

namespace {

// Control characters (Ctrl+letter, the keypad Enter's CR) would be stored in
// names and split their measurement; code points that have no UTF-8 form
// would be stored as broken bytes.
bool isTypeable(int32_t character)
{
    // Everything below space is a C0 control, and 0x7F is DEL; this first test also refuses 0 and
    // any negative value.
    if (character < 0x20 || character == 0x7F)
        return false;
    // UTF-16 surrogate halves, for example 0xD800, are not code points on their own.
    if (character >= 0xD800 && character <= 0xDFFF)
        return false;
    // Anything above 0x10FFFF lies outside Unicode.
    return character <= 0x10FFFF;
}

} // namespace

EditBox::EditBox() : Label("", 0, 0, 0, 0, true)
{
    TVK_TRACE();
    init();
}

EditBox::EditBox(int32_t x, int32_t y, int32_t depth, int32_t maxWidth, bool enabled)
    : Label("", x, y, depth, maxWidth, enabled)
{
    TVK_TRACE();
    init();
}

EditBox::EditBox(int32_t x, int32_t y, int32_t depth, const TVK::SmartPtr<Image>& background, bool enabled)
    : Label("", x, y, depth, background, enabled)
{
    TVK_TRACE();
    init();
}

void EditBox::init()
{
    TVK_TRACE();
    m_nCaret = 0;
    // A change id of -1 keeps sendChange silent until setChangeCommand names an id.
    m_nChangeId = -1;
    // A maximum length of -1 means that onChar checks no length.
    m_nMaxLength = -1;
    m_bLosingFocus = false;
    setFocusable(true);
}

void EditBox::setText(const char* text)
{
    TVK_TRACE();
    Label::setText(text);
    // The clamp keeps m_nCaret a valid code-point index: a caret at 5 with the new text "abc"
    // becomes 3, and a caret inside the new text stays where it was.
    const int32_t length = m_sText.utf8Length();
    if (m_nCaret > length)
        m_nCaret = length;
}

void EditBox::setCaret(int32_t caret)
{
    TVK_TRACE();
    // For example, setCaret(-2) gives 0 and setCaret(99) on "hello" gives 5.
    const int32_t length = m_sText.utf8Length();
    if (caret < 0)
        caret = 0;
    if (caret > length)
        caret = length;
    m_nCaret = caret;
    updateImage();
}

int32_t EditBox::getTextWidth()
{
    TVK_TRACE();
    int32_t width = Label::getTextWidth();
    // Without a font no caret is drawn, so no room is reserved for it.
    if (showsCaret() && m_pFont)
        width += m_pFont->getTextWidth("__");
    return width;
}

bool EditBox::showsCaret() const
{
    TVK_TRACE();
    // m_bLosingFocus overrides hasFocus during onFocusLost, so that rebuild already draws without
    // the caret.
    return !m_bLosingFocus && hasFocus();
}

void EditBox::updateImage()
{
    TVK_TRACE();
    Label::updateImage();
    TVK::SmartPtr<Image> picture = getImage();
    // The label's picture stays as it is when no caret is shown or there is nothing to draw on.
    if (!showsCaret() || !picture || !m_pFont)
        return;
    const int32_t margin = getMargin();
    const TVK::String shown = getDisplayText();
    // The caret's x comes from the width of the first m_nCaret code points of getDisplayText's
    // result, so it is measured on the shown text rather than on m_sText.
    const TVK::String before = shown.utf8Left(m_nCaret);
    // The caret follows the text where the font's alignment put it, as the
    // label drew it: centred or right-aligned text does not start at the
    // margin.
    int32_t start = margin;
    const int32_t flags = m_pFont->getAlignment();
    if ((flags & Font::ALIGN_JUSTIFY) != Font::ALIGN_JUSTIFY) {
        // spare is the room left beside the trimmed text within getTextWidth, which includes the
        // "__" reserve while the caret shows. For example, a width of 120 and text of 80 give a
        // spare of 40, so centred text starts 20 pixels after the margin.
        const int32_t spare = getTextWidth() - m_pFont->getTextWidth(shown.trim().c_str());
        if (flags & Font::ALIGN_HCENTER)
            start += spare / 2;
        else if (flags & Font::ALIGN_RIGHT)
            start += spare;
    }
    // The caret is drawn at the top margin onto the label's picture, and the picture is then
    // handed back through setImage.
    m_pFont->drawString(picture, start + m_pFont->getTextWidth(before.c_str()), margin, "_");
    setImage(picture);
}

void EditBox::onFocusGained()
{
    TVK_TRACE();
    // Gaining focus places the caret at the end of the text.
    m_nCaret = m_sText.utf8Length();
    updateImage();
}

void EditBox::onFocusLost()
{
    TVK_TRACE();
    // The flag is raised only for this rebuild, then dropped again so that a later focus draws the
    // caret normally.
    m_bLosingFocus = true;
    updateImage();
    m_bLosingFocus = false;
}

void EditBox::sendChange()
{
    TVK_TRACE();
    if (m_nChangeId == -1)
        return;
    if (GameMode* mode = getMode())
        mode->onCustomMessage(m_nChangeId);
}

void EditBox::removeAt(int32_t position)
{
    TVK_TRACE();
    // This splits around one code point: position 1 in "abc" keeps "a" and "c". setText then
    // clamps the caret.
    const TVK::String text = m_sText.utf8Left(position) + m_sText.utf8Mid(position + 1);
    setText(text.c_str());
}

bool EditBox::onKeyDown(int32_t key, int32_t modifiers)
{
    TVK_TRACE();
    const int32_t length = m_sText.utf8Length();
    switch (key) {
    case Key::BACKSPACE:
        // The caret steps back first so that the code point before it is removed. At 0 nothing is
        // deleted, but the change is still sent.
        if (m_nCaret > 0) {
            --m_nCaret;
            removeAt(m_nCaret);
        }
        sendChange();
        return true;
    case Key::DELETE:
        // Delete removes the code point after the caret, and the caret stays where it is.
        if (m_nCaret < length)
            removeAt(m_nCaret);
        sendChange();
        return true;
    case Key::RIGHT:
        if (m_nCaret < length)
            ++m_nCaret;
        updateImage();
        return true;
    case Key::LEFT:
        if (m_nCaret > 0)
            --m_nCaret;
        updateImage();
        return true;
    case Key::HOME:
        m_nCaret = 0;
        updateImage();
        return true;
    case Key::END:
        m_nCaret = length;
        updateImage();
        return true;
    case Key::TAB:
    case Key::RETURN:
    case Key::KP_ENTER:  // the keypad's Enter confirms as Return does
    case Key::ESCAPE:
        // These keys are claimed even when there is no mode, so they go no further.
        if (GameMode* mode = getMode())
            mode->onKeyDown(key, modifiers);
        return true;
    default:
        return false;
    }
}

bool EditBox::onChar(int32_t character)
{
    TVK_TRACE();
    if (character == 0 || !isTypeable(character))
        return false;
    const int32_t length = m_sText.utf8Length();
    // The limit counts code points: with a limit of 8 and 8 characters already typed, a ninth is
    // refused.
    if (m_nMaxLength >= 0 && length >= m_nMaxLength)
        return false;
    const TVK::String typed = TVK::String::fromCodepoint(static_cast<uint32_t>(character));
    // A character is matched by searching for its UTF-8 bytes as a substring of the set, and a
    // negative result from find means not found.
    if (m_sAllowedChars.length() > 0 && m_sAllowedChars.find(typed.c_str()) < 0)
        return false;
    if (m_sForbiddenChars.length() > 0 && m_sForbiddenChars.find(typed.c_str()) >= 0)
        return false;
    // The text is built with the new character at the caret, so the width test measures exactly
    // what would be shown.
    const TVK::String candidate = m_sText.utf8Left(m_nCaret) + typed + m_sText.utf8Mid(m_nCaret);
    // m_nFixedWidth comes from Label; a value of 0 or less means there is no pixel limit.
    if (m_nFixedWidth > 0 && m_pFont && m_pFont->getTextWidth(candidate.c_str()) > m_nFixedWidth)
        return false;
    // The caret moves past the new character before setText, so setText's clamp finds it inside
    // the longer text.
    ++m_nCaret;
    setText(candidate.c_str());
    sendChange();
    return true;
}
