// The slider: pointer-to-value mapping, dragging out and back, the thumb and
// the drawn track, headless on the SDL platform.
#include "slider.h"

#include "fakeaudio.h"
#include "gameapp.h"
#include "image.h"
#include "platformevent.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "testplatform.h"
#include "theme.h"

#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// SDL's button state is empty under the dummy video driver: the test says
// which buttons are held, and the pointer is what the dispatched events left.
class HeldButtonPlatform : public SDLPlatform {
public:
    // Only button 1 can read as held, and only while a press from the fixture has set leftDown;
    // every other button reads as up.
    bool isMouseButtonDown(int32_t button) override { return button == 1 && leftDown; }
    // Reports the pointer stored in state by the last dispatched event; a null pointer skips that
    // coordinate.
    void getMousePos(int32_t* x, int32_t* y) override
    {
        if (x)
            *x = state.mouseX;
        if (y)
            *y = state.mouseY;
    }
    // A warp writes into the same state, so the next getMousePos sees it.
    void setMousePos(int32_t x, int32_t y) override
    {
        state.mouseX = x;
        state.mouseY = y;
    }

    bool leftDown = false;
    // The fixture hands this state to dispatchPlatformEvent, which keeps the pointer position in
    // it.
    PlatformInputState state;
};

class SliderApp : public GameApp {
public:
    explicit SliderApp(Journal* journal) : m_pTexts(new TVK::MemoryResourceProvider())
    {
        // With true the provider is handed to the application, so m_pTexts is never deleted here.
        addResourceProvider(m_pTexts, true);
        // Both drivers log into journal and must be attached before setPlatform and initialize
        // run.
        platform = new HeldButtonPlatform();
        platform->setVideoDriver(new RecordingVideoDriver(journal));
        platform->setAudioDriver(new FakeAudioDriver(journal, true));
        setPlatform(platform);
        initialize(800, 600, 0, TVK::SmartPtr<Image>());
    }

    void addText(const std::string& name, const std::string& text)
    {
        // The copy keeps the terminating zero, but the resource size leaves it out: "abc" gives a
        // 4-byte buffer of size 3.
        void* data = malloc(text.size() + 1);
        memcpy(data, text.c_str(), text.size() + 1);
        m_pTexts->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(new TVK::Resource(
                                                static_cast<int32_t>(text.size()), data, true)));
    }

    HeldButtonPlatform* platform;  // owned by the application

private:
    TVK::MemoryResourceProvider* m_pTexts;  // owned by the application
};

// A 100 x 10 track (empty blue, full red) and a 20 x 20 thumb; the slider
// stands at (50, 100) in a probe mode, so its picture covers x 50 .. 169 and
// the track runs from x 60 (thumb half + track start) to 160.
class SliderTest : public ::testing::Test {
protected:
    SliderTest()
    {
        empty = picture(100, 10, Color(0, 0, 255, 255));
        full = picture(100, 10, Color(255, 0, 0, 255));
        thumb = picture(20, 20, Color(0, 255, 0, 255));
        // The probe mode logs its callbacks into journal under "opt", which commands() and the
        // press test read.
        mode = new ProbeMode("opt", &journal);
        app.pushMode(mode);
    }

    TVK::SmartPtr<Image> picture(int32_t width, int32_t height, const Color& color)
    {
        TVK::SmartPtr<Image> image = app.createImage(width, height, false);
        image->fill(color);
        return image;
    }

    void useTheme(const std::string& text)
    {
        // The theme text is stored as resource "slider.theme" and loaded back from it; useTheme
        // runs before addSlider, so the new slider is built with the theme in place.
        app.addText("slider.theme", text);
        TVK::SmartPtr<Theme> theme(new Theme());
        theme->load("slider.theme");
        app.setTheme(theme);
    }

