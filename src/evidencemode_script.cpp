// The hidden-object scene's script, its objects and the list of groups.
#include "evidencemode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "magglass.h"
#include "scriptlinereader.h"

#include "font.h"
#include "gameapp.h"
#include "helpers.h"
#include "image.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

// A scene script, "evidence%s.txt": a token file ("#" comments, blank-
// separated tokens, the key compared lower-cased; any other key is
// refused). The current group is the one named by the last "evidence" or
// "sequentialevidence" line; the keys marked * act on it.
//   background <image>                      the scene picture
//   animation <name.anim>                   an animation over it
//   music <pattern> <count>                 the playlist
//   evidence <name...>                      a group of the list (made when new)
//   sequentialevidence <parent>%<child>     a group shown once its parent is
//                                           complete (one name: both)
//   plural* | speech* <text...>, imgspeech* <picture>
//   item* | sequentialitem* <points> <image> [AddGlow | EndMapSpeech <text...>
//                                            | <text...>]
//   pipes <image>, deerstalkerhat <image>   the hint pipe, the case's hat
//   startspeech <text...>, endspeech <text...>
//   suspect* <name>, puzzle* <id> [<speech...>], puzzlespeechsprite* <picture>
//   silhouette* <image>
//   suspectspeech | hiddensuspectspeech <name> <text...>
//   evidencespeechmark | evidencespeechsprite <speech> <text...>
//   evidencespeech* | evidencespeechnocount* <speech>
//   evidencespeechaddcount <speech> <n>, evidencespeechlink <speech> <other>
//   finalpuzzle <id> [<speech...>], finalpuzzlespeech <id> <picture>
//   randomfixlayout <n>
//   hidesuspects, nosummaryscreen, nospawnscore, fastending, noflyitems,
//   noshowlabels
// A damaged line throws FatalErrorException naming the script, the line and
// the problem; so do a puzzle id that is no row of the launch table, points
// outside 0 to Limits::MAX_POINTS, a suspect without a portrait and a script
// without an object to find.

namespace {

// Layout of the list of groups: entry i is placed at x LABEL_X and y LABEL_Y + LABEL_STEP * i, so
// the third entry (i = 2) sits at y 190 + 44 = 234, and its strikethrough sprite sits
// STRIKE_OFFSET lower, at 247.
const int32_t LABEL_X = 15;
const int32_t LABEL_Y = 190;
const int32_t LABEL_STEP = 22;
const int32_t LABEL_DEPTH = 162;
const int32_t STRIKE_OFFSET = 13;
const int32_t STRIKE_DEPTH = 161;
// Width and font that fitFontToWidth in makeEvidenceLabel uses to fit an entry's text.
const int32_t LABEL_WIDTH = 150;
const int LABEL_FONT_SIZE = 18;
const char* const LABEL_FONT = "myriad.ttf";
// In silhouette mode the pictures stack at x SILHOUETTE_X, with the k-th normal group at y
// SILHOUETTE_Y + SILHOUETTE_STEP * k; the second group (k = 1) lands at 339.
const int32_t SILHOUETTE_X = 88;
const int32_t SILHOUETTE_Y = 219;
const int32_t SILHOUETTE_STEP = 120;
// Depths given to the background sprite and to each object sprite.
const int32_t SCENE_DEPTH = 6;
const int32_t OBJECT_DEPTH = 8;
// Slot indices passed to the lens's addSprite: the background goes in one, every object sprite in
// the other.
const int LENS_PICTURE = 0;
const int LENS_FOUND = 2;
// A saved find keeps the object's id in 8 bits.
const int32_t MOST_OBJECTS = 256;

}  // namespace

// Reads one scene script into an EvidenceMode, writing straight into its members; readScript
// builds it as a temporary. m_pTag is the current group and stays null until the first "evidence"
// or "sequentialevidence" line.
class EvidenceScriptReader {
public:
    EvidenceScriptReader(EvidenceMode* scene, const TVK::String& text, const TVK::String& fileName)
        : m_pScene(scene), m_reader(text, fileName, "scene script"), m_pTag(nullptr)
    {
    }

    // Lines without tokens are skipped, and each other line is dispatched on its lower-cased first
    // token. The final check relies on createEvidence raising m_nNormalLeft for each normal
    // object, after readScript has reset it to zero.
    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            if (m_reader.getTokens().size() == 0)
                continue;
            readLine(m_reader.token(0).toLower());
        }
        // A scene without an object to find would end as soon as it opens.
        if (m_pScene->m_nNormalLeft == 0)
            m_reader.fail("no \"item\" or \"sequentialitem\" line: the scene has nothing to find");
    }

