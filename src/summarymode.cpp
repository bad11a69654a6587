/*
 * Shows the end-of-scene summary page over a grey overlay. The page holds the title, the
 * description, a heading chosen by scene kind, seven stat lines that count up to their values, an
 * optional blinking hat notice, a continue button and portraits of the implicated suspects.
 * onBeginMode builds all of it, running loadSuspects before addPortraits so culprit flags and
 * display names are ready. update counts each value toward its target with a tick sound. Hovering
 * a portrait shows the suspect's display name, and a left click opens its caption in a speech
 * pop-up.
 */
#include "summarymode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "talkmodes.h"

#include "audiodriver.h"
#include "color.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "point.h"
#include "rect.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/tokenfilereader.h"

namespace {

const char* const TEXT_FONT_FILE = "garamondpremrpro-smbd.otf";
const int32_t TEXT_WIDTH = 280;
const int32_t TITLE_HEIGHT = 70;
const int32_t TITLE_START_SIZE = 30;
const int32_t DESCRIPTION_HEIGHT = 52;
const int32_t DESCRIPTION_START_SIZE = 23;

const int32_t STAT_CAPTION_X = 107;
const int32_t STAT_VALUE_X = 327;
const int32_t STAT_TOP = 275;
const int32_t STAT_LINE_HEIGHT = 20;

const float HAT_BLINK_SECONDS = 1.0f;

// Small portraits in rows of three; the culprit's large one alone.
const int32_t PORTRAIT_LEFT = 474;
const int32_t PORTRAIT_TOP = 180;
const int32_t PORTRAIT_STEP_X = 82;
const int32_t PORTRAIT_STEP_Y = 77;
const int32_t PORTRAITS_PER_ROW = 3;
// The heading above the portraits stands at (418, 105), where the page's
// frame turns its corner (rules at y 108 and 112): this margin sets it below
// the rules.
const int32_t PORTRAITS_HEADING_MARGIN = 12;
const int32_t CULPRIT_X = 550;
const int32_t CULPRIT_Y = 290;

// The hover caption sits below right of the pointer and never past x 795.
const int32_t CAPTION_OFFSET = 25;
const int32_t CAPTION_RIGHT_LIMIT = 795;
const int32_t CAPTION_BORDER = 2;
const int32_t CAPTION_OPACITY = 192;

const int32_t LAST_CASE = 16;

enum { DEPTH_PAGE = 0, DEPTH_CONTENT = 1, DEPTH_CAPTION = 2 };

} // namespace

// Units counted per second on each stat line: at dt 0.016 a line moves 16, so a time of 125
// seconds is reached in about 8 frames.
const float SummaryMode::COUNT_RATE = 1000.0f;

SummaryMode::SummaryMode(const char* title, const char* description, int sceneKind, float timeSpent,
                         float timeLeft, int itemScore, int bonus, int totalScore,
                         const TVK::List<Suspect*>& suspects, const TVK::List<int>& additionalData)
    : GameMode(GameApp::MODE_SEE_THROUGH),
      m_sTitle(title),
      m_sDescription(description),
      m_nTotalScore(totalScore),
      m_nSceneKind(sceneKind),
      m_nItemScore(itemScore),
      m_nBonus(bonus),
      m_fTimeSpent(timeSpent),
      m_fTimeLeft(timeLeft),
      m_lAdditionalData(additionalData),
      m_pHoveredSuspect(nullptr),
      m_nLineCount(0),
      m_nSoundChannel(-1)
{
    TVK_TRACE();
    // Only implicated suspects are kept, and null entries are skipped.
    for (TVK::ListNode<Suspect*>* n = suspects.getHead(); n; n = n->next)
        if (n->value && n->value->bImplicated)
            m_lImplicated.append(n->value);
}

SummaryMode::~SummaryMode()
{
    TVK_TRACE();
}

