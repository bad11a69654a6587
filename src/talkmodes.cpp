/*
 * Page-by-page speech windows. TalkModeBase splits the text into "speaker|text" pages;
 * showNextPage takes one page at a time, swaps or cross-fades the speaker's portrait and rebuilds
 * the text label through refreshText. SpeechPopup adds a see-through window whose pages turn only
 * through its button. Its nextPage also refits the font to the text box before each page is shown.
 * moveTo shifts the layout fields, so it only takes effect when called before onBeginMode builds
 * the sprites.
 */
#include "talkmodes.h"

#include "dvhelpers.h"

#include "actioncontrollers.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

// The window's layout on the 800 x 600 screen before any move.
const int32_t TEXT_BOX_LEFT = 284;
const int32_t TEXT_BOX_TOP = 396;
const int32_t TEXT_BOX_RIGHT = 683;
const int32_t TEXT_BOX_BOTTOM = 466;
const Point WINDOW_CENTRE(479.0f, 293.0f);
const Point BUTTON_OFFSET(62.0f, 160.0f);
const int32_t PICTURE_CENTRE_X = 490;
const int32_t PICTURE_TOP = 34;

const char* const SPEECH_FONT_FILE = "garamond.ttf";
const float OVERLAY_OPACITY = 0.8f;

// The window grows into place, and the button shows once it has.
const float BOUNCE_START = 0.5f;
const float BOUNCE_PEAK = 1.0f;
const float BOUNCE_END = 1.0f;
const float BOUNCE_SECONDS = 0.5f;
const float BUTTON_DELAY_SECONDS = 0.5f;
const float BUTTON_FADE_SECONDS = 0.25f;

enum { DEPTH_WINDOW = 0, DEPTH_PORTRAIT = 1, DEPTH_PICTURE = 1, DEPTH_MASK = 3, DEPTH_TEXT = 4, DEPTH_BUTTON = 5 };

} // namespace

const float TalkModeBase::PORTRAIT_FADE_SECONDS = 0.2f;

// ---- TalkModeBase

TalkModeBase::TalkModeBase(const char* text) : GameMode(0)
{
    TVK_TRACE();
    // Runs of "%" give no empty page.
    TVK::String(text).split(m_lPages, "%", "");
    m_sSpeaker = "";
}

TalkModeBase::~TalkModeBase()
{
    TVK_TRACE();
}

void TalkModeBase::onBeginMode()
{
    TVK_TRACE();
    showNextPage();
    getApp()->showCursor(true);
}

void TalkModeBase::onBecomeTop()
{
    TVK_TRACE();
    getApp()->showCursor(true);
}

void TalkModeBase::update(float dt)
{
    TVK_TRACE();
    (void)dt;
}

bool TalkModeBase::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    (void)modifiers;
    // Escape leaves at once, even with pages left; every other key is consumed as a page turn.
    if (key == Key::ESCAPE)
        endMode();
    else
        showNextPage();
    return true;
}

bool TalkModeBase::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    (void)x;
    (void)y;
    // Only bit 0 is tested, so any button mask with the left bit set turns the page.
    if (button & 1)
        showNextPage();
    return true;
}

void TalkModeBase::refreshText()
{
    TVK_TRACE();
    removeSprite(TVK::SmartPtr<Sprite>(m_pTextLabel));
    // The label is as wide as the text box, and the box's left and top edges give its position.
    m_pTextLabel = new Label(m_sPageText.c_str(), m_textBox.left, m_textBox.top, DEPTH_TEXT,
                             m_textBox.right - m_textBox.left, true);
    addSprite(TVK::SmartPtr<Sprite>(m_pTextLabel));
    m_pTextLabel->setFont(m_pFont);
    m_pTextLabel->setLineCount(TEXT_LINES);
}

void TalkModeBase::showNextPage()
{
    TVK_TRACE();
    if (m_lPages.isEmpty()) {
        endMode();
        return;
    }
    // Example: "Clerk | Good day" gives nIdx 6, speaker "Clerk" and text "Good day". In
    // SpeechPopup the portrait is then "ClerkPU".
    const TVK::String page = m_lPages.takeFirst();
    const int nIdx = page.find("|");
    TVK_ASSERT(nIdx > 0);
    const TVK::String speaker = page.left(nIdx).trim();
    const TVK::String text = page.mid(nIdx + 1).trim();

    // Speakers are compared by their full picture names, suffix included.
    const TVK::String oldPicture = m_sSpeaker + m_sPortraitSuffix;
    const TVK::String newPicture = speaker + m_sPortraitSuffix;
    const bool newSpeaker = oldPicture != newPicture;

    if (m_pPortrait && newSpeaker) {
        // The previous speaker fades out and leaves by itself.
        m_pPortrait->addController(new SCLinearFade(1.0f, 0.0f, PORTRAIT_FADE_SECONDS));
        m_pPortrait->addController(new SCRemoveWhenDone());
    } else if (!newSpeaker) {
        removeSprite(m_pPortrait);
    }

    removeSprite(TVK::SmartPtr<Sprite>(m_pTextLabel));
    m_pTextLabel.reset();

    // The portrait is placed at m_origin, so moveTo's accumulated shift carries over to every
    // page.
    m_pPortrait = new Sprite(newPicture.c_str(), m_origin, DEPTH_PORTRAIT);
    addSprite(m_pPortrait);
    if (newSpeaker)
        m_pPortrait->addController(new SCLinearFade(0.0f, 1.0f, PORTRAIT_FADE_SECONDS));

    m_sPageText = text;
    m_sSpeaker = speaker;
    // The page text is drawn in whatever font is current. SpeechPopup's nextPage then refits the
    // font and draws it again.
    refreshText();
}

// ---- SpeechPopup