private:
    // The key arrives lower-cased. The flag keys only set an EvidenceMode member, so repeating one
    // has no further effect; any key not in the chain ends in failUnknownKeyword.
    void readLine(const TVK::String& key)
    {
        EvidenceMode* s = m_pScene;
        if (key == "background")
            readBackground();
        else if (key == "animation")
            readAnimation();
        else if (key == "music")
            readMusic();
        else if (key == "evidence")
            m_pTag = findOrMakeTag(restNamed(1, "a group name"));
        else if (key == "hidesuspects")
            s->m_bShowSuspects = false;
        else if (key == "nosummaryscreen")
            s->m_bShowSummary = false;
        else if (key == "nospawnscore")
            s->m_bSpawnScore = false;
        else if (key == "fastending")
            s->m_bFastEnding = true;
        else if (key == "noflyitems")
            s->m_bFlyItems = false;
        else if (key == "noshowlabels")
            s->m_bShowLabels = false;
        else if (key == "sequentialevidence")
            readSequentialGroup();
        else if (key == "plural")
            currentTag()->sPlural = m_reader.textFrom(1);
        else if (key == "speech")
            currentTag()->sSpeech = m_reader.textFrom(1);
        else if (key == "imgspeech")
            currentTag()->sImgSpeech = word(1, "a picture");
        else if (key == "item")
            readItem(false);
        else if (key == "sequentialitem")
            readItem(true);
        else if (key == "pipes")
            readPipes();
        else if (key == "deerstalkerhat")
            readHat();
        else if (key == "startspeech")
            queueStartSpeech();
        else if (key == "suspect")
            readSuspect();
        else if (key == "puzzle")
            readPuzzle();
        else if (key == "puzzlespeechsprite")
            readPuzzleSpeechSprite();
        else if (key == "suspectspeech" || key == "hiddensuspectspeech")
            readSuspectSpeech(key == "suspectspeech");
        else if (key == "evidencespeechmark")
            findOrMakeSpeech(word(1, "a speech name"))->sSpeech = m_reader.textFrom(2);
        else if (key == "evidencespeechsprite")
            findOrMakeSpeech(word(1, "a speech name"))->sSprite = m_reader.textFrom(2);
        else if (key == "evidencespeech" || key == "evidencespeechnocount")
            readSharedSpeech(key == "evidencespeech");
        else if (key == "evidencespeechaddcount")
            readSharedSpeechCount();
        else if (key == "evidencespeechlink")
            readSharedSpeechLink();
        else if (key == "finalpuzzle")
            readFinalPuzzle();
        else if (key == "finalpuzzlespeech")
            readFinalPuzzleSpeech();
        else if (key == "endspeech")
            s->m_sEndSpeech = m_reader.textFrom(1);
        else if (key == "silhouette")
            currentTag()->sSilhouette = word(1, "a picture");
        else if (key == "randomfixlayout")
            readFixedLayout();
        else
            m_reader.failUnknownKeyword();
    }

    // ---- Errors and tokens

    // Token i, or a failure naming what the key needs there, in the words of
    // the list's index error.
    TVK::String word(int32_t i, const char* what) const
    {
        // With too few tokens the failure reports the index asked for and the count held; a bare
        // "imgspeech" line holds 1 token, so word(1, ...) reports index 1 with 1 held.
        const int32_t have = m_reader.getTokens().size();
        if (have <= i)
            m_reader.fail(TVK::String::format("\"%s\" needs %s: List index out of range : %d (have %d)",
                                              m_reader.token(0).c_str(), what, i, have));
        return m_reader.token(i);
    }

    TVK::String restNamed(int32_t i, const char* what) const
    {
        // The presence check comes first so a missing token is reported with what the key needs;
        // the result then keeps the rest of the line from token i, spaces included.
        word(i, what);
        return m_reader.getRest(i);
    }

    int32_t integer(int32_t i, const char* what) const
    {
        // Presence check first, then integerAt parses the token.
        word(i, what);
        return m_reader.integerAt(i, TVK::String(), what);
    }

    // Heard on entry, not brought by a find: the tip about speeches waits
    // for one that is.
    void queueStartSpeech()
    {
        // textFrom is called for its checks and its result is dropped; the text actually queued is
        // the line as written, looked up through getString, and an empty remainder queues nothing.
        m_reader.textFrom(1);
        const TVK::String text = rawRest();
        if (!text.isEmpty())
            m_pScene->queueSpeech(m_pScene->getString(text.c_str()));
    }

    // The line after its key, as written.
    TVK::String rawRest() const
    {
        // The trimmed line begins with token 0, so cutting off that token's length leaves the
        // remainder; "startspeech   Hello there" gives "Hello there", and a line that is only the
        // key gives an empty string.
        const TVK::String line = m_reader.getLine().trim();
        const int32_t keyLength = m_reader.token(0).length();
        return line.length() > keyLength ? line.mid(keyLength).trim() : TVK::String();
    }

    EvidenceTag* currentTag() const
    {
        // Every key marked * in the script list goes through here, so such a line before any group
        // line fails.
        if (!m_pTag)
            m_reader.fail(TVK::String::format("\"%s\" needs a group named by an \"evidence\" line before it (pEvTag)",
                                              m_reader.token(0).c_str()));
        return m_pTag;
    }

    // A group is missing from m_lTags while it waits for its parent, and after refreshEvidenceList
    // has dropped it for having no objects.
    bool isListed(EvidenceTag* tag) const { return m_pScene->m_lTags.indexOf(tag) >= 0; }

    SequentialEvidenceTag* findSequential(const EvidenceTag* tag) const
    {
        // Pointer comparison against the waiting entries.
        for (const TVK::ListNode<SequentialEvidenceTag*>* n = m_pScene->m_lSequentialTags.getHead(); n; n = n->next)
            if (n->value->tag == tag)
                return n->value;
        return nullptr;
    }

    bool sequentialNameExists(const TVK::String& name) const
    {
        // Case-insensitive match on the names of waiting groups, so a parent may itself still be
        // waiting.
        const TVK::String lower = name.toLower();
        for (const TVK::ListNode<SequentialEvidenceTag*>* n = m_pScene->m_lSequentialTags.getHead(); n; n = n->next)
            if (n->value->tag->sName.toLower() == lower)
                return true;
        return false;
    }

    // ---- Records

    EvidenceTag* makeTag(const TVK::String& name, int32_t kind)
    {
        // m_lAllTags keeps every group for the scene's life, while m_lTags is the shown list, from
        // which readSequentialGroup and refreshEvidenceList may later take it.
        EvidenceTag* tag = new EvidenceTag(name, kind);
        m_pScene->m_lAllTags.append(tag);
        m_pScene->m_lTags.append(tag);
        return tag;
    }

    EvidenceTag* findOrMakeTag(const TVK::String& name)
    {
        // A second "evidence" line with a known name makes that group current again instead of
        // making a new one.
        EvidenceTag* tag = m_pScene->findTag(name);
        return tag ? tag : makeTag(name, EvidenceTag::KIND_NORMAL);
    }

    MultiEvidenceSpeech* findOrMakeSpeech(const TVK::String& name)
    {
        // Names are stored and compared lower-cased, so the speech keys match regardless of case;
        // whichever key names a speech first creates it.
        const TVK::String lower = name.toLower();
        for (const TVK::ListNode<MultiEvidenceSpeech*>* n = m_pScene->m_lSpeeches.getHead(); n; n = n->next)
            if (n->value->sName == lower)
                return n->value;
        MultiEvidenceSpeech* speech = new MultiEvidenceSpeech(lower);
        m_pScene->m_lSpeeches.append(speech);
        return speech;
    }

    // An object's picture must exist in at least one variant.
    Evidence* makeObject(EvidenceTag* tag, int32_t points, const TVK::String& image, int32_t kind)
    {
        // The count covers objects of every kind, hats and pipes included; with 256 already made,
        // the next object line fails.
        if (m_pScene->m_lAllEvidence.size() >= MOST_OBJECTS)
            m_reader.fail(TVK::String::format("\"%s\": a scene holds at most %d objects", m_reader.token(0).c_str(),
                                              MOST_OBJECTS));
        GameApp* app = m_pScene->getApp();
        // Only variant 1 is checked, as "<image>_1_p" or "<image>_1_f"; createEvidence picks each
        // variant's picture with the same preference.
        const TVK::String first = image + "_1";
        if (!app->hasImage(first + "_p") && !app->hasImage(first + "_f"))
            m_reader.fail(TVK::String::format("\"%s\": no picture \"%s_p\" or \"%s_f\" (nTotalImgs > 0)",
                                              m_reader.token(0).c_str(), first.c_str(), first.c_str()));
        return m_pScene->createEvidence(tag, points, image.c_str(), kind);
    }

    // ---- Keys

    void readBackground()
    {
        const TVK::String image = word(1, "a picture");
        GameApp* app = m_pScene->getApp();
        if (!app->hasImage(image))
            m_reader.fail(TVK::String::format("\"background\": no picture \"%s\"", image.c_str()));
        // A second "background" line replaces the first: the old sprite leaves the lens and the
        // scene before the new one is added, so pictures never stack.
        if (m_pScene->m_pBackground) {
            if (m_pScene->m_pLens)
                m_pScene->m_pLens->removeSprite(m_pScene->m_pBackground);
            m_pScene->removeSprite(m_pScene->m_pBackground);
        }
        TVK::SmartPtr<Sprite> background(
            new Sprite(image.c_str(), EvidenceMode::SCENE_X, EvidenceMode::SCENE_Y, SCENE_DEPTH));
        // Drawn at half scale, matching the halved area computed for objects in createEvidence.
        background->setScale(0.5f);
        m_pScene->addSprite(background);
        if (m_pScene->m_pLens)
            m_pScene->m_pLens->addSprite(background, LENS_PICTURE);
        m_pScene->m_pBackground = background;
    }

    void readAnimation()
    {
        const TVK::String name = word(1, "an animation");
        // Checked with hasResource before playing, so a missing animation fails on this line.
        if (!m_pScene->getApp()->hasResource(name))
            m_reader.fail(TVK::String::format("\"animation\": no animation \"%s\"", name.c_str()));
        m_pScene->playSceneAnimation(name.c_str());
    }

    void readMusic()
    {
        const TVK::String pattern = word(1, "a name pattern and a count");
        const int32_t count = integer(2, "the count");
        // A sub-scene only stores the playlist; the comment below says when it starts.
        if (m_pScene->isSubScene()) {
            // Started again when a sub-mode reports back to a silent scene.
            m_pScene->m_sMusicFormat = pattern;
            m_pScene->m_nMusicCount = count;
        } else {
            m_pScene->setMusicPlaylist(pattern.c_str(), count);
        }
    }

    void readSequentialGroup()
    {
        // One name without "%" gives a single part, so first() and last() return the same name and
        // parent equals child; three or more parts fail.
        const TVK::List<TVK::String> parts = restNamed(1, "a parent and a child name").split("%");
        if (parts.size() > 2)
            m_reader.fail(
                TVK::String::format("\"sequentialevidence\": expected <parent>%%<child>, found %d names "
                                    "(lObjectData.size() == 2)",
                                    parts.size()));
        const TVK::String parent = parts.first().trim();
        const TVK::String child = parts.last().trim();
        // The parent must already be a listed group or a waiting one, so the parent's line has to
        // come earlier.
        if (!m_pScene->findTag(parent) && !sequentialNameExists(parent))
            m_reader.fail(
                TVK::String::format("\"sequentialevidence\": no group \"%s\" before it "
                                    "(sequentialEvidenceTagExists(sParentName) || evidenceTagExists(sParentName))",
                                    parent.c_str()));
        // A child of its parent's name is a group of its own: taking the
        // parent out of the list would leave the scene without an end.
        EvidenceTag* tag = child.toLower() == parent.toLower() ? nullptr : m_pScene->findTag(child);
        if (!tag)
            tag = makeTag(child, EvidenceTag::KIND_NORMAL);
        // Taking the child out of m_lTags hides it until activateSequentialTag appends it back
        // when the parent is complete.
        m_pScene->m_lTags.takeAt(m_pScene->m_lTags.indexOf(tag));
        SequentialEvidenceTag* entry = new SequentialEvidenceTag;
        entry->tag = tag;
        entry->sParentName = parent;
        m_pScene->m_lSequentialTags.append(entry);
        m_pTag = tag;
    }

    void readItem(bool sequential)
    {
        EvidenceTag* tag = currentTag();
        // Plain "item" lines need a listed group and "sequentialitem" lines need a waiting one, so
        // each key only fits its own kind of group.
        if (!sequential && !isListed(tag))
            m_reader.fail(
                TVK::String::format("\"item\": the group \"%s\" waits for its parent; its objects are "
                                    "\"sequentialitem\" lines (evidenceTagExists(pEvTag->sName))",
                                    tag->sName.c_str()));
        if (sequential && !findSequential(tag))
            m_reader.fail(
                TVK::String::format("\"sequentialitem\": the group \"%s\" is not a \"sequentialevidence\" group "
                                    "(sequentialEvidenceTagExists(pEvTag->sName))",
                                    tag->sName.c_str()));
        word(1, "points and a picture");
        // pointsAt parses the points and holds them to the range given in the script notes.
        const int32_t points = m_reader.pointsAt(1);
        // Hint pipes and hats are made elsewhere; objects from item lines are always of the normal
        // kind.
        Evidence* pEv = makeObject(tag, points, word(2, "points and a picture"), EvidenceTag::KIND_NORMAL);
        // Each suspect already named counts this clue too, whichever line
        // came first.
        for (TVK::ListNode<Suspect*>* n = tag->lSuspects.getHead(); n; n = n->next) {
            ++n->value->nCluesLeft;
            ++n->value->nCluesTotal;
        }
        // Token 3 is compared lower-cased: "EndMapSpeech" takes its text from token 4 on,
        // "AddGlow" takes none, and any other word starts the object's own speech; "item 100 pen
        // AddGlow" glows at once, while on a sequential object the glow waits for activation.
        if (m_reader.getTokens().size() >= 4) {
            const TVK::String tail = m_reader.token(3);
            if (tail.toLower() == "endmapspeech") {
                pEv->sSpeech = m_reader.getRest(4);
                pEv->bEndMapSpeech = true;
            } else if (tail.toLower() == "addglow") {
                if (sequential)
                    pEv->bAddGlow = true;
                else
                    m_pScene->addGlow(pEv);
            } else {
                pEv->sSpeech = m_reader.getRest(3);
            }
        }
        // Not clickable until its group becomes active.
        if (sequential)
            m_pScene->m_lItems.takeAt(m_pScene->m_lItems.indexOf(pEv));
    }

    void readPipes()
    {
        const TVK::String image = word(1, "a picture");
        EvidenceTag* tag = nullptr;
        // Only m_lTags is searched, so every "pipes" line adds a zero-point object to one shared
        // pipes group.
        for (TVK::ListNode<EvidenceTag*>* n = m_pScene->m_lTags.getHead(); n && !tag; n = n->next)
            if (n->value->nKind == EvidenceTag::KIND_PIPES)
                tag = n->value;
        if (!tag)
            tag = makeTag("pipes", EvidenceTag::KIND_PIPES);
        makeObject(tag, 0, image, EvidenceTag::KIND_PIPES);
    }

    // At most one counted scene of a case hides the hat.
    void readHat()
    {
        // The picture token is read before either early return, so a line without one fails even
        // when no hat is made.
        const TVK::String image = word(1, "a picture");
        // g_bHatPlaced is global, so once one scene places the hat, later hat lines in the case
        // add nothing.
        if (g_bHatPlaced)
            return;
        // A negative count is clamped to 0; the hat is made only when nextInt(0, left) comes out
        // 0, and each hat gets a fresh group of its own.
        const int32_t left = g_nCountedScenes > 0 ? g_nCountedScenes : 0;
        if (m_pScene->m_random.nextInt(0, left) != 0)
            return;
        makeObject(makeTag("deerstalkerhat", EvidenceTag::KIND_HAT), 0, image, EvidenceTag::KIND_HAT);
        g_bHatPlaced = true;
    }


    void readSuspect()
    {
        EvidenceTag* tag = currentTag();
        Suspect* suspect = m_pScene->getScriptSuspect(m_reader, word(1, "a suspect's name"));
        // Objects already in the group are counted here, and readItem counts later ones, so a
        // group whose two objects come before the suspect line and one after gives the suspect 3
        // either way.
        suspect->nCluesLeft += tag->lItems.size();
        suspect->nCluesTotal += tag->lItems.size();
        if (tag->lSuspects.indexOf(suspect) < 0)
            tag->lSuspects.append(suspect);
    }

    void readPuzzle()
    {
        EvidenceTag* tag = currentTag();
        word(1, "a puzzle id");
        // puzzleIdAt reads the id, and the getPuzzleReference call below makes an unknown id fail
        // on this line, not later; the speech from token 2 on may be empty.
        tag->sPuzzle = m_reader.puzzleIdAt(1);
        tag->sPuzzleSpeech = m_reader.getRest(2);
        m_pScene->getPuzzleReference(tag->sPuzzle.c_str());
    }

    void readPuzzleSpeechSprite()
    {
        EvidenceTag* tag = currentTag();
        // Needs an earlier "puzzle" line for this group that carried speech text.
        if (tag->sPuzzleSpeech.isEmpty())
            m_reader.fail("\"puzzlespeechsprite\": the group's puzzle has no speech (pEvTag->sPuzzleSpeech != \"\")");
        tag->sPuzzleSprite = word(1, "a picture");
    }

    void readSuspectSpeech(bool both)
    {
        Suspect* suspect = m_pScene->getScriptSuspect(m_reader, word(1, "a suspect's name"));
        const TVK::String text = m_reader.textFrom(2);
        // "suspectspeech" sets both texts, while "hiddensuspectspeech" sets only the caption.
        if (both)
            suspect->sSpeech = text;
        // The caption the profile keeps for the implicated suspect.
        suspect->sCaption = text;
    }

    void readSharedSpeech(bool counted)
    {
        EvidenceTag* tag = currentTag();
        MultiEvidenceSpeech* speech = findOrMakeSpeech(word(1, "a speech name"));
        // Each counted line adds one to nEvidenceLeft; the group joins the speech's list once, and
        // its own pointer follows the last speech it named.
        if (counted)
            ++speech->nEvidenceLeft;
        if (speech->lTags.indexOf(tag) < 0)
            speech->lTags.append(tag);
        tag->pMultiEvidenceSpeech = speech;
    }

    void readSharedSpeechCount()
    {
        MultiEvidenceSpeech* speech = findOrMakeSpeech(word(1, "a speech name and a count"));
        // Sets the count outright, replacing what earlier counted lines added; later
        // "evidencespeech" lines still add to it.
        speech->nEvidenceLeft = integer(2, "the count");
    }

    void readSharedSpeechLink()
    {
        MultiEvidenceSpeech* pEvidence = findOrMakeSpeech(word(1, "two speech names"));
        MultiEvidenceSpeech* pEvidenceLinked = findOrMakeSpeech(word(2, "two speech names"));
        // Both speeches need text from an earlier "evidencespeechmark" line, and the linked one
        // may hold no groups yet, so the link must come before any "evidencespeech" line naming
        // it.
        if (pEvidence->sSpeech.isEmpty())
            m_reader.fail(TVK::String::format("\"evidencespeechlink\": \"%s\" has no text (pEvidence->sSpeech != \"\")",
                                              pEvidence->sName.c_str()));
        if (pEvidenceLinked->sSpeech.isEmpty())
            m_reader.fail(
                TVK::String::format("\"evidencespeechlink\": \"%s\" has no text "
                                    "(pEvidenceLinked->sSpeech != \"\")",
                                    pEvidenceLinked->sName.c_str()));
        if (pEvidenceLinked->lTags.size() != 0)
            m_reader.fail(
                TVK::String::format("\"evidencespeechlink\": \"%s\" already has groups "
                                    "(pEvidenceLinked->lTags.size() == 0)",
                                    pEvidenceLinked->sName.c_str()));
        pEvidence->pLinked = pEvidenceLinked;
    }

    void readFinalPuzzle()
    {
        word(1, "a puzzle id");
        PuzzleReference* pPuzzle = m_pScene->getPuzzleReference(m_reader.puzzleIdAt(1).c_str());
        const TVK::String speech = m_reader.getRest(2);
        // The speech is replaced only when the line carries one, so a bare line keeps a speech set
        // earlier.
        if (!speech.isEmpty())
            pPuzzle->sPuzzleSpeech = speech;
    }

    void readFinalPuzzleSpeech()
    {
        word(1, "a puzzle id and a picture");
        PuzzleReference* pPuzzle = m_pScene->getPuzzleReference(m_reader.puzzleIdAt(1).c_str());
        const TVK::String picture = word(2, "a puzzle id and a picture");
        // The speech must come from an earlier "finalpuzzle" line for the same id.
        if (pPuzzle->sPuzzleSpeech.isEmpty())
            m_reader.fail(
                TVK::String::format("\"finalpuzzlespeech\": the final puzzle \"%s\" has no speech "
                                    "(pPuzzle->sPuzzleSpeech != \"\")",
                                    pPuzzle->sName.c_str()));
        pPuzzle->sPuzzleSprite = picture;
    }

    void readFixedLayout()
    {
        const int32_t n = integer(1, "the number of layouts");
        // n below 2 gives 1. The value forces the variant in createEvidence only for objects made
        // after this line, and only when it does not exceed their variant count.
        m_pScene->m_nScriptValue = m_pScene->m_random.nextInt(1, n < 2 ? 1 : n);
    }

    EvidenceMode* m_pScene;
    ScriptLineReader m_reader;
    EvidenceTag* m_pTag;
};

