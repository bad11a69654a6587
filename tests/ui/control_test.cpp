// The widget base: enabled and focusable flags, the mode's one focused
// control and how presses reach it.
#include "control.h"

#include "gamemode.h"
#include "image.h"
#include "keycodes.h"
#include "uifixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 20 x 20 control that journals its focus changes as "<name>:gained" and
// "<name>:lost".
class ProbeControl : public Control {
public:
    ProbeControl(const std::string& name, Journal* journal, int32_t x, int32_t y, bool enabled)
        : Control(x, y, 0, enabled), m_sName(name), m_pJournal(journal)
    {
        // The picture is set from the start, so the control has a 20 x 20 area to be hit from the
        // moment it is added.
        updateImage();
    }

    void updateImage() override
    {
        TVK::SmartPtr<Image> picture = GameApp::getApp()->createImage(20, 20, false);
        picture->fill(Color(200, 0, 0, 255));
        setImage(picture);
    }
    void onFocusGained() override { m_pJournal->add(m_sName + ":gained"); }
    void onFocusLost() override { m_pJournal->add(m_sName + ":lost"); }

private:
    std::string m_sName;
    Journal* m_pJournal;
};

class ControlTest : public UiTest {
protected:
    ControlTest() : mode(new ProbeMode("M", &journal))
    {
        app.pushMode(mode);
        a = add("A", 100, 100, true);
        b = add("B", 200, 100, true);
        a->setFocusable(true);
        b->setFocusable(true);
        // Both controls are made focusable and the journal is cleared, so tests see only their own
        // events.
        journal.clear();
    }

    TVK::SmartPtr<ProbeControl> add(const std::string& name, int32_t x, int32_t y, bool enabled)
    {
        TVK::SmartPtr<ProbeControl> control(new ProbeControl(name, &journal, x, y, enabled));
        mode->addMouseSprite(control);
        return control;
    }

    void press(int32_t x, int32_t y)
    {
        // The move comes first, so the mode knows which sprite lies under the pointer before the
        // press arrives.
        app.dispatchMouseMove(x, y, true);
        app.dispatchMouseDown(1, x, y);
    }

    // The journal without the mode's pointer moves.
    std::vector<std::string> events() const { return journal.without({"M:onMouseMove"}); }

    ProbeMode* mode;
    TVK::SmartPtr<ProbeControl> a;
    TVK::SmartPtr<ProbeControl> b;
};

TEST_F(ControlTest, APressFocusesAFocusableControlAndAPressBesideClearsTheFocus)
{
    press(105, 105);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(mode->getFocus().get(), a.get());
    // The control handled the press, so the mode never heard of it.
    EXPECT_EQ(events(), std::vector<std::string>{"A:gained"});

    // The new control gains before the old one loses.
    journal.clear();
    press(205, 105);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(events(), (std::vector<std::string>{"B:gained", "A:lost"}));

    journal.clear();
    press(400, 400);
    EXPECT_FALSE(mode->getFocus());
    // A press on empty space clears the focus, and the press then reaches the mode.
    EXPECT_EQ(events(), (std::vector<std::string>{"B:lost", "M:onMouseButtonDown(1,400,400)"}));
}

TEST_F(ControlTest, RefocusingTheFocusedControlSendsNothing)
{
    a->takeFocus();
    journal.clear();
    a->takeFocus();
    press(105, 105);
    EXPECT_TRUE(a->hasFocus());
    // Taking the focus again and pressing the focused control each journal nothing.
    EXPECT_TRUE(events().empty());
}

TEST_F(ControlTest, ANotFocusableControlHandlesThePressWithoutTakingTheFocus)
{
    TVK::SmartPtr<ProbeControl> plain = add("P", 300, 100, true);
    a->takeFocus();
    journal.clear();
    press(305, 105);
    EXPECT_TRUE(a->hasFocus());
    // A control that is not focusable still consumes the press, so the mode hears nothing and the
    // focus stays on A.
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(plain->isFocusable());
}

TEST_F(ControlTest, ADisabledControlLeavesThePressToTheMode)
{
    TVK::SmartPtr<ProbeControl> off = add("O", 300, 100, false);
    off->setFocusable(true);
    press(305, 105);
    EXPECT_FALSE(off->hasFocus());
    EXPECT_EQ(events(), std::vector<std::string>{"M:onMouseButtonDown(1,305,105)"});
    // A disabled control reports the press as not handled. An enabled one reports it handled, even
    // for button 4.
    EXPECT_FALSE(off->onMouseDown(1));
    EXPECT_TRUE(a->onMouseDown(4));
}

TEST_F(ControlTest, SwitchingOffTheFocusedControlClearsTheFocusAndNoOtherDoes)
{
    a->takeFocus();
    journal.clear();
    b->setEnabled(false);
    // Disabling a control that has no focus leaves the focus where it is.
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(events().empty());

    a->setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(mode->getFocus());
    // Disabling the focused control clears the mode's focus and sends the control its focus loss.
    EXPECT_EQ(events(), std::vector<std::string>{"A:lost"});
}

TEST_F(ControlTest, AControlInNoModeHasNoFocusAndCanBeSwitched)
{
    TVK::SmartPtr<ProbeControl> loose(new ProbeControl("L", &journal, 0, 0, true));
    loose->setFocusable(true);
    loose->takeFocus();
    // With no mode to hold it, taking the focus gives nothing. Switching and pressing journal
    // nothing.
    EXPECT_FALSE(loose->hasFocus());
    loose->setEnabled(false);
    EXPECT_FALSE(loose->onMouseDown(1));
    EXPECT_TRUE(journal.lines().empty());
}

TEST_F(ControlTest, KeysGoToTheFocusedControlAlone)
{
    a->takeFocus();
    journal.clear();
    // The control does not handle keys, and the mode is not asked instead.
    EXPECT_FALSE(app.dispatchKeyDown(Key::A, 0));
    EXPECT_TRUE(journal.with("M:onKeyDown").empty());
    mode->setFocus(TVK::SmartPtr<Control>());
    app.dispatchKeyDown(Key::A, 0);
    // With no focused control, the key goes to the mode, which records it as 97.
    EXPECT_EQ(journal.with("M:onKeyDown"), std::vector<std::string>{"M:onKeyDown(97,0)"});
}

}  // namespace
