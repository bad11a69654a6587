// The differences scene's script, its differences with their picture
// variants, the picture pair and the list markers.
#include "comparemode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "magglass.h"
#include "scriptlinereader.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

// A differences scene script, "compare%s.txt": a token file ("#" comments,
// blank-separated tokens, the key compared lower-cased; any other key is
// refused). The current difference is the one made by the last "object" or
// "pipes" line, or by a "deerstalkerhat" line that placed the hat; the keys
// marked * act on it. A pattern names a patch picture with one "%c" for the
// picture letter ("door_%c": "door_a_2_p", "door_b_1_f", ...).
//   pictures <imageA> <imageB> [<x> [<y>]]   the pair; (x, y) is A's hot spot
//   music <pattern> <count>                  the playlist
//   hidesuspects                             no suspects row
//   animation <name>                         played over both pictures
//   startspeech <text...>, endspeech <text...>
//   object <points> <pattern> <name>[%<plural>]
//   link* <points> <pattern> <name...>       a further patch of it
//   vanishmode* 0 | 1                        its last patch flies or fades
//   pipes <pattern>, deerstalkerhat <pattern>
//   speech* <text...>, speechlastclue*, imgspeech* <picture>
//   suspect* <name>, puzzle* <id> [<speech...>]
//   finalpuzzle <id>, puzzlespeech <id> <text...>
//   suspectspeech | hiddensuspectspeech <name> <text...>
//   randomfixlayout <n>
// A damaged line throws FatalErrorException naming the script, the line and
// the problem; so do a puzzle id that is no row of the launch table, points
// outside 0 to Limits::MAX_POINTS, a suspect without a portrait and a script
// without an "object" line. Suspect names and puzzle ids are
// compared lower-cased.

namespace {

const int32_t PICTURE_DEPTH = 6;
const int32_t ANIMATION_DEPTH = 7;
const int32_t PATCH_DEPTH = 8;
const int32_t MARKER_X = 12;
const int32_t MARKER_Y = 193;
const int32_t MARKER_STEP = 17;
const int32_t MARKER_DEPTH = 168;

const char* const LETTERS = "ab";

// Exactly one "%c" and no other conversion: the pattern is filled in
// textually, never used as a format.
bool isPattern(const TVK::String& pattern)
{
    const int32_t at = pattern.find("%c");
    if (at < 0)
        return false;
    const TVK::String rest = pattern.left(at) + pattern.mid(at + 2);
    return rest.findChar('%') < 0;
}

TVK::String fillPattern(const TVK::String& pattern, char letter)
{
    return pattern.replaceFirst("%c", TVK::String(letter).c_str());
}

TVK::String variantBase(const TVK::String& pattern, char letter, int variant)
{
    return fillPattern(pattern, letter) + TVK::String::format("_%d", variant);
}

}  // namespace

class CompareScriptReader {
public:
    CompareScriptReader(CompareMode* scene, const TVK::String& text, const TVK::String& fileName)
        : m_pScene(scene), m_reader(text, fileName, "scene script"), m_pClue(nullptr), m_nPipesLine(0)
    {
    }

    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            if (m_reader.getTokens().size() == 0)
                continue;
            const TVK::String key = m_reader.token(0).toLower();
            if (!m_pScene->readSharedKey(m_reader, key))
                readLine(key);
        }
        // A scene without a difference would end as soon as it opens.
        if (m_pScene->m_lLines.isEmpty())
            m_reader.fail("no \"object\" line: the scene has nothing to find");
    }

