#include "comparepicture.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "magglass.h"
#include "scriptlinereader.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "color.h"
#include "flashsprite.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

// A picture-pair script, named after the scene ("c04painting.txt"): a token
// file like the differences scene's ("#" comments, blank-separated tokens,
// the key compared lower-cased; any other key is refused). The current
// difference is the one made by the last "diff" line; the keys marked * act
// on it. Corners are pixels of the full-size picture; picture 0 is the upper
// one, any other number the lower one.
//   pictures <imageA> <imageB> [<x> [<y>]]
//   diff <name> <picture> <x1> <y1> <x2> <y2>
//        [<ox1> <oy1> <ox2> <oy2> <dx> <dy>]   the twin's corners in the other
//                                              picture and the offset of its
//                                              stroke
//   desc* <text...>                            its list line
//   flashanimation* <movie>                    a movie circles it
//   centeranimation*                           its stroke at the area's centre
//   music <pattern> <count>, finalpuzzle <id>, puzzlespeech <id> <text...>,
//   endspeech <text...>
// <name> is a whole number: 0 or more draws that stroke of the scene's
// "<scene>_stroke.template", a negative one the brush circle. A damaged line
// throws FatalErrorException naming the script, the line and the problem; so
// do a puzzle id that is no row of the launch table and a script without a
// "diff" line.

namespace {

const int32_t MARKER_DEPTH = 4;
const int32_t LINE_MARKER_DEPTH = 3;
const int32_t LINE_LABEL_DEPTH = 4;
const int32_t CIRCLE_DEPTH = 7;
const int32_t HUD_BUTTON_DEPTH = 153;
const int32_t MARKER_HOTSPOT_X = 21;
const int32_t MARKER_HOTSPOT_Y = 20;
// The count before the first find is set smaller than after it.
const int32_t FIRST_LEFT_LABEL_WIDTH = 110;
const int32_t FIRST_LEFT_LABEL_FONT_SIZE = 15;
// A circle made while effects are skipped is shown as it ends.
const float SKIP_TO_END = 1000.0f;

const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const struct {
    const char* scene;
    int tip;
} SCENE_TIPS[] = {{"c03revolver", 53}, {"c04painting", 54}};

bool overlapsStrictly(const Rect& area, const Rect& r)
{
    return area.left < r.right && r.left < area.right && area.top < r.bottom && r.top < area.bottom;
}

// Halves of a length as the circles centre themselves.
int32_t middle(int32_t low, int32_t high)
{
    return low + (high - low) / 2;
}

}  // namespace

DifferenceItem::DifferenceItem() : pOther(nullptr), nOtherDx(0), nOtherDy(0), bCenter(false), nId(-1), nLine(0)
{
}

DifferenceItem::~DifferenceItem()
{
    delete pOther;
}

class PictureScriptReader {
public:
    PictureScriptReader(ComparePicture* scene, const TVK::String& text, const TVK::String& fileName)
        : m_pScene(scene), m_reader(text, fileName, "scene script"), m_pItem(nullptr)
    {
    }

    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            if (m_reader.getTokens().size() == 0)
                continue;
            const TVK::String key = m_reader.token(0).toLower();
            if (m_pScene->readSharedKey(m_reader, key))
                continue;
            if (key == "diff")
                readDifference();
            else if (key == "desc")
                current()->sDesc = m_reader.textFrom(1);
            else if (key == "flashanimation")
                readMovie();
            else if (key == "centeranimation")
                current()->bCenter = true;
            else
                m_reader.failUnknownKeyword();
        }
        // A scene without a difference would end as soon as it opens.
        if (m_pScene->m_lItems.isEmpty())
            m_reader.fail("no \"diff\" line: the scene has nothing to find");
    }