SpeechPopup::SpeechPopup(const char* text) : TalkModeBase(text), m_bFullScreenOverlay(false)
{
    TVK_TRACE();
    initLayout();
}

SpeechPopup::SpeechPopup(const char* text, const char* pictureName)
    : TalkModeBase(text), m_bFullScreenOverlay(false)
{
    TVK_TRACE();
    initLayout();
    // A private copy: the hot spot moves, and the cached picture is shared.
    TVK::SmartPtr<Image> picture = loadImage(pictureName)->clone();
    picture->setHotspot(0, 0);
    TVK::SmartPtr<Sprite> sprite(
        new Sprite(picture, PICTURE_CENTRE_X - picture->getWidth() / 2, PICTURE_TOP, DEPTH_PICTURE));
    addSprite(sprite);
    m_lPictures.append(sprite);
}

SpeechPopup::~SpeechPopup()
{
    TVK_TRACE();
}

void SpeechPopup::initLayout()
{
    TVK_TRACE();
    // Some of the layout set here is later shifted by moveTo, so it must be in place before any
    // move.
    setFlags(GameApp::MODE_SEE_THROUGH);
    m_sPortraitSuffix = "PU";
    m_pFont = getStyle("Dravonik::SpeechText");
    m_textBox = Rect(TEXT_BOX_LEFT, TEXT_BOX_TOP, TEXT_BOX_RIGHT, TEXT_BOX_BOTTOM);
    m_centre = WINDOW_CENTRE;
    m_bFullScreenOverlay = false;
}

void SpeechPopup::moveTo(const Point& p)
{
    TVK_TRACE();
    // Example: moving from the default centre (479, 293) to (400, 300) gives an offset of (-79,
    // 7). The text box becomes left 205, top 403, right 604, bottom 473.
    const Point offset = p - m_centre;
    // Accumulated, so a second move still leaves the window centred on p.
    m_origin += offset;
    m_centre = p;
    // The text box moves by whole pixels, truncated, while the origin and the pictures keep the
    // fractional part.
    const int32_t dx = static_cast<int32_t>(offset.x);
    const int32_t dy = static_cast<int32_t>(offset.y);
    m_textBox.left += dx;
    m_textBox.right += dx;
    m_textBox.top += dy;
    m_textBox.bottom += dy;
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPictures.getHead(); n; n = n->next)
        n->value->setPosition(n->value->getPosition() + offset, false);
}

void SpeechPopup::onBeginMode()
{
    TVK_TRACE();
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("popup_window", m_origin, DEPTH_WINDOW)));
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("popup_window_lettermask", m_origin, DEPTH_MASK)));
    // The button is chosen before nextPage takes the first page off. A one-page text gets OK
    // straight away; two or more pages get Next.
    const TVK::String base = m_lPages.size() < 2 ? "opt_btn_ok" : "btn_next";
    nextPage();
    // A text without a page ended the pop-up while it was being pushed: an
    // ended mode builds no window.
    if (getState() == STATE_ENDED)
        return;
    getApp()->showCursor(true);
    bounceModeSprites(this, m_centre, BOUNCE_START, BOUNCE_PEAK, BOUNCE_END, BOUNCE_SECONDS);
    // The button is added after the bounce, so it is not grown with the window; it fades in after
    // the delay instead.
    addButton(base, true);
    if (m_bFullScreenOverlay)
        addGreyOverlay();
    else
        createPlayAreaOverlay(this, OVERLAY_OPACITY);
}

void SpeechPopup::addButton(const TVK::String& base, bool fadeIn)
{
    TVK_TRACE();
    const TVK::String normal = base + "_normal";
    m_pButton = new CustomButton(BUTTON_ID, normal.c_str(), (base + "_pressed").c_str(), (base + "_high").c_str(),
                                 normal.c_str());
    m_pButton->setDepth(DEPTH_BUTTON);
    m_pButton->setPosition(m_centre + BUTTON_OFFSET, false);
    addMouseSprite(TVK::SmartPtr<Sprite>(m_pButton));
    if (fadeIn) {
        m_pButton->setOpacity(0.0f);
        // The delay matches BOUNCE_SECONDS, so the button appears once the window has finished
        // growing.
        m_pButton->addController(
            new SCDelayController(BUTTON_DELAY_SECONDS, new SCLinearFade(0.0f, 1.0f, BUTTON_FADE_SECONDS)));
    }
}

bool SpeechPopup::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    (void)key;
    (void)modifiers;
    // Every key is swallowed, so TalkModeBase's Escape and key paging never run here.
    return true;
}

bool SpeechPopup::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    (void)button;
    (void)x;
    (void)y;
    return true;
}

void SpeechPopup::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id != BUTTON_ID)
        return;
    // Pressing OK on the last page finds no pages left, and nextPage ends the mode.
    nextPage();
    // The last press ended the pop-up: nothing is left to relabel.
    if (!m_lPages.isEmpty() || getState() == STATE_ENDED)
        return;
    removeSprite(TVK::SmartPtr<Sprite>(m_pButton));
    addButton("opt_btn_ok", false);
    getApp()->refreshMouse();
}

void SpeechPopup::setText(const char* text)
{
    TVK_TRACE();
    // The fitted font replaces the style font, and refreshText draws the label with it.
    m_pFont = fitFontToRect(text, m_textBox, START_FONT_SIZE, SPEECH_FONT_FILE);
    m_sPageText = text;
    refreshText();
}

void SpeechPopup::nextPage()
{
    TVK_TRACE();
    if (m_lPages.isEmpty()) {
        endMode();
        return;
    }
    // showNextPage is only reached with a page left, so its own end-of-pages path is not taken
    // from here.
    showNextPage();
    // The copy: setText replaces the page text it is given.
    const TVK::String text = m_sPageText;
    setText(text.c_str());
}