private:
    void readLine(const TVK::String& key)
    {
        CompareMode* s = m_pScene;
        if (key == "hidesuspects")
            s->m_bShowSuspects = false;
        else if (key == "animation")
            readAnimation();
        else if (key == "startspeech")
            readStartSpeech();
        else if (key == "object")
            readObject();
        else if (key == "link")
            readLink();
        else if (key == "vanishmode")
            readVanishMode();
        else if (key == "pipes")
            readPipes();
        else if (key == "deerstalkerhat")
            readHat();
        else if (key == "speech")
            current()->sSpeech = m_reader.textFrom(1);
        else if (key == "speechlastclue")
            current()->bSpeechLastClue = true;
        else if (key == "imgspeech")
            readSpeechPicture();
        else if (key == "suspect")
            readSuspect();
        else if (key == "puzzle")
            readPuzzle();
        else if (key == "suspectspeech" || key == "hiddensuspectspeech")
            readSuspectSpeech(key == "suspectspeech");
        else if (key == "randomfixlayout")
            readFixedLayout();
        else
            m_reader.failUnknownKeyword();
    }

    // The line after its key, as written.
    TVK::String rawRest() const
    {
        const TVK::String line = m_reader.getLine().trim();
        const int32_t keyLength = m_reader.token(0).length();
        return line.length() > keyLength ? line.mid(keyLength).trim() : TVK::String();
    }

    Clue* current() const
    {
        if (!m_pClue)
            m_reader.fail(TVK::String::format(
                "\"%s\" needs a difference made by an \"object\" line before it (pClue)", m_reader.token(0).c_str()));
        return m_pClue;
    }

    // The pattern of token i, checked: one "%c", and a picture of at least
    // one variant, each lying over one of the pictures.
    TVK::String pattern(int32_t i)
    {
        const TVK::String text = m_reader.token(i);
        const TVK::String keyword = m_reader.token(0);
        const char* key = keyword.c_str();
        if (!isPattern(text))
            m_reader.fail(TVK::String::format(
                "\"%s\": the picture pattern \"%s\" must hold one \"%%c\" for the picture letter and no other \"%%\"",
                key, text.c_str()));
        const int variants = m_pScene->countPictureVariants(text);
        if (variants == 0)
            m_reader.fail(TVK::String::format("\"%s\": Images not found for %s: no \"%s_1_p\" or \"%s_1_f\" "
                                              "(nTotalImgs > 0)",
                                              key, text.c_str(), fillPattern(text, 'a').c_str(),
                                              fillPattern(text, 'b').c_str()));
        for (int v = 1; v <= variants; ++v) {
            const TVK::String base = variantBase(text, m_pScene->pickPictureSide(text, v), v);
            if (base.find("_a_") < 0 && base.find("_b_") < 0)
                m_reader.fail(TVK::String::format("\"%s\": Difference image '%s' doesn't contain _a_ or _b_", key,
                                                  base.c_str()));
        }
        return text;
    }

    Clue* makeListed(int32_t points, const TVK::String& image, const TVK::String& name, int32_t kind)
    {
        if (m_pScene->m_nNextId >= CompareMode::MOST_CLUES)
            m_reader.fail(TVK::String::format("\"%s\": a scene holds at most %d differences (nData < 0x100)",
                                              m_reader.token(0).c_str(), static_cast<int>(CompareMode::MOST_CLUES)));
        Clue* pClue = m_pScene->createClue(points, image, name, kind);
        pClue->nId = m_pScene->m_nNextId++;
        return pClue;
    }

    // ---- Keys

    void readStartSpeech()
    {
        m_reader.textFrom(1);
        m_pScene->queueScriptSpeech(rawRest(), "");
    }

    void readAnimation()
    {
        m_reader.needTokens(2, "an animation");
        const TVK::String name = m_reader.token(1);
        if (!m_pScene->getApp()->hasResource(name))
            m_reader.fail(TVK::String::format("\"animation\": no animation \"%s\"", name.c_str()));
        m_pScene->addPictureAnimation(name);
    }

    void readObject()
    {
        m_reader.needTokens(4, "points, a picture pattern and a name");
        const int32_t points = m_reader.pointsAt(1);
        const TVK::String image = pattern(2);
        TVK::List<TVK::String> parts = m_reader.getRest(3).split("%");
        if (parts.size() != 1 && parts.size() != 2)
            m_reader.fail(TVK::String::format(
                "\"object\": expected <name> or <name>%%<plural>, found %d names (lObjectData.size() == 2)",
                parts.size()));
        const TVK::String name = parts.first().trim();
        TVK::String plural = parts.last().trim();
        if (plural.isEmpty())
            plural = name;
        Clue* pClue = makeListed(points, image, name, Clue::KIND_NORMAL);
        m_pScene->m_lClues.prepend(pClue);
        m_pClue = pClue;

        ClueIndex* line = m_pScene->findLine(name);
        if (!line) {
            line = new ClueIndex(name, plural);
            m_pScene->m_lLines.append(line);
        }
        ++line->nTotal;
    }

    void readLink()
    {
        Clue* owner = current();
        m_reader.needTokens(4, "points, a picture pattern and a name");
        const int32_t points = m_reader.pointsAt(1);
        Clue* patch = m_pScene->createClue(points, pattern(2), m_reader.getRest(3), Clue::KIND_NORMAL);
        owner->lLinked.append(patch);
    }

    void readVanishMode()
    {
        Clue* owner = current();
        m_reader.needTokens(2, "0 or 1");
        const int32_t n = m_reader.integerAt(1, TVK::String(), "the vanish mode");
        if (n < 0 || n >= Clue::VANISH_COUNT)
            m_reader.fail(TVK::String::format("\"vanishmode\": expected 0 (fly) or 1 (fade), found %d "
                                              "(nVanishType < VT_COUNT)",
                                              n));
        Clue* patch = owner->lLinked.isEmpty() ? owner : owner->lLinked.last();
        patch->nVanishType = n;
    }

    void readPipes()
    {
        m_reader.needTokens(2, "a picture pattern");
        // The pipes tutorial points at the one pipes difference.
        if (m_nPipesLine > 0)
            m_reader.fail(TVK::String::format("\"pipes\": the scene has its pipes from line %d already "
                                              "(lRects.size() < 2)",
                                              m_nPipesLine));
        const TVK::String image = pattern(1);
        Clue* pClue = makeListed(0, image, image, Clue::KIND_PIPES);
        m_pScene->m_lClues.prepend(pClue);
        m_pClue = pClue;
        m_nPipesLine = m_reader.getTextLine();
    }

    // At most one counted scene of a case hides the hat.
    void readHat()
    {
        m_reader.needTokens(2, "a picture pattern");
        const TVK::String image = pattern(1);
        if (g_bHatPlaced)
            return;
        const int32_t left = g_nCountedScenes > 0 ? g_nCountedScenes : 0;
        if (m_pScene->m_random.nextInt(0, left) != 0)
            return;
        Clue* hat = m_pScene->createClue(0, image, image, Clue::KIND_HAT);
        m_pScene->m_lClues.append(hat);
        m_pClue = hat;
        g_bHatPlaced = true;
    }

    void readSpeechPicture()
    {
        Clue* owner = current();
        m_reader.needTokens(2, "a picture");
        owner->sImgSpeech = m_reader.token(1);
    }


    void readSuspect()
    {
        Clue* owner = current();
        m_reader.needTokens(2, "a suspect's name");
        // One suspect per difference: a second would keep the first from
        // ever running out of clues.
        if (owner->pSuspect)
            m_reader.fail(TVK::String::format("\"suspect\": the difference already implicates \"%s\"",
                                              owner->pSuspect->sName.c_str()));
        Suspect* suspect = m_pScene->getScriptSuspect(m_reader, m_reader.token(1));
        ++suspect->nCluesLeft;
        ++suspect->nCluesTotal;
        owner->pSuspect = suspect;
    }

    void readPuzzle()
    {
        Clue* owner = current();
        m_reader.needTokens(2, "a puzzle id");
        if (owner->pPuzzle)
            m_reader.fail(TVK::String::format("\"puzzle\": the difference already waits for \"%s\"",
                                              owner->pPuzzle->sName.c_str()));
        PuzzleReference* reference = m_pScene->getPuzzleReference(m_reader.puzzleIdAt(1).toLower().c_str());
        ++reference->nUsers;
        const TVK::String speech = m_reader.getRest(2);
        if (!speech.isEmpty())
            reference->sPuzzleSpeech = speech;
        owner->pPuzzle = reference;
    }

    void readSuspectSpeech(bool both)
    {
        m_reader.needTokens(3, "a suspect's name and a text");
        Suspect* suspect = m_pScene->getScriptSuspect(m_reader, m_reader.token(1));
        const TVK::String text = m_reader.getRest(2);
        if (both)
            suspect->sSpeech = text;
        // The caption the profile keeps for the implicated suspect.
        suspect->sCaption = text;
    }

    void readFixedLayout()
    {
        m_reader.needTokens(2, "the number of layouts");
        const int32_t n = m_reader.integerAt(1, TVK::String(), "the number of layouts");
        m_pScene->m_nScriptValue = m_pScene->m_random.nextInt(1, n < 2 ? 1 : n);
    }

    CompareMode* m_pScene;
    ScriptLineReader m_reader;
    Clue* m_pClue;
    int32_t m_nPipesLine;
};