private:
    DifferenceItem* current() const
    {
        if (!m_pItem)
            m_reader.fail(TVK::String::format("\"%s\" needs a difference made by a \"diff\" line before it (pDiffItem)",
                                              m_reader.token(0).c_str()));
        return m_pItem;
    }

    int32_t number(int32_t i) const { return m_reader.integerAt(i, TVK::String(), "a corner"); }

    void readDifference()
    {
        const int32_t have = m_reader.getTokens().size();
        if (have < 7 || (have > 7 && have < 13))
            m_reader.fail(TVK::String::format(
                "\"diff\" needs a name, a picture and four corners, or six numbers more for the other picture: "
                "List index out of range : %d (have %d)",
                have, have));
        DifferenceItem* item = new DifferenceItem();
        m_pScene->m_lItems.append(item);
        item->nId = m_pScene->m_nNextId++;
        item->nLine = m_reader.getTextLine();
        item->sName = TVK::String::format("%d", m_reader.integerAt(1, TVK::String(), "the stroke"));
        // Any picture but 0 is the lower one, and its twin the upper one.
        const bool lower = m_reader.integerAt(2, TVK::String(), "the picture") != 0;
        item->rcArea = ComparePicture::pictureArea(number(3), number(4), number(5), number(6),
                                                   lower ? ComparePicture::AREA_B_Y : ComparePicture::AREA_A_Y);
        if (have >= 13) {
            item->pOther = new Rect(ComparePicture::pictureArea(
                number(7), number(8), number(9), number(10),
                lower ? ComparePicture::AREA_A_Y : ComparePicture::AREA_B_Y));
            item->nOtherDx = m_reader.integerAt(11, TVK::String(), "the offset");
            item->nOtherDy = m_reader.integerAt(12, TVK::String(), "the offset");
        }
        m_pItem = item;
    }

    void readMovie()
    {
        DifferenceItem* item = current();
        m_reader.needTokens(2, "a movie");
        item->sFlash = m_reader.getRest(1);
    }

    ComparePicture* m_pScene;
    ScriptLineReader m_reader;
    DifferenceItem* m_pItem;
};

ComparePicture::ComparePicture(const char* sceneName, const char* title, const char* text, bool subScene)
    : CompareMode(sceneName, title, text, subScene)
{
}

ComparePicture::~ComparePicture()
{
    m_lItems.deleteAll();
}

Rect ComparePicture::pictureArea(int x1, int y1, int x2, int y2, int32_t top)
{
    const Rect r(x1, y1, x2, y2);
    return Rect(r.left / 2 + AREA_X, r.top / 2 + top, r.right / 2 + AREA_X, r.bottom / 2 + top);
}

void ComparePicture::onBeginMode()
{
    TVK_TRACE();
    GameApp* app = getApp();
    setGameType(gameTypeNames[GAME_TYPE_COMPARE_PICTURE]);
    beginScene();
    createMirrorCursor();
    // After the base's purge of the image cache, or it would go with it.
    TVK::SmartPtr<Image> marker = loadImage("mag_glass_list_active")->clone();
    marker->setHotspot(MARKER_HOTSPOT_X, MARKER_HOTSPOT_Y);
    app->cacheImage("magglass_marker", marker, false);

    if (m_pUi)
        m_pUi->createMagnifierButtons(true, CMD_LENS, HUD_BUTTON_DEPTH);
    createLenses();
    setUpScene();
    makeLeftLabel(m_lItems.size(), FIRST_LEFT_LABEL_WIDTH, FIRST_LEFT_LABEL_FONT_SIZE);

    if (currentPlayer()->hasMinigameState(m_sStepKey))
        restoreState();
    if (parkIfReplayed())
        return;
    showSceneTip();
}

void ComparePicture::showSceneTip()
{
    DravonikPlayer* player = currentPlayer();
    for (const auto& entry : SCENE_TIPS) {
        if (m_sSceneName != entry.scene || player->m_lTipShown.at(entry.tip))
            continue;
        player->m_lTipShown.set(entry.tip, true);
        getApp()->pushMode(new TipMode(getString(TVK::String::format("TIP_%d", entry.tip).c_str()), TIP_X, TIP_Y));
    }
}

void ComparePicture::loadScene(const char* sceneName)
{
    TVK_TRACE();
    const TVK::String fileName = TVK::String(sceneName) + ".txt";
    readScript(getApp()->getResource(fileName)->asText(fileName), fileName);
}