void SummaryMode::onBeginMode()
{
    TVK_TRACE();
    addGreyOverlay();
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("case_book_6", 0, 0, DEPTH_PAGE)));
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("summary_statline", 0, 40, DEPTH_CONTENT)));

    TVK::SmartPtr<Label> stats(new Label(getString("SUMMARY_STATS"), 107, 232, DEPTH_CONTENT, TEXT_WIDTH, false));
    stats->setStyle("Theme::SummaryMode");
    addSprite(TVK::SmartPtr<Sprite>(stats));

    TVK::String wrapped;
    // makeTextSprite returns the font and writes the wrapped text into wrapped, which the label
    // shows; wrapped is reused for the description.
    TVK::SmartPtr<Font> titleFont = makeTextSprite(m_sTitle.c_str(), Rect(0, 0, TEXT_WIDTH, TITLE_HEIGHT),
                                                   TITLE_START_SIZE, TEXT_FONT_FILE, &wrapped);
    titleFont->setTextColor(Color(0, 0, 0, 255));
    titleFont->setAlignment(Font::ALIGN_HCENTER);
    TVK::SmartPtr<Label> titleLabel(new Label(wrapped.c_str(), 103, 102, DEPTH_CONTENT, TEXT_WIDTH, false));
    titleLabel->setFont(titleFont);
    titleLabel->setLineCount(10);
    addSprite(TVK::SmartPtr<Sprite>(titleLabel));

    TVK::SmartPtr<Font> descriptionFont =
        makeTextSprite(m_sDescription.c_str(), Rect(0, 0, TEXT_WIDTH, DESCRIPTION_HEIGHT), DESCRIPTION_START_SIZE,
                       TEXT_FONT_FILE, &wrapped);
    descriptionFont->setTextColor(Color(0, 0, 0, 255));
    descriptionFont->setAlignment(Font::ALIGN_HCENTER);
    TVK::SmartPtr<Label> descriptionLabel(
        new Label(wrapped.c_str(), 103, 165, DEPTH_CONTENT, TEXT_WIDTH, false));
    descriptionLabel->setFont(descriptionFont);
    descriptionLabel->setLineCount(2);
    addSprite(TVK::SmartPtr<Sprite>(descriptionLabel));

    // Any other scene kind gets an empty heading.
    const char* headingKey = m_nSceneKind == KIND_EVIDENCE      ? "SUMMARY_EVIDENCE"
                             : m_nSceneKind == KIND_DIFFERENCES ? "SUMMARY_DIFFERENCE"
                             : m_nSceneKind == KIND_SUSPECTS    ? "SUMMARY_SUSPECTS"
                                                                : nullptr;
    TVK::SmartPtr<Label> heading(
        new Label(headingKey ? getString(headingKey) : "", 107, 210, DEPTH_CONTENT, TEXT_WIDTH, false));
    heading->setStyle("Theme::SummaryMode");
    addSprite(TVK::SmartPtr<Sprite>(heading));

    // The size checks come first: a short list would otherwise fail on the
    // list's own index error, which says nothing about the caller's mistake.
    if (m_nSceneKind == KIND_SUSPECTS)
        TVK_ASSERT(m_lAdditionalData.size() == 2);
    else
        TVK_ASSERT(m_lAdditionalData.size() >= 2);

    m_nLineCount = 0;
    const TVK::String space(" ");
    addStatLine((getString("SUMMARY_TIME") + space).c_str(), 0, static_cast<int>(m_fTimeSpent));
    addStatLine((getString("SUMMARY_TIME_REMAINING") + space).c_str(), 0, static_cast<int>(m_fTimeLeft));
    if (m_nSceneKind == KIND_SUSPECTS)
        addStatLine((getString("SUMMARY_NUMBER_MOVES") + space).c_str(), 0, m_lAdditionalData.at(0));
    else
        addStatLine((getString("SUMMARY_HINTS_FOUND") + space).c_str(), 0, m_lAdditionalData.at(0));
    addStatLine((getString("SUMMARY_HINTS_USED") + space).c_str(), 0, m_lAdditionalData.at(1));
    addStatLine((getString("SUMMARY_ITEM_SCORE") + space).c_str(), 0, m_nItemScore);
    addStatLine((getString("SUMMARY_SCORE_BONUSES") + space).c_str(), 0, m_nBonus);
    // The total line counts from the total less item score and bonus, for example from 5000 - 3000
    // - 500 = 1500 up to 5000. Every other line counts from zero.
    addStatLine((getString("SUMMARY_TOTAL_SCORE") + space).c_str(), m_nTotalScore - m_nItemScore - m_nBonus,
                m_nTotalScore);

    // A third entry in the additional data marks the hat as found; its value is not read.
    if (m_nSceneKind != KIND_SUSPECTS && m_lAdditionalData.size() == 3) {
        m_pHatNotice = new Label(getString("SUMMARY_HAT_FOUND"), 107, 428, DEPTH_CONTENT);
        m_pHatNotice->setStyle("Theme::SummaryModeStats");
        addSprite(TVK::SmartPtr<Sprite>(m_pHatNotice));
        m_pHatTimer = new Timer(HAT_BLINK_SECONDS);
    }

    // Both button pictures get a centred hotspot before the button is built, so (554, 447) places
    // its centre.
    for (const char* name : {"btn_continue_normal", "btn_continue_pressed"})
        getApp()->getImage(name)->alignHotspot(Font::ALIGN_CENTER);
    TVK::SmartPtr<Sprite> continueButton(new CustomButton(
        ID_CONTINUE, "btn_continue_normal", "btn_continue_normal", "btn_continue_pressed", "btn_continue_normal"));
    continueButton->setDepth(DEPTH_CONTENT);
    continueButton->setPosition(554, 447);
    addMouseSprite(continueButton);
    m_nSoundChannel = -1;

    if (!m_lImplicated.isEmpty()) {
        TVK::SmartPtr<Label> portraits(
            new Label(getString("SUMMARY_PORTRAITS"), 418, 105, DEPTH_CONTENT, 270, false));
        portraits->setStyle("Summary::Portraits");
        portraits->setMargin(PORTRAITS_HEADING_MARGIN);
        portraits->setLineCount(2);
        addSprite(TVK::SmartPtr<Sprite>(portraits));
    }

    // addPortraits picks the suspects scene's portrait by the culprit flag, which loadSuspects
    // sets.
    loadSuspects();
    addPortraits();
    m_pHoveredSuspect = nullptr;
}