bool CompareMode::readSharedKey(const ScriptLineReader& reader, const TVK::String& key)
{
    if (key == "pictures") {
        reader.needTokens(3, "two pictures");
        const TVK::String a = reader.token(1);
        const TVK::String b = reader.token(2);
        for (const TVK::String& name : {a, b})
            if (!getApp()->hasImage(name))
                reader.fail(TVK::String::format("\"pictures\": no picture \"%s\"", name.c_str()));
        const int32_t x = reader.getTokens().size() > 3 ? reader.integerAt(3, TVK::String(), "the hot spot") : 0;
        const int32_t y = reader.getTokens().size() > 4 ? reader.integerAt(4, TVK::String(), "the hot spot") : 0;
        setPictures(a, b, x, y);
    } else if (key == "music") {
        reader.needTokens(3, "a name pattern and a count");
        const TVK::String name = reader.token(1);
        const int32_t count = reader.integerAt(2, TVK::String(), "the count");
        if (isSubScene()) {
            // Started again when a sub-mode reports back to a silent scene.
            m_sMusicFormat = name;
            m_nMusicCount = count;
        } else {
            setMusicPlaylist(name.c_str(), count);
        }
    } else if (key == "finalpuzzle") {
        reader.needTokens(2, "a puzzle id");
        getPuzzleReference(reader.puzzleIdAt(1).toLower().c_str());
    } else if (key == "puzzlespeech") {
        reader.needTokens(3, "a puzzle id and a text");
        getPuzzleReference(reader.puzzleIdAt(1).toLower().c_str())->sPuzzleSpeech = reader.getRest(2);
    } else if (key == "endspeech") {
        m_sEndSpeech = reader.textFrom(1);
    } else {
        return false;
    }
    return true;
}