void ComparePicture::readScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    PictureScriptReader(this, text, fileName).read();
    if (!m_pPictureA)
        TVK_THROWF(TVK::FatalErrorException, "scene script \"%s\": no \"pictures\" line names the picture pair",
                   fileName.c_str());
    // A stroke needs the scene's template; named here rather than at the
    // find, which would end the game in the middle of play.
    const TVK::String strokes = m_sSceneName + "_stroke.template";
    for (const TVK::ListNode<DifferenceItem*>* n = m_lItems.getHead(); n; n = n->next) {
        const DifferenceItem* item = n->value;
        if (item->sFlash.isEmpty() && item->sName.toInt() >= 0 && !getApp()->hasResource(strokes))
            TVK_THROWF(TVK::FatalErrorException, "scene script \"%s\" line %d: \"diff\": stroke %s needs the "
                       "template \"%s\"",
                       fileName.c_str(), item->nLine, item->sName.c_str(), strokes.c_str());
    }
    refreshClueList();
}

void ComparePicture::refreshClueList()
{
    createListMarkers(m_lItems.size(), MARKER_DEPTH);
}

void ComparePicture::update(float dt)
{
    TVK_TRACE();
    bool playing = false;
    for (const TVK::ListNode<TVK::SmartPtr<AnimSprite>>* n = m_lStrokes.getHead(); n; n = n->next) {
        n->value->update(dt);
        playing = playing || n->value->isPlaying();
    }
    for (const TVK::ListNode<TVK::SmartPtr<FlashSprite>>* n = m_lMovies.getHead(); n; n = n->next) {
        n->value->update(dt);
        playing = playing || n->value->isPlaying();
    }
    // The lenses show the circles as they are drawn.
    m_bStrokesPlaying = playing;
    CompareMode::update(dt);
}

bool ComparePicture::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button == RIGHT_BUTTON) {
        onCustomMessage(CMD_LENS);
        return true;
    }
    if ((button & WHEEL_BUTTONS) != 0 || !isOverPictures(x, y))
        return true;
    if (m_lItems.isEmpty())
        return false;
    return clickPictures(x, y);
}

bool ComparePicture::clickPictures(int x, int y)
{
    DifferenceItem* item = differenceUnderLens(x, y);
    if (!item)
        item = differenceUnderLens(x, y + PICTURE_OFFSET);
    if (!item)
        item = differenceUnderLens(x, y - PICTURE_OFFSET);
    // The search moved the lenses; they go back where the pointer is.
    placeLenses(x, y);
    if (item) {
        onDifferenceFound(item);
        return true;
    }
    TVK::List<int> ys;
    ys.append(otherY(y, SPLIT_LINE));
    ys.append(y);
    const char* sound = registerWrongClick(x, ys) ? "sfx_lose_time" : "sfx_wrong_click";
    getApp()->playSample(getSample(sound), 0, -1);
    return false;
}

DifferenceItem* ComparePicture::differenceUnderLens(int x, int y)
{
    MagnifyingGlass* lens = lensFor(y, SPLIT_LINE);
    if (!lens)
        return nullptr;
    // Whatever the lens size, the search covers the lens's view.
    lens->moveTo(x, y);
    Rect area;
    lens->getViewRect(area);
    for (const TVK::ListNode<DifferenceItem*>* n = m_lItems.getHead(); n; n = n->next) {
        const DifferenceItem* item = n->value;
        if (overlapsStrictly(area, item->rcArea) || (item->pOther && overlapsStrictly(area, *item->pOther)))
            return n->value;
    }
    return nullptr;
}

void ComparePicture::onDifferenceFound(DifferenceItem* item)
{
    TVK_TRACE();
    takeAndCircle(item);
    addListLine(item, LINE_MARKER_DEPTH, LINE_LABEL_DEPTH, true);
    delete item;
    if (m_lItems.isEmpty())
        finishPlay(true);
    setLeftCount(m_lItems.size());
}