void EvidenceMode::loadScene(const char* sceneName)
{
    TVK_TRACE();
    // The scene name is formatted into "evidence%s.txt", and that resource's text is handed to
    // readScript.
    const TVK::String fileName = TVK::String::format("evidence%s.txt", sceneName);
    readScript(getApp()->getResource(fileName)->asText(fileName), fileName);
}

void EvidenceMode::readScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    // Seeding from the scene name makes the variant, hat and layout draws repeat each time a scene
    // is read.
    seedSceneRandom(m_sSceneName.c_str());
    // Reset before reading because createEvidence increments it and read() checks it.
    m_nNormalLeft = 0;
    EvidenceScriptReader(this, text, fileName).read();

    // Several groups may share a puzzle: it opens once the objects of all of
    // them are found.
    for (const TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n; n = n->next)
        if (!n->value->sPuzzle.isEmpty())
            getPuzzleReference(n->value->sPuzzle.c_str())->nUsers = 0;
    // The second pass sums objects over the listed groups sharing a puzzle: two groups of 3 and 2
    // objects give nUsers 5; waiting groups are not in m_lTags and so not counted.
    for (const TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n; n = n->next)
        if (!n->value->sPuzzle.isEmpty())
            getPuzzleReference(n->value->sPuzzle.c_str())->nUsers += n->value->lItems.size();

    if (m_bSilhouetteMode) {
        // Only listed normal groups with objects must name a silhouette; waiting groups are not
        // checked here.
        for (const TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n; n = n->next)
            if (n->value->nKind == EvidenceTag::KIND_NORMAL && !n->value->lItems.isEmpty() &&
                n->value->sSilhouette.isEmpty())
                TVK_THROWF(TVK::FatalErrorException, "scene script \"%s\": the group \"%s\" has no \"silhouette\"",
                           fileName.c_str(), n->value->sName.c_str());
        buildSilhouettes();
    } else {
        refreshEvidenceList();
    }
}

