#include "tipmode.h"

#include "dvhelpers.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

// The tip grows into place, and its button shows once it has.
const float BOUNCE_START = 0.0f;
const float BOUNCE_PEAK = 1.1f;
const float BOUNCE_END = 1.0f;
const float BOUNCE_SECONDS = 0.5f;
const float BUTTON_DELAY_SECONDS = 0.5f;
const float BUTTON_FADE_SECONDS = 0.25f;

// Offsets from the tip's centre.
const int TEXT_DX = -125;
const int TEXT_DY = -64;
const int BUTTON_DX = -53;
const int BUTTON_DY = 68;
// A text above the button is fitted to the room between its top and the
// button, less this much: the label's top margin (a sixth of a line) and a
// gap, so that its last line never runs under OK. A text set less than a
// line above the button (the lose window's last line) keeps its box.
const int BUTTON_CLEARANCE = 10;

enum { DEPTH_MAGNIFIER = -1, DEPTH_BACKGROUND = 0, DEPTH_TEXT = 4, DEPTH_BUTTON = 5 };

// The code-breaking game's windows.
const int WIN_CONGRATS_DY = -44;
const int WIN_RATING_DY = -94;
const int LOSE_TEXT_SIZE = 18;
const int LOSE_SORRY_DY = -104;
const int LOSE_OK_DY = 43;
const int TUBE_DX = -35;
const int TUBE_DY = -30;
const int TUBE_STEP = 20;
// Guesses below GREAT_BELOW rate great, up to NORMAL_UP_TO normal, more poor.
const int GREAT_BELOW = 5;
const int NORMAL_UP_TO = 8;
const int RATING_VARIANTS = 3;

}  // namespace

const char* const TipMode::FONT_FILE = "garamondpremrpro-smbd.otf";
const char* const TipMode::NUMBERS_FONT_FILE = "garamond.ttf";

// ---- TipMode

TipMode::TipMode(const char* text, int x, int y, int extraFlags)
    : GameMode(extraFlags), m_sText(text), m_nX(x), m_nY(y)
{
    TVK_TRACE();
}

TipMode::~TipMode()
{
    TVK_TRACE();
}

void TipMode::onBeginMode()
{
    TVK_TRACE();
    addCentredPicture("ui_tip_bg", m_nX, m_nY, DEPTH_BACKGROUND);
    addText(m_sText.c_str(), m_nX + TEXT_DX, m_nY + TEXT_DY, START_FONT_SIZE);
    playOpenEffect();
    addButton("opt_btn_ok");
}

void TipMode::onBecomeTop()
{
    TVK_TRACE();
}

void TipMode::update(float dt)
{
    TVK_TRACE();
    (void)dt;
    if (!getApp()->isCursorVisible())
        getApp()->showCursor(true);
}

bool TipMode::onKeyDown(int key, int modifiers)
{
    TVK_TRACE();
    (void)key;
    (void)modifiers;
    return true;
}

bool TipMode::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    (void)key;
    (void)modifiers;
    return true;
}

void TipMode::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == BUTTON_ID)
        endMode();
}

void TipMode::playOpenEffect()
{
    TVK_TRACE();
    bounceModeSprites(this, Point(static_cast<float>(m_nX), static_cast<float>(m_nY)), BOUNCE_START, BOUNCE_PEAK,
                      BOUNCE_END, BOUNCE_SECONDS);
    getApp()->playSample(getSample("sfx_tip"), 0, -1);
}

TVK::SmartPtr<Sprite> TipMode::addCentredPicture(const char* name, int x, int y, int depth)
{
    TVK_TRACE();
    // A private copy: other screens may show the cached picture about
    // another hot spot.
    TVK::SmartPtr<Image> picture = loadImage(name)->clone();
    picture->alignHotspot(Font::ALIGN_CENTER);
    TVK::SmartPtr<Sprite> sprite(new Sprite(picture, x, y, depth));
    addSprite(sprite);
    return sprite;
}

TVK::SmartPtr<Label> TipMode::addText(const char* text, int x, int y, int startSize, int boxWidth, int boxHeight,
                                      const char* fontFile)
{
    TVK_TRACE();
    const int aboveButton = m_nY + BUTTON_DY - BUTTON_CLEARANCE - y;
    if (aboveButton >= startSize && aboveButton < boxHeight)
        boxHeight = aboveButton;
    TVK::SmartPtr<Font> font = makeTextSprite(text, Rect(0, 0, boxWidth, boxHeight), startSize, fontFile, nullptr);
    font->setTextColor(Color(0, 0, 0, 255));
    TVK::SmartPtr<Label> label(new Label(text, x, y, DEPTH_TEXT, boxWidth, true));
    label->setFont(font);
    label->setLineCount(TEXT_LINES);
    addSprite(TVK::SmartPtr<Sprite>(label));
    return label;
}