    TVK::SmartPtr<Slider> addSlider(int32_t minimum, int32_t maximum, int32_t value)
    {
        // 9 is the message id that shows up as onCustomMessage(9) when the value changes.
        TVK::SmartPtr<Slider> slider(new Slider(empty, full, thumb, 9, minimum, maximum, value));
        slider->setPosition(50, 100);
        // The thumb sits one depth above, so the thumb test expects 6.
        slider->setDepth(5);
        mode->addMouseSprite(slider);
        // Clearing here means counts start only after the slider is added.
        journal.clear();
        return slider;
    }

    void send(const PlatformEvent& event) { dispatchPlatformEvent(app, event, app.platform->state); }
    void moveTo(int x, int y) { send(motionEvent(x, y)); }
    void press(int x, int y)
    {
        // leftDown is set before dispatch so the platform already reports the button held while
        // the slider handles the press; release clears it first in the same way.
        app.platform->leftDown = true;
        send(buttonDownEvent(1, x, y));
    }
    void release(int x, int y)
    {
        app.platform->leftDown = false;
        send(buttonUpEvent(1, x, y));
    }
    size_t commands() const { return journal.with("opt:onCustomMessage(9)").size(); }

    TempLog log;
    Journal journal;
    // Members are built in declaration order, so journal exists before app hands its address to
    // the drivers.
    SliderApp app{&journal};
    TVK::SmartPtr<Image> empty;
    TVK::SmartPtr<Image> full;
    TVK::SmartPtr<Image> thumb;
    ProbeMode* mode;  // owned by the application's stack
};