Evidence* EvidenceMode::createEvidence(EvidenceTag* tag, int points, const char* image, int kind)
{
    TVK_TRACE();
    TVK_ASSERT(tag);
    Evidence* pEv = new Evidence();
    pEv->pTag = tag;
    pEv->nPoints = points;
    pEv->nKind = kind;
    // Hats get id -1 and go to the end of m_lItems; every other object takes the next id and goes
    // to the front.
    pEv->nId = kind == EvidenceTag::KIND_HAT ? -1 : m_nNextId++;
    m_lAllEvidence.append(pEv);
    tag->lItems.append(pEv);
    if (kind == EvidenceTag::KIND_HAT)
        m_lItems.append(pEv);
    else
        m_lItems.prepend(pEv);

    // The draw happens even under a fixed layout, so later draws stay the
    // same.
    const int32_t variants = countImageVariants(image);
    int32_t variant = m_random.nextInt(1, variants);
    // A fixed layout overrides the drawn variant only for non-hat objects and only when it exists
    // for this image.
    if (kind != EvidenceTag::KIND_HAT && m_nScriptValue > 0 && m_nScriptValue <= variants)
        variant = m_nScriptValue;
    if (kind == EvidenceTag::KIND_NORMAL)
        ++m_nNormalLeft;

    // The object's name is "<image>_<variant>"; its "_p" picture is preferred, with "_f" used
    // otherwise.
    pEv->sImage = TVK::String::format("%s_%d", image, variant);
    const TVK::String lying = pEv->sImage + "_p";
    const TVK::String picture = getApp()->hasImage(lying) ? lying : pEv->sImage + "_f";
    pEv->pSprite = new Sprite(picture.c_str(), SCENE_X, SCENE_Y, OBJECT_DEPTH);
    pEv->pSprite->setScale(0.5f);
    addSprite(pEv->pSprite);
    if (m_pLens)
        m_pLens->addSprite(pEv->pSprite, LENS_FOUND);

    // Drawn at half size from the scene's corner.
    const Rect r = pEv->pSprite->getImage()->getPictureRect();
    // The picture rect is halved to match the half scale and shifted to the scene's corner; a left
    // edge of 200 becomes 100 + SCENE_X.
    pEv->rcArea = Rect(r.left / 2 + SCENE_X, r.top / 2 + SCENE_Y, r.right / 2 + SCENE_X, r.bottom / 2 + SCENE_Y);
    return pEv;
}