void ComparePicture::takeAndCircle(DifferenceItem* item)
{
    TVK_TRACE();
    const int32_t index = m_lItems.indexOf(item);
    TVK_ASSERT(index >= 0);
    m_lItems.takeAt(index);
    m_lFoundIds.append(item->nId);

    const Rect& own = item->rcArea;
    const int p = own.top < AREA_B_Y ? 0 : 1;
    const int q = 1 - p;
    const int32_t ownCorner = p == 0 ? AREA_A_Y : AREA_B_Y;
    const int32_t otherCorner = p == 0 ? AREA_B_Y : AREA_A_Y;
    // Without its twin's corners the difference lies at the same place of
    // the other picture.
    const int32_t shift = own.bottom <= AREA_B_Y ? PICTURE_OFFSET : -PICTURE_OFFSET;
    const Rect other = item->pOther ? *item->pOther
                                    : Rect(own.left, own.top + shift, own.right, own.bottom + shift);

    if (item->sFlash.isEmpty() && item->sName.toInt() >= 0) {
        int32_t ownX = AREA_X;
        int32_t ownY = ownCorner;
        int32_t otherX = AREA_X + (item->pOther ? item->nOtherDx : 0);
        int32_t otherY = otherCorner + (item->pOther ? item->nOtherDy : 0);
        if (item->bCenter) {
            ownX = middle(own.left, own.right);
            ownY = middle(own.top, own.bottom);
            if (item->pOther) {
                otherX = middle(other.left, other.right) + item->nOtherDx;
                otherY = middle(other.top, other.bottom) + item->nOtherDy;
            } else {
                otherX = ownX;
                otherY = ownY + shift;
            }
        }
        drawStroke(ownX, ownY, p, item->sName);
        drawStroke(otherX, otherY, q, item->sName);
    } else if (!item->sFlash.isEmpty()) {
        circleDifference(own, p, item->sFlash);
        circleDifference(other, q, item->sFlash);
    } else {
        markDifferenceFound(own, p);
        markDifferenceFound(other, q);
    }
}

void ComparePicture::addListLine(const DifferenceItem* item, int32_t markerDepth, int32_t labelDepth, bool pulse)
{
    TVK_TRACE();
    if (m_lFreeMarkers.isEmpty())
        return;
    TVK::SmartPtr<Sprite> marker = m_lFreeMarkers.takeFirst();
    const Point at = marker->getPosition();
    TVK::SmartPtr<Sprite> used(new Sprite("mag_glass_list_active", at, markerDepth));
    used->setOpacity(0.0f);
    used->addController(new SCLinearFade(0.0f, 1.0f, LINE_EFFECT_TIME));
    addSprite(used);
    marker->addController(new SCLinearFade(1.0f, 0.0f, LINE_EFFECT_TIME));
    if (m_bSkipEffects) {
        used->finishControllers();
        marker->finishControllers();
    }

    const TVK::String text = getString(item->sDesc.c_str());
    TVK::SmartPtr<Label> label(new Label("", 0, 0, labelDepth));
    setFittedText(label.get(), text, LINE_WIDTH, LINE_FONT_SIZE);
    if (TVK::SmartPtr<Image> picture = label->getImage())
        picture->setHotspot(0, picture->getHeight() / 2);
    const int32_t markerHeight = used->getImage() ? used->getImage()->getHeight() : 0;
    label->setPosition(static_cast<int32_t>(at.x) + LINE_TEXT_GAP,
                       static_cast<int32_t>(at.y) + markerHeight / 2 - LINE_TEXT_RISE);
    label->setOpacity(0.0f);
    label->addController(new SCDelayController(LINE_FADE_DELAY, new SCLinearFade(0.0f, 1.0f, LINE_EFFECT_TIME)));
    addSprite(TVK::SmartPtr<Sprite>(label.get()));
    m_lLineLabels.append(label);
    if (m_bSkipEffects) {
        label->finishControllers();
        return;
    }
    if (!pulse)
        return;
    pulseListLine(label.get());
}

void ComparePicture::finishPlay(bool sting)
{
    setClockRunning(false);
    m_fEndDelay = m_bSkipEffects ? 0.0f : END_DELAY;
    // Without final puzzles the end delay leads straight to the end: the end
    // speech is heard now or never.
    if (!m_sEndSpeech.isEmpty() && m_lPuzzleRefs.isEmpty()) {
        queueScriptSpeech(m_sEndSpeech, "");
        m_sEndSpeech = "";
    }
    if (sting)
        playSolvedSting();
}

void ComparePicture::addCircleSprite(const TVK::SmartPtr<Sprite>& sprite, int picture)
{
    sprite->setScale(0.5f);
    addSprite(sprite);
    addLensSprite(picture == 0 ? m_pLensA : m_pLensB, sprite, LENS_ANIMATION, false);
}