std::string rgb(Image* image, int32_t x, int32_t y)
{
    // Alpha is dropped; only red, green and blue are compared.
    const Color c = image->getCanvasPixel(x, y);
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

TEST_F(SliderTest, APointerXMapsOntoTheRangeAndIsClampedBeyondTheTrack)
{
    TVK::SmartPtr<Slider> slider = addSlider(0, 255, 40);
    const struct {
        int x;
        int value;
    } cases[] = {{60, 0}, {160, 255}, {110, 127}, {61, 2}, {0, 0}, {59, 0}, {161, 255}, {700, 255}};
    for (const auto& c : cases) {
        slider->setFromX(c.x);
        EXPECT_EQ(slider->getValue(), c.value) << "x " << c.x;
    }
}

TEST_F(SliderTest, APressSetsTheValueAndSendsOnlyWhenItChanges)
{
    TVK::SmartPtr<Slider> slider = addSlider(0, 255, 0);
    // The move comes first so the stored pointer matches the press position.
    moveTo(60, 105);
    // The track start maps to 0, the value already held, so no message is sent.
    press(60, 105);
    release(60, 105);
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_EQ(commands(), 0u);
    // The slider takes the press: the mode never sees it.
    EXPECT_TRUE(journal.with("opt:onMouseButtonDown").empty());

    moveTo(160, 105);
    press(160, 105);
    EXPECT_EQ(slider->getValue(), 255);
    EXPECT_EQ(commands(), 1u);
    // Setting the value it already holds sends nothing.
    slider->setValue(255);
    EXPECT_EQ(commands(), 1u);
}

TEST_F(SliderTest, ADragSendsEveryChangeAndStopsAtTheRelease)
{
    TVK::SmartPtr<Slider> slider = addSlider(0, 100, 0);
    moveTo(60, 105);
    press(60, 105);
    moveTo(70, 105);
    moveTo(80, 105);
    // Range 0 .. 100 over 100 px is one unit a pixel: 70 gives 10 and 80 gives 20, each sending
    // once; the move to y 106 keeps 20 and sends nothing.
    moveTo(80, 106);
    EXPECT_EQ(slider->getValue(), 20);
    EXPECT_EQ(commands(), 2u);
    release(80, 105);
    moveTo(120, 105);
    EXPECT_EQ(slider->getValue(), 20);
    EXPECT_EQ(commands(), 2u);
}

TEST_F(SliderTest, ADragThatLeavesGoesOnOnlyWhenItComesBackWithTheButtonDown)
{
    // Each run adds a fresh slider and removes it at the end, so the second run does not inherit
    // the first's drag.
    for (bool held : {true, false}) {
        TVK::SmartPtr<Slider> slider = addSlider(0, 100, 0);
        moveTo(60, 105);
        press(60, 105);
        moveTo(300, 300);  // outside: nothing follows the pointer there
        EXPECT_EQ(slider->getValue(), 0);
        if (!held)
            release(300, 300);  // let go where the slider does not hear it
        // Held, the drag resumes on return: x 110 is 50. Released outside, leftDown is false, so
        // the slider does not follow.
        moveTo(110, 105);
        EXPECT_EQ(slider->getValue(), held ? 50 : 0) << (held ? "held" : "released");
        moveTo(130, 105);
        EXPECT_EQ(slider->getValue(), held ? 70 : 0) << (held ? "held" : "released");
        release(130, 105);
        mode->removeSprite(slider);
    }
}

TEST_F(SliderTest, TheThumbRidesOneDepthAboveAndScalesWithTheValue)
{
    // The thumb scale runs linearly from 0.5 at the minimum to 1.5 at the maximum: value 25 gives
    // 0.5 + 0.25 × 1.0 = 0.75.
    useTheme("sliderscale 0.5 1.5\n");
    TVK::SmartPtr<Slider> slider = addSlider(0, 100, 0);
    TVK::SmartPtr<Sprite> knob = slider->getThumb();
    EXPECT_EQ(knob->getMode(), mode);
    EXPECT_EQ(knob->getDepth(), 6);
    // The hotspot is the thumb's centre, so its x is 60 plus the value and its y is 100 plus half
    // the track height.
    EXPECT_EQ(knob->getImage()->getHotspotX(), 10);
    EXPECT_EQ(knob->getImage()->getHotspotY(), 10);
    const struct {
        int value;
        int x;
        float scale;
    } cases[] = {{0, 60, 0.5f}, {50, 110, 1.0f}, {100, 160, 1.5f}, {25, 85, 0.75f}};
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_EQ(knob->getX(), c.x) << "value " << c.value;
        EXPECT_EQ(knob->getY(), 105) << "value " << c.value;
        EXPECT_FLOAT_EQ(knob->getScaleX(), c.scale) << "value " << c.value;
    }
    // The thumb follows the slider and leaves the mode with it.
    slider->setPosition(0, 0);
    // The loop left the value at 25, so x is 0 + 10 + 25 and y is 0 + 5.
    EXPECT_EQ(knob->getX(), 10 + 25);
    EXPECT_EQ(knob->getY(), 5);
    mode->removeSprite(slider);
    EXPECT_EQ(knob->getMode(), nullptr);
    EXPECT_FALSE(mode->isSpriteAdded(knob));
}

TEST_F(SliderTest, TheFilledPartRunsFromTheLeftEdgeOfTheFullPictureToTheValue)
{
    // The track spans pixels 20 to 80 of the 100-wide pictures, a 60 px span for the range 0 ..
    // 100.
    useTheme("sliderrange 20 80\n");
    TVK::SmartPtr<Slider> slider = addSlider(0, 100, 0);
    TVK::SmartPtr<Image> track = slider->getImage();
    ASSERT_EQ(track->getWidth(), 120);
    ASSERT_EQ(track->getHeight(), 10);
    // Offset by the thumb half (10): at the minimum the part left of the
    // track start is filled already.
    EXPECT_EQ(rgb(track.get(), 10, 5), "255,0,0");
    // At the minimum the fill ends at 10 + 20 = 30.
    EXPECT_EQ(rgb(track.get(), 29, 5), "255,0,0");
    EXPECT_EQ(rgb(track.get(), 30, 5), "0,0,255");
    slider->setValue(50);  // fill 20 + 50 x 60 / 100 = 50
    track = slider->getImage();
    EXPECT_EQ(rgb(track.get(), 59, 5), "255,0,0");
    EXPECT_EQ(rgb(track.get(), 60, 5), "0,0,255");
    slider->setValue(100);
    track = slider->getImage();
    // At the maximum the fill ends at 10 + 80 = 90, and the rest stays empty.
    EXPECT_EQ(rgb(track.get(), 89, 5), "255,0,0");
    EXPECT_EQ(rgb(track.get(), 90, 5), "0,0,255");
    EXPECT_EQ(rgb(track.get(), 109, 5), "0,0,255");
    // A value set beyond the range is drawn within the pictures.
    slider->setValue(400);
    // 400 gives 20 + 400 × 60 / 100 = 260, past the picture, so the whole full picture is drawn up
    // to pixel 109.
    EXPECT_EQ(rgb(slider->getImage().get(), 109, 5), "255,0,0");
}