TVK::String EvidenceMode::makeEvidenceLabel(EvidenceTag* tag)
{
    TVK_TRACE();
    // The count is the group's objects still held in lItems. Three objects with plural "keys" read
    // "3 " plus the looked-up plural, and without a plural line the text is "<Pl. name>".
    const int32_t left = tag->lItems.size();
    TVK::String text = getString(tag->sName.c_str());
    if (left >= 2) {
        const TVK::String plural = tag->sPlural.isEmpty() ? TVK::String::format("<Pl. %s>", tag->sName.c_str())
                                                           : TVK::String(getString(tag->sPlural.c_str()));
        text = TVK::String::format("%d ", left) + plural;
    }
    TVK::SmartPtr<Label> label = tag->pLabel;
    // Without a label only the text is returned, so callers can build the string before an entry
    // exists.
    if (!label)
        return text;
    // A pulse still running ends where the entry stands.
    label->finishControllers();
    label->removeAllControllers();
    TVK::SmartPtr<Font> font = fitFontToWidth(text.c_str(), LABEL_WIDTH, LABEL_FONT_SIZE, LABEL_FONT);
    if (TVK::SmartPtr<Font> style = getStyle("Dravonik::Evidence"))
        font->copySettings(*style);
    label->setFont(font);
    label->setText(text.c_str());
    // Hotspot at the top-left so setPosition puts the label's corner on the entry's place.
    if (label->getImage())
        label->getImage()->setHotspot(0, 0);
    label->setPosition(tag->ptLabelPos.x, tag->ptLabelPos.y);
    return text;
}