void ComparePicture::markDifferenceFound(const Rect& area, int picture)
{
    TVK_TRACE();
    if (!m_bSkipEffects)
        getApp()->playSample(getSample("sfx_circle_item"), 0, -1);
    TVK::SmartPtr<AnimSprite> brush(
        new AnimSprite(getApp()->getAnimation("pz_brushstroke.anim"), middle(area.left, area.right),
                       middle(area.top, area.bottom), CIRCLE_DEPTH));
    m_lStrokes.append(brush);
    brush->play("default", 0.0f, -1);
    addCircleSprite(TVK::SmartPtr<Sprite>(brush.get()), picture);
    if (m_bSkipEffects)
        brush->update(SKIP_TO_END);
}

void ComparePicture::circleDifference(const Rect& area, int picture, const TVK::String& movie)
{
    TVK_TRACE();
    GameApp* app = getApp();
    TVK::String name = movie;
    if (!app->hasResource(name) && app->hasResource(name + ".swf"))
        name = name + ".swf";
    if (!app->hasResource(name)) {
        GameApp::log("Scene %s: no movie \"%s\"; the difference is circled by the brush\n", m_sSceneName.c_str(),
                     movie.c_str());
        markDifferenceFound(area, picture);
        return;
    }
    if (!m_bSkipEffects)
        app->playSample(getSample("sfx_circle_item"), 0, -1);
    const int32_t cx = middle(area.left, area.right);
    const int32_t cy = middle(area.top, area.bottom);
    TVK::SmartPtr<FlashSprite> circle(new FlashSprite(name, cx, cy, CIRCLE_DEPTH, true));
    m_lMovies.append(circle);
    addCircleSprite(TVK::SmartPtr<Sprite>(circle.get()), picture);
    // The centre of its half-size picture on the area's centre.
    const Point size = circle->getMovieSize();
    circle->setPosition(static_cast<float>(cx) - size.x * 0.25f, static_cast<float>(cy) - size.y * 0.25f);
    circle->rewind();
    if (m_bSkipEffects) {
        circle->gotoFrame(circle->getTotalFrames() - 1);
        circle->update(0.0f);
        return;
    }
    circle->play();
}

void ComparePicture::drawStroke(int x, int y, int picture, const TVK::String& name)
{
    TVK_TRACE();
    GameApp* app = getApp();
    if (!m_bSkipEffects)
        app->playSample(getSample("sfx_circle_item"), 0, -1);
    // One template per scene draws all its strokes; the number picks one.
    TVK::List<TVK::String> params;
    params.append(m_sSceneName);
    params.append(name);
    const TVK::String key = m_sSceneName + "_stroke_" + name;
    TVK::SmartPtr<AnimSprite> stroke(new AnimSprite(
        app->getAnimationWithParams(m_sSceneName + "_stroke.template", key.c_str(), params), x, y, CIRCLE_DEPTH));
    addCircleSprite(TVK::SmartPtr<Sprite>(stroke.get()), picture);
    m_lStrokes.append(stroke);
    stroke->play("default", 0.0f, -1);
    if (m_bSkipEffects)
        stroke->update(SKIP_TO_END);
}

bool ComparePicture::showHint()
{
    TVK_TRACE();
    if (m_lItems.isEmpty())
        return false;
    const Rect& r = pickRandomItem(m_lItems)->rcArea;
    if (m_pUi)
        m_pUi->playHintEffect(middle(r.left, r.right), middle(r.top, r.bottom));
    return true;
}

void ComparePicture::saveState()
{
    TVK_TRACE();
    PlayMode::saveState();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    state->m_lValues.assign(m_lFoundIds);
}

void ComparePicture::restoreState()
{
    TVK_TRACE();
    PlayMode::restoreState();
    const TVK::List<int32_t> values = currentPlayer()->getMinigameState(m_sStepKey)->m_lValues;
    // Every saved find is replayed, the last one too. A sub-scene remade by
    // its replaying owner stays in the skipped state, which then parks it.
    const bool skipping = isSubScene() && m_bSkipEffects;
    m_bSkipEffects = true;
    for (const TVK::ListNode<int32_t>* n = values.getHead(); n; n = n->next) {
        DifferenceItem* item = nullptr;
        for (const TVK::ListNode<DifferenceItem*>* i = m_lItems.getHead(); i && !item; i = i->next)
            if (i->value->nId == n->value)
                item = i->value;
        if (!item) {
            GameApp::log("Scene %s: saved find %d names no difference left to find; skipped\n",
                         m_sSceneName.c_str(), n->value);
            continue;
        }
        onDifferenceFound(item);
    }
    m_bSkipEffects = skipping;
}