// A suspects scene shows only the culprit's large portrait. Other scenes show each implicated
// suspect's small picture in rows of three: i 4 sits at column 1, row 1, so at (556, 257). Every
// portrait carries its suspect as the "Suspect" property, which the mouse handlers read back.
void SummaryMode::addPortraits()
{
    TVK_TRACE();
    if (m_nSceneKind == KIND_SUSPECTS) {
        // A suspects scene lost on time names nobody.
        if (g_fCaseClock <= 0.0f)
            return;
        Suspect* pCulprit = nullptr;
        for (TVK::ListNode<Suspect*>* n = m_lImplicated.getHead(); n && !pCulprit; n = n->next)
            if (n->value->bCulprit)
                pCulprit = n->value;
        // A culprit no clue of the case implicated is a content fault; the
        // summary still closes the scene, without the portrait.
        if (!pCulprit) {
            GameApp::log("WARNING : suspects%02d.txt: no culprit among the implicated suspects; no portrait shown\n",
                         g_nCurrentCase);
            return;
        }
        TVK::SmartPtr<Sprite> portrait(new Sprite(pCulprit->sName.c_str(), CULPRIT_X, CULPRIT_Y, DEPTH_CONTENT));
        portrait->setProperty("Suspect", pCulprit);
        addSprite(portrait);
        m_lPortraits.append(portrait);
        return;
    }
    int i = 0;
    for (TVK::ListNode<Suspect*>* n = m_lImplicated.getHead(); n; n = n->next, ++i) {
        const TVK::String picture = n->value->sName + "_sm";
        TVK::SmartPtr<Sprite> portrait(new Sprite(picture.c_str(),
                                                  PORTRAIT_LEFT + PORTRAIT_STEP_X * (i % PORTRAITS_PER_ROW),
                                                  PORTRAIT_TOP + PORTRAIT_STEP_Y * (i / PORTRAITS_PER_ROW),
                                                  DEPTH_CONTENT));
        portrait->setProperty("Suspect", n->value);
        addSprite(portrait);
        m_lPortraits.append(portrait);
    }
}

// Adds a caption label and a value label 20 pixels below the last row. The value's label, target
// and start go into three parallel lists that update walks in step. m_nLineCount gives both the
// row and the index passed to formatValue.
void SummaryMode::addStatLine(const char* caption, int start, int target)
{
    TVK_TRACE();
    const int32_t y = STAT_TOP + STAT_LINE_HEIGHT * m_nLineCount;
    TVK::SmartPtr<Label> captionLabel(new Label(caption, STAT_CAPTION_X, y, DEPTH_CONTENT));
    captionLabel->setStyle("Theme::SummaryModeStats");
    addSprite(TVK::SmartPtr<Sprite>(captionLabel));

    TVK::SmartPtr<Label> value(
        new Label(formatValue(m_nLineCount, static_cast<float>(start)).c_str(), STAT_VALUE_X, y, DEPTH_CONTENT));
    value->setStyle("Theme::SummaryModeStats");
    addSprite(TVK::SmartPtr<Sprite>(value));

    m_lValueLabels.append(value);
    m_lTargets.append(target);
    m_lValues.append(static_cast<float>(start));
    ++m_nLineCount;
}