void EvidenceMode::refreshEvidenceList()
{
    TVK_TRACE();
    // Every label sprite is removed and the list rebuilt, so entry numbers close up after a group
    // empties.
    for (const TVK::ListNode<TVK::SmartPtr<Label>>* n = m_lLabels.getHead(); n; n = n->next)
        removeSprite(TVK::SmartPtr<Sprite>(n->value.get()));
    m_lLabels.clear();
    int32_t entry = 0;
    for (TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n;) {
        // next is saved first because takeNode unlinks n.
        TVK::ListNode<EvidenceTag*>* next = n->next;
        EvidenceTag* tag = n->value;
        if (tag->nKind == EvidenceTag::KIND_NORMAL) {
            // The old strike sprite goes here; addEntry makes a new one with the new label.
            if (tag->pStrike)
                removeSprite(tag->pStrike);
            if (tag->lItems.isEmpty()) {
                // Nothing to find: no entry. The record lives on with the
                // scene, as shared speeches may still point at it.
                m_lTags.takeNode(n);
            } else {
                addEntry(tag, entry++);
            }
        }
        n = next;
    }
}

void EvidenceMode::buildSilhouettes()
{
    TVK_TRACE();
    // k counts every normal group, including ones already built or without a picture, so a group
    // keeps its slot as others are added, and existing sprites are skipped, letting this run again
    // after each activation.
    int32_t k = 0;
    for (const TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n; n = n->next) {
        EvidenceTag* tag = n->value;
        if (tag->nKind != EvidenceTag::KIND_NORMAL)
            continue;
        if (!tag->pSilhouette && !tag->sSilhouette.isEmpty()) {
            TVK::SmartPtr<Image> picture = loadImage(tag->sSilhouette);
            picture->alignHotspot(Font::ALIGN_CENTER);
            tag->pSilhouette = new Sprite(picture, SILHOUETTE_X, SILHOUETTE_Y + SILHOUETTE_STEP * k, LABEL_DEPTH);
            tag->pSilhouette->setScale(0.5f);
            addSprite(tag->pSilhouette);
        }
        ++k;
    }
}

