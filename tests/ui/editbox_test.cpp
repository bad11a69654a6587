// The edit box: typing under its limits and filters, the edit keys, the caret
// and the keys it passes on, with input dispatched as the platform does.
#include "editbox.h"

#include "font.h"
#include "image.h"
#include "keycodes.h"
#include "platformevent.h"
#include "uifixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An edit box at (10, 10) in a probe mode, reporting edits as command 7.
class EditBoxTest : public UiTest {
protected:
    EditBoxTest()
    {
        mode = new ProbeMode("dlg", &journal);
        app.pushMode(mode);
        use(TVK::SmartPtr<EditBox>(new EditBox(10, 10, 0, 0, true)));
    }

    void use(const TVK::SmartPtr<EditBox>& newBox)
    {
        if (box)
            mode->removeSprite(box);
        box = newBox;
        box->setChangeCommand(7);
        mode->addMouseSprite(box);
        journal.clear();
    }

    void send(const PlatformEvent& event) { dispatchPlatformEvent(app, event, state); }
    void click(int x, int y)
    {
        send(motionEvent(x, y));
        send(buttonDownEvent(1, x, y));
        send(buttonUpEvent(1, x, y));
    }
    void focus() { click(11, 11); }
    // A key as SDL delivers it: the symbol with the character it carries.
    void key(int symbol, int unicode = 0) { send(keyDownEvent(symbol, 0, unicode)); }
    void type(int character) { key(character < 128 ? character : 0, character); }
    size_t changes() const { return journal.with("dlg:onCustomMessage(7)").size(); }

    ProbeMode* mode;  // owned by the application's stack
    TVK::SmartPtr<EditBox> box;
    PlatformInputState state;
};

TEST_F(EditBoxTest, AClickFocusesWithTheCaretAtTheEndAndTypingInsertsAtTheCaret)
{
    box->setText("ac");
    focus();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->getCaret(), 2);
    box->setCaret(1);
    type('b');
    EXPECT_STREQ(box->getText().c_str(), "abc");
    EXPECT_EQ(box->getCaret(), 2);
    EXPECT_EQ(changes(), 1u);
    // The typed character went to the box alone.
    EXPECT_TRUE(journal.with("dlg:onChar").empty());
    EXPECT_TRUE(journal.with("dlg:onKeyDown").empty());
}

TEST_F(EditBoxTest, ConfirmingAndLeavingKeysReachTheModeAndOtherKeysStopAtTheBox)
{
    box->setText("ab");
    focus();
    // The keypad's Enter carries a CR: it confirms and is never typed.
    for (int symbol : {Key::TAB, Key::RETURN, Key::KP_ENTER, Key::ESCAPE})
        key(symbol, symbol == Key::KP_ENTER ? 13 : symbol);
    key(Key::F1);
    EXPECT_EQ(journal.with("dlg:onKeyDown"),
              (std::vector<std::string>{"dlg:onKeyDown(9,0)", "dlg:onKeyDown(13,0)", "dlg:onKeyDown(271,0)",
                                        "dlg:onKeyDown(27,0)"}));
    EXPECT_STREQ(box->getText().c_str(), "ab");
    EXPECT_EQ(changes(), 0u);
}

TEST_F(EditBoxTest, RefusedCharactersChangeNothingAndSendNothing)
{
    const struct {
        const char* what;
        int maxLength;
        const char* allowed;
        const char* forbidden;
        int character;
        bool taken;
    } cases[] = {
        {"full box", 2, "", "", 'c', false},
        {"room left", 3, "", "", 'c', true},
        {"no limit", -1, "", "", 'c', true},
        {"not allowed", -1, "abc", "", 'd', false},
        {"allowed", -1, "abc", "", 'b', true},
        {"forbidden blank", -1, "", " ", ' ', false},
        {"blank", -1, "", "_", ' ', true},
        {"two-byte allowed", -1, "\xc3\xa9", "", 0xE9, true},
        {"shares the lead byte", -1, "\xc3\xa9", "", 0xE8, false},
        {"two-byte forbidden", -1, "", "\xc3\xa9", 0xE9, false},
        // Control characters from Ctrl+letters or Return would end up in
        // player names.
        {"Ctrl+A", -1, "", "", 1, false},
        {"carriage return", -1, "", "", 13, false},
        {"line feed", -1, "", "", 10, false},
        {"DEL character", -1, "", "", 0x7F, false},
        {"no character", -1, "", "", 0, false},
        {"surrogate", -1, "", "", 0xD800, false},
    };
    for (const auto& c : cases) {
        use(TVK::SmartPtr<EditBox>(new EditBox(10, 10, 0, 0, true)));
        box->setText("ab");
        focus();
        box->setMaxLength(c.maxLength);
        box->setAllowedChars(c.allowed);
        box->setForbiddenChars(c.forbidden);
        journal.clear();
        box->onChar(c.character);
        EXPECT_EQ(box->getText() != "ab", c.taken) << c.what;
        EXPECT_EQ(box->getCaret(), c.taken ? 3 : 2) << c.what;
        EXPECT_EQ(changes(), c.taken ? 1u : 0u) << c.what;
    }
}