void TipMode::addButton(const char* base)
{
    TVK_TRACE();
    const TVK::String prefix(base);
    const TVK::String normal = prefix + "_normal";
    TVK::SmartPtr<CustomButton> button(new CustomButton(BUTTON_ID, normal.c_str(), (prefix + "_pressed").c_str(),
                                                        (prefix + "_high").c_str(), normal.c_str()));
    button->setDepth(DEPTH_BUTTON);
    button->setPosition(Point(static_cast<float>(m_nX + BUTTON_DX), static_cast<float>(m_nY + BUTTON_DY)), false);
    addMouseSprite(TVK::SmartPtr<Sprite>(button));
    button->setOpacity(0.0f);
    button->addController(
        new SCDelayController(BUTTON_DELAY_SECONDS, new SCLinearFade(0.0f, 1.0f, BUTTON_FADE_SECONDS)));
}

// ---- TipNextMode

TipNextMode::TipNextMode(const char* text, int x, int y) : TipMode(text, x, y)
{
    TVK_TRACE();
}

void TipNextMode::onBeginMode()
{
    TVK_TRACE();
    addCentredPicture("ui_tip_bg", m_nX, m_nY, DEPTH_BACKGROUND);
    addText(m_sText.c_str(), m_nX + TEXT_DX, m_nY + TEXT_DY, START_FONT_SIZE);
    playOpenEffect();
    addButton("btn_next");
}

// ---- PuzzleHint

PuzzleHint::PuzzleHint(const char* puzzleId, int x, int y)
    : TipMode("", x, y), m_sPictureName(TVK::String(puzzleId) + "_hint")
{
    TVK_TRACE();
    m_sText = getString((TVK::String("HINT_PUZZLE_") + puzzleId).c_str());
}

void PuzzleHint::onBeginMode()
{
    TVK_TRACE();
    addCentredPicture("ui_hint_bg", m_nX, m_nY, DEPTH_BACKGROUND);
    addCentredPicture("ui_hint_magnifyglass", m_nX + 176, m_nY - 27, DEPTH_MAGNIFIER);
    addCentredPicture(m_sPictureName.c_str(), m_nX + 331, m_nY + 28, DEPTH_BACKGROUND);
    addText(m_sText.c_str(), m_nX + TEXT_DX, m_nY + TEXT_DY, START_FONT_SIZE);
    playOpenEffect();
    addButton("opt_btn_ok");
}

// ---- MasterMindWinMode

MasterMindWinMode::MasterMindWinMode(int x, int y, int tries) : TipMode("", x, y), m_nTries(tries)
{
    TVK_TRACE();
}

void MasterMindWinMode::onBeginMode()
{
    TVK_TRACE();
    addCentredPicture("blank_bg", m_nX, m_nY, DEPTH_BACKGROUND);

    // The translated format is checked: a text with another conversion shows
    // as it is instead of reading a string where an int was passed.
    const TVK::String congratulation = m_nTries <= 1
                                           ? TVK::String(getString("MM_CONGRATS_ONE_TRY"))
                                           : formatTableText(getString("MM_CONGRATS"), "d", m_nTries);
    const char* band = m_nTries < GREAT_BELOW ? "MM_GREAT_" : m_nTries <= NORMAL_UP_TO ? "MM_NORMAL_" : "MM_POOR_";
    const TVK::String ratingKey = TVK::String(band) + TVK::String::format("%d", rand() % RATING_VARIANTS);
    // Both in one face, the one with lining figures.
    addText(congratulation.c_str(), m_nX + TEXT_DX, m_nY + WIN_CONGRATS_DY, START_FONT_SIZE, TEXT_WIDTH, TEXT_HEIGHT,
            NUMBERS_FONT_FILE);
    addText(getString(ratingKey.c_str()), m_nX + TEXT_DX, m_nY + WIN_RATING_DY, START_FONT_SIZE, TEXT_WIDTH,
            TEXT_HEIGHT, NUMBERS_FONT_FILE);
    playOpenEffect();
    addButton("opt_btn_ok");
}

// ---- MasterMindLoseMode

MasterMindLoseMode::MasterMindLoseMode(int x, int y, const TVK::List<int>& code) : TipMode("", x, y)
{
    TVK_TRACE();
    m_lCode.assign(code);
}

void MasterMindLoseMode::onBeginMode()
{
    TVK_TRACE();
    addCentredPicture("blank_bg", m_nX, m_nY, DEPTH_BACKGROUND);
    for (int i = 0; i < m_lCode.getLength(); ++i) {
        // A private copy, as the game's board shows the same tubes.
        TVK::SmartPtr<Image> tube =
            loadImage(TVK::String::format("mm_smalltube%d", m_lCode.at(i)))->clone();
        tube->setHotspot(0, 0);
        addSprite(TVK::SmartPtr<Sprite>(
            new Sprite(tube, m_nX + TUBE_DX + TUBE_STEP * i, m_nY + TUBE_DY, DEPTH_TEXT)));
    }
    addText(getString("MM_SORRY"), m_nX + TEXT_DX, m_nY + LOSE_SORRY_DY, LOSE_TEXT_SIZE);
    addText(getString("MM_OK"), m_nX + TEXT_DX, m_nY + LOSE_OK_DY, LOSE_TEXT_SIZE);
    playOpenEffect();
    addButton("opt_btn_ok");
}