void EvidenceMode::activateSequentialTag(const TVK::String& parentName)
{
    TVK_TRACE();
    // Of two groups waiting for one parent, only the last listed is shown.
    TVK::ListNode<SequentialEvidenceTag*>* found = nullptr;
    // Names are compared exactly, with case, unlike the script checks; the other entries waiting
    // for the same parent stay in the list.
    for (TVK::ListNode<SequentialEvidenceTag*>* n = m_lSequentialTags.getHead(); n; n = n->next)
        if (n->value->sParentName == parentName)
            found = n;
    if (!found)
        return;
    SequentialEvidenceTag* entry = m_lSequentialTags.takeNode(found);
    EvidenceTag* tag = entry->tag;
    delete entry;
    m_lTags.append(tag);
    // The group's objects return to m_lItems, and glows deferred by "AddGlow" on sequential
    // objects start now.
    for (const TVK::ListNode<Evidence*>* n = tag->lItems.getHead(); n; n = n->next) {
        m_lItems.append(n->value);
        if (n->value->bAddGlow)
            addGlow(n->value);
    }
    if (m_bSilhouetteMode) {
        buildSilhouettes();
        return;
    }
    // The new entry goes at the end of the list, at index m_lLabels.size().
    addEntry(tag, m_lLabels.size());
}

void EvidenceMode::addEntry(EvidenceTag* tag, int32_t index)
{
    const int32_t x = LABEL_X;
    const int32_t y = LABEL_Y + LABEL_STEP * index;
    // The position is kept on the group so makeEvidenceLabel can place the rebuilt label there.
    tag->ptLabelPos = Point(static_cast<float>(x), static_cast<float>(y));
    tag->pLabel = new Label(tag->sName.c_str(), x, y, LABEL_DEPTH);
    tag->pStrike = new Sprite("evidence_strikethrough", x, y + STRIKE_OFFSET, STRIKE_DEPTH);
    // The strike starts fully transparent.
    tag->pStrike->setOpacity(0.0f);
    // Called once pLabel exists so the label gets its fitted font and text.
    makeEvidenceLabel(tag);
    addSprite(TVK::SmartPtr<Sprite>(tag->pLabel.get()));
    addSprite(tag->pStrike);
    m_lLabels.append(tag->pLabel);
    // With "noshowlabels" the entry and strike are still made, only hidden.
    if (!m_bShowLabels) {
        tag->pLabel->setVisible(false);
        tag->pStrike->setVisible(false);
    }
}