void CompareMode::loadScene(const char* sceneName)
{
    TVK_TRACE();
    const TVK::String fileName = TVK::String::format("compare%s.txt", sceneName);
    readScript(getApp()->getResource(fileName)->asText(fileName), fileName);
}

void CompareMode::readScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    seedSceneRandom(m_sSceneName.c_str());
    CompareScriptReader(this, text, fileName).read();
    if (!m_pPictureA)
        TVK_THROWF(TVK::FatalErrorException, "scene script \"%s\": no \"pictures\" line names the picture pair",
                   fileName.c_str());
    createListMarkers(m_lLines.size(), MARKER_DEPTH);
}

int CompareMode::countPictureVariants(const TVK::String& pattern)
{
    GameApp* app = getApp();
    int k = 1;
    for (;; ++k) {
        bool any = false;
        for (const char* letter = LETTERS; *letter && !any; ++letter) {
            const TVK::String base = variantBase(pattern, *letter, k);
            any = app->hasImage(base + "_p") || app->hasImage(base + "_f");
        }
        if (!any)
            break;
    }
    return k - 1;
}

char CompareMode::pickPictureSide(const TVK::String& pattern, int variant)
{
    GameApp* app = getApp();
    for (const char* letter = LETTERS; *letter; ++letter) {
        const TVK::String base = variantBase(pattern, *letter, variant);
        if (app->hasImage(base + "_p") || app->hasImage(base + "_f"))
            return *letter;
    }
    TVK_THROWF(TVK::FatalErrorException, "Invalid rand sequence for: %s, at position %d.", pattern.c_str(), variant);
}