TEST_F(SliderTest, TheFrontBackStyleTintsTheFullPictureFromTheRamp)
{
    TVK::SmartPtr<Image> ramp = app.createImage(10, 1, false);
    for (int32_t x = 0; x < 10; ++x)
        ramp->setCanvasPixel(x, 0, Color(static_cast<uint8_t>(x * 20), 0, 0, 255));
    app.cacheImage("ramp", ramp, true);
    useTheme("sliderstyle frontback ramp\n");
    TVK::SmartPtr<Slider> slider = addSlider(0, 100, 0);
    EXPECT_EQ(slider->getStyle(), 1);
    // In this style the full picture is used unchanged and only tinted. Value 50 picks ramp pixel
    // 5, the maximum picks the last pixel, and -20 clamps to the first.
    EXPECT_EQ(slider->getImage(), full);
    const struct {
        int value;
        uint8_t red;
    } cases[] = {{0, 0}, {50, 100}, {100, 180}, {-20, 0}};
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_EQ(slider->getColor().red, c.red) << "value " << c.value;
    }
}

TEST_F(SliderTest, AnEmptyRangeOrTrackNeitherDividesByZeroNorMovesTheValueOut)
{
    // The theme's range and the owner's values are not checked elsewhere.
    useTheme("sliderrange 30 30\n");
    // With range 5 .. 5 a press cannot move the value. The thumb sits at 50 + 10 + 30 = 90.
    TVK::SmartPtr<Slider> flat = addSlider(5, 5, 5);
    moveTo(100, 105);
    press(100, 105);
    release(100, 105);
    EXPECT_EQ(flat->getValue(), 5);
    EXPECT_EQ(flat->getThumb()->getX(), 50 + 10 + 30);
    mode->removeSprite(flat);

    TVK::SmartPtr<Slider> slider = addSlider(0, 10, 3);
    // A zero-width track at x 90 has no middle: anything left of it gives the minimum, and 90
    // itself gives the maximum.
    slider->setFromX(89);
    EXPECT_EQ(slider->getValue(), 0);
    slider->setFromX(90);
    EXPECT_EQ(slider->getValue(), 10);
}

TEST_F(SliderTest, TheThemeConstructorUsesTheSliderPicturesOfTheTheme)
{
    app.cacheImage("e", empty, true);
    app.cacheImage("f", full, true);
    app.cacheImage("t", thumb, true);
    useTheme("sliderimages e f t\n");
    // Following the order of the picture constructor, 3 is the message id and 0, 10, 10 are the
    // range and value. The width of 120 is track plus thumb, and the thumb x is half the thumb
    // plus the whole track at the maximum.
    TVK::SmartPtr<Slider> slider(new Slider(3, 0, 10, 10));
    EXPECT_EQ(slider->getImage()->getWidth(), 120);
    EXPECT_EQ(slider->getThumb()->getImage(), thumb);
    EXPECT_EQ(slider->getThumb()->getX(), 10 + 100);
}

} // namespace