TVK::String SummaryMode::formatValue(int line, float value) const
{
    const int whole = static_cast<int>(value);
    if (line < 2)
        return TVK::String::format("%d:%02d", whole / 60, whole % 60);
    return TVK::String::format("%d", whole);
}

// "suspects%02d.txt", read as a token file; the keyword is matched
// lower-cased:
//   suspect <id>    selects the implicated suspect named id (any letter case)
//   culprit <id>    the same, and marks it the culprit
//   name <text...>  the selected suspect's display name
// An id that names no implicated suspect selects nobody, so the name lines
// after it change nothing. The file is also the script of the case's
// suspects scene (its scene is the case number): the scene's other keys are
// skipped, any keyword of neither is refused, and so is a "name" line
// without a text.
namespace {

// The suspects scene's keys that the summary does not read.
bool isSceneKey(const TVK::String& key)
{
    // Each entry is compared exactly with the lower-cased keyword, so every entry must be
    // lower-case.
    static const char* const KEYS[] = {"music", "startspeech", "colcats", "rowcats", "colnames",
                                       "rownames", "text", "desc", "clue", "field",
                                       "items", "fontoverridefields", "fontoverridetext"};
    for (const char* known : KEYS)
        if (key == known)
            return true;
    return false;
}

}  // namespace

// Reads culprit flags and display names. Only the last case may lack the file; for any other case
// a missing file throws. Each suspect or culprit line resets the selection and sets bCulprit by
// its keyword, so a later "suspect" line for the same id clears an earlier culprit mark.
void SummaryMode::loadSuspects()
{
    TVK_TRACE();
    const TVK::String fileName = TVK::String::format("suspects%02d.txt", g_nCurrentCase);
    if (!getApp()->hasResource(fileName)) {
        // The last case has no scene with suspects, so no list.
        if (g_nCurrentCase != LAST_CASE)
            TVK_THROW(TVK::AssertFailException, "CaseMap::nCaseId == 16");
        return;
    }
    TVK::TokenFileReader reader(getApp()->getResource(fileName)->asText(fileName), fileName);
    Suspect* selected = nullptr;
    while (reader.nextLine()) {
        const TVK::List<TVK::String>& tokens = reader.getTokens();
        if (tokens.isEmpty())
            continue;
        const TVK::String key = tokens.at(0).toLower();
        if (key == "suspect" || key == "culprit") {
            // A suspect or culprit line without an id is refused before the id is read.
            if (tokens.size() < 2)
                TVK_THROWF(TVK::FatalErrorException,
                           "suspects file \"%s\" line %d: \"%s\" needs a name: List index out of range : %d "
                           "(have %d)",
                           fileName.c_str(), reader.getTextLine(), key.c_str(), 1, tokens.size());
            const TVK::String id = tokens.at(1).toLower();
            selected = nullptr;
            for (TVK::ListNode<Suspect*>* n = m_lImplicated.getHead(); n && !selected; n = n->next)
                if (n->value->sName.toLower() == id)
                    selected = n->value;
            if (selected)
                selected->bCulprit = key == "culprit";
        } else if (key == "name") {
            if (tokens.size() < 2)
                TVK_THROWF(TVK::FatalErrorException, "suspects file \"%s\" line %d: \"name\" needs a text",
                           fileName.c_str(), reader.getTextLine());
            if (selected)
                selected->sDisplayName = reader.getRest(1);
        } else if (!isSceneKey(key)) {
            TVK_THROWF(TVK::FatalErrorException, "suspects file \"%s\" line %d: unknown keyword \"%s\"",
                       fileName.c_str(), reader.getTextLine(), tokens.at(0).c_str());
        }
    }
}

// Refreshes the hover caption for the pointer's current place, which may have changed while
// another mode, such as the speech pop-up, was on top.
void SummaryMode::onBecomeTop()
{
    TVK_TRACE();
    int x = 0;
    int y = 0;
    getApp()->getMousePos(&x, &y);
    onMouseMove(x, y);
}