Clue* CompareMode::createClue(int points, const TVK::String& pattern, const TVK::String& name, int kind)
{
    TVK_TRACE();
    GameApp* app = getApp();
    Clue* pClue = new Clue();
    pClue->nPoints = points;
    pClue->sName = name;
    pClue->nKind = kind;

    const int32_t variants = countPictureVariants(pattern);
    if (variants == 0) {
        GameApp::log("Images not found for %s\n", pattern.c_str());
        delete pClue;
        TVK_THROW(TVK::AssertFailException, "nTotalImgs > 0");
    }
    // The draw happens even under a fixed layout, so later draws stay the
    // same; the layout picks matching variants of every difference.
    int32_t variant = m_random.nextInt(1, variants);
    if (kind != Clue::KIND_HAT && m_nScriptValue > 0 && m_nScriptValue <= variants)
        variant = m_nScriptValue;
    pClue->sImage = variantBase(pattern, pickPictureSide(pattern, variant), variant);
    const TVK::String found = pClue->sImage + "_f";
    const TVK::String lying = pClue->sImage + "_p";
    const TVK::String shown = app->hasImage(lying) ? lying : found;

    // The letter does not name the picture: "_b_" patches lie over the
    // upper picture A, "_a_" ones over the lower picture B.
    int32_t y = 0;
    if (shown.find("_b_") >= 0) {
        y = PICTURE_A_Y;
    } else if (shown.find("_a_") >= 0) {
        y = PICTURE_B_Y;
    } else {
        delete pClue;
        TVK_THROWF(TVK::FatalErrorException, "Difference image '%s' doesn't contain _a_ or _b_", pattern.c_str());
    }
    pClue->pSprite = new Sprite(shown.c_str(), PICTURE_X, y, PATCH_DEPTH);
    pClue->pSprite->setScale(0.5f);
    addSprite(pClue->pSprite);

    // Drawn at half size from the picture's corner.
    const Rect r = pClue->pSprite->getImage()->getPictureRect();
    const Rect half(r.left / 2, r.top / 2, r.right / 2, r.bottom / 2);
    pClue->rcArea = Rect(half.left + PICTURE_X, half.top + y, half.right + PICTURE_X, half.bottom + y);
    addLensSprite(m_pLensA, pClue->pSprite, LENS_FOUND, false);
    addLensSprite(m_pLensB, pClue->pSprite, LENS_FOUND, false);
    return pClue;
}

void CompareMode::setPictures(const TVK::String& imageA, const TVK::String& imageB, int x, int y)
{
    TVK_TRACE();
    for (TVK::SmartPtr<Sprite>* picture : {&m_pPictureA, &m_pPictureB}) {
        if (!*picture)
            continue;
        for (MagnifyingGlass* lens : {m_pLensA, m_pLensB})
            if (lens)
                lens->removeSprite(*picture);
        removeSprite(*picture);
        *picture = nullptr;
    }
    m_nPictureOffset = PICTURE_OFFSET;

    TVK::SmartPtr<Image> pictureA = loadImage(imageA);
    // Its own copy: the cached picture may also be picture B.
    if (x != 0 || y != 0) {
        pictureA = pictureA->clone();
        pictureA->setHotspot(2 * x, 2 * y);
    }
    m_pPictureA = new Sprite(pictureA, PICTURE_X, PICTURE_A_Y, PICTURE_DEPTH);
    m_pPictureA->setScale(0.5f);
    addSprite(m_pPictureA);
    addLensSprite(m_pLensA, m_pPictureA, LENS_PICTURE, false);

    m_pPictureB = new Sprite(imageB.c_str(), PICTURE_X, PICTURE_B_Y, PICTURE_DEPTH);
    m_pPictureB->setScale(0.5f);
    addSprite(m_pPictureB);
    addLensSprite(m_pLensB, m_pPictureB, LENS_PICTURE, false);
}

void CompareMode::addPictureAnimation(const TVK::String& name)
{
    TVK_TRACE();
    m_bAnimationPlaying = true;
    for (MagnifyingGlass* lens : {m_pLensA, m_pLensB}) {
        TVK::SmartPtr<AnimSprite> animation(new AnimSprite(getApp()->getAnimation(name), 0, 0, 1000));
        animation->addController(new SCPlayAnimation(false));
        animation->setPosition(PICTURE_X, lens == m_pLensA ? PICTURE_A_Y : PICTURE_B_Y);
        animation->setDepth(ANIMATION_DEPTH);
        animation->setScale(0.5f);
        TVK::SmartPtr<Sprite> sprite(animation.get());
        addSprite(sprite);
        addLensSprite(lens, sprite, LENS_ANIMATION, false);
    }
}

void CompareMode::createListMarkers(int count, int depth)
{
    removeSprites(m_lFreeMarkers);
    m_lFreeMarkers.clear();
    for (int k = 0; k < count; ++k) {
        TVK::SmartPtr<Sprite> marker(new Sprite("mag_glass_list_active", MARKER_X, MARKER_Y + MARKER_STEP * k, depth));
        addSprite(marker);
        m_lFreeMarkers.append(marker);
    }
}