TEST_F(EditBoxTest, ACharacterThatWouldPassTheFixedWidthIsRefused)
{
    use(TVK::SmartPtr<EditBox>(new EditBox(10, 10, 0, 200, true)));
    focus();
    for (int i = 0; i < 100; ++i)
        type('W');
    const TVK::String text = box->getText();
    TVK::SmartPtr<Font> font = box->getFont();
    ASSERT_GT(text.length(), 0);
    EXPECT_LE(font->getTextWidth(text.c_str()), 200);
    EXPECT_GT(font->getTextWidth((text + "W").c_str()), 200);
    EXPECT_EQ(changes(), static_cast<size_t>(text.length()));
}

TEST_F(EditBoxTest, EditKeysMoveTheCaretAndBackspaceAndDeleteAlwaysReport)
{
    box->setText("abc");
    focus();
    const struct {
        int symbol;
        const char* text;
        int caret;
        size_t changes;
    } steps[] = {
        {Key::RIGHT, "abc", 3, 0},    {Key::DELETE, "abc", 3, 1},    {Key::LEFT, "abc", 2, 1},
        {Key::BACKSPACE, "ac", 1, 2}, {Key::HOME, "ac", 0, 2},       {Key::LEFT, "ac", 0, 2},
        {Key::BACKSPACE, "ac", 0, 3}, {Key::DELETE, "c", 0, 4},      {Key::END, "c", 1, 4},
        {Key::BACKSPACE, "", 0, 5},   {Key::BACKSPACE, "", 0, 6},
    };
    for (const auto& s : steps) {
        key(s.symbol);
        EXPECT_STREQ(box->getText().c_str(), s.text) << "key " << s.symbol;
        EXPECT_EQ(box->getCaret(), s.caret) << "key " << s.symbol;
        EXPECT_EQ(changes(), s.changes) << "key " << s.symbol;
    }
    // The box keeps the edit keys from the mode.
    EXPECT_TRUE(journal.with("dlg:onKeyDown").empty());
}

TEST_F(EditBoxTest, ATwoByteCharacterCountsAsOneCharacter)
{
    box->setText("a\xc3\xa9");
    focus();
    EXPECT_EQ(box->getCaret(), 2);
    box->setMaxLength(3);
    key(Key::LEFT);
    type('b');
    EXPECT_STREQ(box->getText().c_str(), "ab\xc3\xa9");
    type('c');  // three characters (four bytes): full
    EXPECT_STREQ(box->getText().c_str(), "ab\xc3\xa9");
    key(Key::DELETE);
    EXPECT_STREQ(box->getText().c_str(), "ab");
    type(0xE9);
    key(Key::BACKSPACE);
    EXPECT_STREQ(box->getText().c_str(), "ab");
    box->setCaret(10);
    EXPECT_EQ(box->getCaret(), 2);
}

TEST_F(EditBoxTest, TheCaretIsShownOnlyWhileTheBoxHasTheFocus)
{
    box->setText("ab");
    const int32_t plain = box->getImage()->getWidth();
    const int32_t room = box->getFont()->getTextWidth("__");
    focus();
    EXPECT_EQ(box->getImage()->getWidth(), plain + room);
    // A press beside every sprite takes the focus away.
    click(700, 500);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->getImage()->getWidth(), plain);

    // Switching the box off, or taking it out of the mouse list, ends the
    // focus and the caret with it.
    focus();
    box->setEnabled(false);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->getImage()->getWidth(), plain);
    box->setEnabled(true);
    focus();
    mode->removeMouseSprite(box);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->getImage()->getWidth(), plain);
}

TEST_F(EditBoxTest, SettingAShorterTextPullsTheCaretBack)
{
    box->setText("abcdef");
    focus();
    EXPECT_EQ(box->getCaret(), 6);
    box->setText("ab");
    EXPECT_EQ(box->getCaret(), 2);
    type('c');
    EXPECT_STREQ(box->getText().c_str(), "abc");
    // Setting the text is not an edit.
    EXPECT_EQ(changes(), 1u);
}

} // namespace

TEST_F(EditBoxTest, TheCaretStandsAfterCentredText)
{
    // A 200-pixel box whose font centres the text: the caret at the end is
    // drawn right of "ab", none of it left of the text.
    use(TVK::SmartPtr<EditBox>(new EditBox(10, 10, 0, 200, true)));
    box->setAlignment(Font::ALIGN_HCENTER);
    box->setText("ab");
    focus();
    ASSERT_EQ(box->getCaret(), 2);
    TVK::SmartPtr<Font> font = box->getFont();
    // "ab" is centred across the 200 pixels and the caret's room of "__".
    const int32_t textLeft = box->getMargin() + (200 + font->getTextWidth("__") - font->getTextWidth("ab")) / 2;
    const int32_t textRight = textLeft + font->getTextWidth("ab");
    TVK::SmartPtr<Image> picture = box->getImage();
    int32_t firstInk = -1, lastInk = -1;
    for (int32_t x = 0; x < picture->getWidth(); ++x)
        for (int32_t y = 0; y < picture->getHeight(); ++y)
            if (picture->getCanvasPixel(x, y).alpha > 0) {
                if (firstInk < 0)
                    firstInk = x;
                lastInk = x;
                break;
            }
    EXPECT_GE(firstInk, textLeft - 1);
    EXPECT_GT(lastInk, textRight);
}