// Moves each value toward its target by dt * COUNT_RATE without passing it. Lines already at their
// target are skipped, so the sound and the label text change only while something counts.
void SummaryMode::update(float dt)
{
    TVK_TRACE();
    const float step = dt * COUNT_RATE;
    int line = 0;
    TVK::ListNode<float>* value = m_lValues.getHead();
    TVK::ListNode<int>* target = m_lTargets.getHead();
    TVK::ListNode<TVK::SmartPtr<Label>>* label = m_lValueLabels.getHead();
    for (; value && target && label; value = value->next, target = target->next, label = label->next, ++line) {
        const float goal = static_cast<float>(target->value);
        if (goal > value->value) {
            value->value += step;
            if (value->value > goal)
                value->value = goal;
        } else if (goal < value->value) {
            value->value -= step;
            if (value->value < goal)
                value->value = goal;
        } else {
            continue;
        }
        // One tick at a time: a new one starts only once the last has ended.
        IAudioDriver* audio = getApp()->getAudioDriver();
        if (m_nSoundChannel == -1 || !audio->isChannelPlaying(m_nSoundChannel))
            m_nSoundChannel = getApp()->playSample(getSample("sfx_point_total"), 0, -1);
        label->value->setText(formatValue(line, value->value).c_str());
    }

    // The notice toggles each time the timer ends, and the timer restarts for another second.
    if (m_pHatTimer && m_pHatTimer->update(dt)) {
        m_pHatNotice->setVisible(!m_pHatNotice->isVisible());
        m_pHatTimer->setPeriod(HAT_BLINK_SECONDS, true);
    }
}

// True while any value still differs from its target; the two lists are walked in step.
bool SummaryMode::isCounting() const
{
    const TVK::ListNode<float>* value = m_lValues.getHead();
    const TVK::ListNode<int>* target = m_lTargets.getHead();
    for (; value && target; value = value->next, target = target->next)
        if (value->value != static_cast<float>(target->value))
            return true;
    return false;
}

bool SummaryMode::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    (void)key;
    (void)modifiers;
    return false;
}

void SummaryMode::removeCaption()
{
    TVK_TRACE();
    if (m_pCaption)
        removeSprite(TVK::SmartPtr<Sprite>(m_pCaption));
    m_pCaption.reset();
}

// With no portrait under the pointer, the caption goes. The caption and its background are rebuilt
// only when the hovered suspect changes or no caption exists; otherwise the caption is only moved.
// The background adds a 2-pixel border on each side, and its hotspot keeps the text inside that
// border.
bool SummaryMode::onMouseMove(int x, int y)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> portrait =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lPortraits, false, 0);
    if (!portrait) {
        removeCaption();
        return false;
    }
    Suspect* suspect = static_cast<Suspect*>(portrait->getProperty("Suspect"));
    if (suspect != m_pHoveredSuspect || !m_pCaption) {
        removeCaption();
        m_pCaption = new Label(suspect->sDisplayName.c_str(), 0, 0, DEPTH_CAPTION);
        m_pCaption->setStyle("Dravonik::CurLocation");
        TVK::SmartPtr<Image> background = createImage(m_pCaption->getWidth() + 2 * CAPTION_BORDER,
                                                      m_pCaption->getHeight() + 2 * CAPTION_BORDER, false);
        background->setHotspot(CAPTION_BORDER, CAPTION_BORDER);
        background->setAlpha(CAPTION_OPACITY);
        m_pCaption->setBackground(background);
        addSprite(TVK::SmartPtr<Sprite>(m_pCaption));
    }
    // The caption sits 25 pixels right of and below the pointer, pushed left so it ends by x 795.
    // At x 700 with width 120 it would end at 845, so left becomes 675.
    int32_t left = x + CAPTION_OFFSET;
    const int32_t width = m_pCaption->getWidth();
    if (left + width > CAPTION_RIGHT_LIMIT)
        left = CAPTION_RIGHT_LIMIT - width;
    m_pCaption->setPosition(left, y + CAPTION_OFFSET);
    m_pHoveredSuspect = suspect;
    return false;
}

// Only button values with bit 1 set are handled, and every click returns true. The click sound
// plays for any portrait, even one whose suspect has no caption.
bool SummaryMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (!(button & 1))
        return true;
    TVK::SmartPtr<Sprite> portrait =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lPortraits, false, 0);
    if (!portrait)
        return true;
    Suspect* suspect = static_cast<Suspect*>(portrait->getProperty("Suspect"));
    getApp()->playSample(getSample("sfx_click"), 0, -1);
    // A suspect without a caption has nothing to say: a pop-up of no page
    // would end while it is being pushed.
    if (suspect->sCaption.isEmpty())
        return true;
    SpeechPopup* popup = new SpeechPopup(suspect->sCaption.c_str(), suspect->sName.c_str());
    // The pop-up is moved to (400, 300), given a full-screen overlay and pushed as a new mode
    // above the summary.
    popup->moveTo(Point(400.0f, 300.0f));
    popup->setFullScreenOverlay(true);
    getApp()->pushMode(popup);
    return true;
}

// The continue button sends ID_CONTINUE, which ends the summary; any other id is ignored.
void SummaryMode::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == ID_CONTINUE)
        endMode();
}
