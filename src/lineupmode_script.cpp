// The suspects scene's script, its suspect records and dossier cards, and
// the item texts of the ruling-out phase.
#include "lineupmode.h"

#include "dvhelpers.h"
#include "scriptlinereader.h"

#include "actioncontrollers.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <vector>

// A suspects scene script, "suspects%s.txt": a token file ("#" comments,
// blank-separated tokens, the key compared lower-cased). The keys marked *
// act on the suspect of the last "suspect" or "culprit" line.
//   music <pattern> <count>
//   startspeech <text...>
//   colcats <word>..., rowcats <word>...       the categories of the axes
//   colnames <name>|<name>|..., rownames ...   their headers, same count
//   suspect <id> <word>..., culprit <id> <word>...
//   text* <label>, name* <title>, desc* <text>, clue* <text>, field* <text>
//   items* <base> <very different> <different> <similar>   (culprit: one)
//   fontoverridefields* <size>, fontoverridetext* <size>
// Any other key is refused, as are a suspect without its portrait picture
// (named by its id) and a text key without its text. The grid has 3 or 4
// columns and 2 to 4 rows, one suspect per cell, and one suspect is the
// culprit. A damaged script throws FatalErrorException naming the script,
// the line and the problem.

namespace {

// Depths of a suspect's portrait, name plate and name label sprites, used by createSuspect and
// createNameLabel.
const int32_t PORTRAIT_DEPTH = 8;
const int32_t PLATE_DEPTH = 9;
const int32_t NAME_DEPTH = 10;
// Length of the linear fade from 0 to 1 given to the portrait, the plate and the name label; when
// effects are skipped it is finished at once.
const float APPEAR_SECONDS = 0.75f;
// Pixels by which the plate's and the label's hotspots are raised above their picture's centre, so
// at the portrait's position they are drawn that far below its middle, the label 7 pixels lower
// than the plate.
const int32_t PLATE_DROP = 65;
const int32_t NAME_DROP = 72;
// A name keeps this far inside each end of its plate: the card's edge, and
// the 2 pixels the label sits left of the plate's middle.
const int32_t NAME_PLATE_INSET = 9;
// The name style's face and size, from which a long name is set smaller.
const char* const NAME_FONT = "garamondpremrpro-smbd.otf";
const int NAME_SIZE = 14;

// Card layout in pixels: a 135 x 242 card with a 36-pixel title band, then fields in rows of 20
// (the left one 67 wide, the right one the rest), then the description; the *_SIZE values are the
// sizes the fits start from.
const int32_t CARD_WIDTH = 135;
const int32_t CARD_HEIGHT = 242;
const int32_t TITLE_HEIGHT = 36;
const int TITLE_SIZE = 18;
const int32_t FIELD_WIDTH = 67;
const int32_t FIELD_ROW = 20;
const int FIELD_SIZE = 20;
const int32_t DESC_GAP = 25;
const int32_t DESC_TOP_NO_FIELDS = 41;
const int DESC_SIZE = 16;
const char* const CARD_FONT = "myriad.ttf";

// Makes the card font at a fixed size for the font override keys; the factory takes the face and
// the size as text arguments, e.g. size 12 gives myriad.ttf and 12.
TVK::SmartPtr<Font> trueType(int size)
{
    TVK::List<TVK::String> arguments;
    arguments.append(TVK::String(CARD_FONT));
    arguments.append(TVK::String::format("%d", size));
    return createFont("TrueType", arguments);
}

TVK::String lineLead(const TVK::String& fileName, int line)
{
    return TVK::String::format("scene script \"%s\" line %d: ", fileName.c_str(), line);
}

}  // namespace

// Font sizes of -1 mean no override: drawCard uses a fixed size only when it is above 0.
SMSuspect::SMSuspect()
    : nScreenX(0), nScreenY(0), bCulprit(false), bRuledOut(false), nFieldsFontSize(-1), nTextFontSize(-1)
{
    nPos[0] = 0;
    nPos[1] = 0;
}

// Compares with the words of the suspect's script line as written; createSuspect drops empty
// words, so only a whole word matches a category.
bool SMSuspect::hasAttribute(const TVK::String& word) const
{
    return lAttributes.indexOf(word) >= 0;
}

// Turns one scene script into the scene's suspects, categories and names. It remembers the last
// suspect made, for the keys that act on it, and keeps line numbers so that errors found only
// after the whole script has been read point at the line to blame.
class LineupScriptReader {
public:
    LineupScriptReader(SuspectsMode* scene, const TVK::String& text, const TVK::String& fileName)
        : m_pScene(scene), m_reader(text, fileName, "scene script"), m_sFileName(fileName), m_pSuspect(nullptr)
    {
        for (int axis = 0; axis < 2; ++axis) {
            m_nCatsLine[axis] = 0;
            m_nNamesLine[axis] = 0;
        }
    }

    // The column and row counts are reset because the category keys count them by adding. Lines
    // without tokens, such as blank or comment lines, are skipped, and the grid is checked only
    // once the last line has been read.
    void read()
    {
        TVK_TRACE();
        SuspectsMode* s = m_pScene;
        s->m_nColumns = 0;
        s->m_nRows = 0;
        while (m_reader.nextLine()) {
            if (m_reader.getTokens().size() == 0)
                continue;
            // The key is lower-cased, so MUSIC and Music are both read as music.
            readLine(m_reader.token(0).toLower());
        }
        check();
    }

private:
    void readLine(const TVK::String& key)
    {
        SuspectsMode* s = m_pScene;
        if (key == "music") {
            m_reader.needTokens(3, "a pattern and a count");
            s->setMusicPlaylist(m_reader.token(1).c_str(), m_reader.integerAt(2));
        } else if (key == "startspeech") {
            // The text is taken from the raw line rather than the tokens, so its spacing stays as
            // written; nothing is queued when effects are skipped or the text is empty.
            const TVK::String text = rawRest();
            if (!s->m_bSkipEffects && !text.isEmpty()) {
                s->queueSpeech(s->getString(text.c_str()));
                s->showNextQueuedMode(0.0f);
            }
        } else if (key == "colcats" || key == "rowcats") {
            // Each word adds one category and one column or row, so a second line for the same
            // axis adds to the first; only the last line's number is kept for errors.
            const int axis = key == "colcats" ? SuspectsMode::AXIS_COLUMNS : SuspectsMode::AXIS_ROWS;
            for (int32_t i = 1; i < m_reader.getTokens().size(); ++i) {
                s->m_lCategories[axis].append(m_reader.token(i));
                ++(axis == SuspectsMode::AXIS_COLUMNS ? s->m_nColumns : s->m_nRows);
            }
            m_nCatsLine[axis] = m_reader.getTextLine();
        } else if (key == "colnames" || key == "rownames") {
            const int axis = key == "colnames" ? SuspectsMode::AXIS_COLUMNS : SuspectsMode::AXIS_ROWS;
            // The rest of the line is split at '|', and pieces that are blank after trimming are
            // dropped, so the number of names can differ from the number of bars; check compares
            // it with the categories.
            const TVK::String rest = m_reader.getRest(1);
            int32_t start = 0;
            // The test includes the end so the piece after the last bar is read: a missing bar
            // counts as one at the end, and start then passes the length.
            while (start <= rest.length()) {
                int32_t bar = rest.findChar('|', start);
                if (bar < 0)
                    bar = rest.length();
                const TVK::String piece = (bar > start ? rest.mid(start, bar - 1) : TVK::String()).trim();
                if (!piece.isEmpty())
                    s->m_lNames[axis].append(piece);
                start = bar + 1;
            }
            m_nNamesLine[axis] = m_reader.getTextLine();
        } else if (key == "suspect" || key == "culprit") {
            m_reader.needTokens(2, "an id");
            // The id is the portrait's picture.
            if (!s->getApp()->hasImage(m_reader.token(1)))
                m_reader.fail(TVK::String::format("\"%s\": no portrait \"%s\" for the suspect", key.c_str(),
                                                  m_reader.token(1).c_str()));
            // The suspect's own words follow the id; they are joined with spaces for createSuspect
            // to split again.
            TVK::String words;
            for (int32_t i = 2; i < m_reader.getTokens().size(); ++i)
                words += m_reader.token(i) + " ";
            // The new suspect becomes the target of every following starred key until the next
            // suspect or culprit line.
            m_pSuspect = s->createSuspect(m_reader.token(1), words, key == "culprit");
            // Line numbers are appended in step with the scene's suspect list, so index i in both
            // names the same suspect.
            m_lSuspectLines.append(m_reader.getTextLine());
        } else if (key == "text") {
            SMSuspect* suspect = current();
            suspect->sText = m_reader.textFrom(1);
            // createNameLabel replaces any label an earlier text line made.
            s->createNameLabel(suspect);
        } else if (key == "name") {
            current()->sDisplayName = m_reader.textFrom(1);
        } else if (key == "desc") {
            current()->sDescription = m_reader.textFrom(1);
        } else if (key == "clue") {
            SMSuspect* suspect = current();
            m_reader.textFrom(1);
            // The clue keeps the rest of the raw line, spacing included.
            suspect->sClue = rawRest();
        } else if (key == "field") {
            current()->lFields.append(m_reader.textFrom(1));
        } else if (key == "items") {
            readItems();
        } else if (key == "fontoverridefields") {
            SMSuspect* suspect = current();
            // These sizes replace the fitted sizes of the card's fields and description in
            // drawCard.
            suspect->nFieldsFontSize = m_reader.integerAt(1, key, "the fields' font size");
        } else if (key == "fontoverridetext") {
            SMSuspect* suspect = current();
            suspect->nTextFontSize = m_reader.integerAt(1, key, "the description's font size");
        } else {
            m_reader.failUnknownKeyword();
        }
    }

    // Replaces the item pictures that createSuspect named after the id.
    void readItems()
    {
        SMSuspect* suspect = current();
        const int32_t have = m_reader.getTokens().size();
        // The culprit gives one picture, copied into every slot, so whichever difficulty asks for
        // it the same picture shows; tokens after it are ignored.
        if (suspect->bCulprit) {
            if (have < 2)
                m_reader.fail("\"items\": the culprit needs one picture (lTokens.size() >= 2)");
            for (int i = 0; i < SMSuspect::ITEM_PICTURES; ++i)
                suspect->sItemPictures[i] = m_reader.token(1);
            return;
        }
        // Other suspects give their pictures in slot order, base first; tokens past them are
        // ignored.
        if (have < 5)
            m_reader.fail(TVK::String::format("\"items\": a suspect needs 4 pictures (base, very different, "
                                              "different, similar), found %d (lTokens.size() >= 5)",
                                              have - 1));
        for (int i = 0; i < SMSuspect::ITEM_PICTURES; ++i)
            suspect->sItemPictures[i] = m_reader.token(i + 1);
    }

    // The whole script is known: what the grid needs.
    void check()
    {
        SuspectsMode* s = m_pScene;
        const char* axisWord[2] = {"columns", "rows"};
        const char* catsKey[2] = {"colcats", "rowcats"};
        const char* namesKey[2] = {"colnames", "rownames"};
        // Names must match categories one for one; the error points at the names line, or at the
        // categories line when no names line was given.
        for (int axis = 0; axis < 2; ++axis) {
            const int32_t cats = s->m_lCategories[axis].size();
            const int32_t names = s->m_lNames[axis].size();
            if (names != cats)
                failAt(m_nNamesLine[axis] ? m_nNamesLine[axis] : m_nCatsLine[axis],
                       TVK::String::format("\"%s\" gives %d names for %d %s of \"%s\"", namesKey[axis], names,
                                           cats, axisWord[axis], catsKey[axis]));
        }
        // The error points at the column categories line when the column count is out of range,
        // otherwise at the row one.
        if (s->m_nColumns < 3 || s->m_nColumns > 4 || s->m_nRows < 2 || s->m_nRows > 4)
            failAt(m_nCatsLine[s->m_nColumns < 3 || s->m_nColumns > 4 ? 0 : 1],
                   TVK::String::format("a grid of %d columns and %d rows is not supported (3 or 4 columns, 2 to 4 "
                                       "rows)",
                                       s->m_nColumns, s->m_nRows));
        const int32_t cells = s->m_nColumns * s->m_nRows;
        const int32_t count = s->m_lSuspects.size();
        // Too many suspects points at the first one past the grid, e.g. 13 suspects for a 4 x 3
        // grid of 12 cells give the 13th suspect's line (index 12); too few points at the reader's
        // last line.
        if (count != cells)
            failAt(count > cells ? m_lSuspectLines.at(cells) : m_reader.getTextLine(),
                   TVK::String::format("%d suspects for a grid of %d x %d = %d cells", count, s->m_nColumns,
                                       s->m_nRows, cells));
        // Ids are compared lower-cased and each pair only once; the later of two equal ids is
        // reported.
        for (int32_t i = 0; i < count; ++i)
            for (int32_t j = 0; j < i; ++j)
                if (s->m_lSuspects.at(i)->id.toLower() == s->m_lSuspects.at(j)->id.toLower())
                    failAt(m_lSuspectLines.at(i), TVK::String::format("suspect \"%s\" is given twice",
                                                                      s->m_lSuspects.at(i)->id.c_str()));
        // Only that a culprit exists is checked here; findCulprit returns the first one.
        if (!s->findCulprit())
            failAt(m_reader.getTextLine(), "no \"culprit\" line: the scene needs a culprit (pCulprit)");
        // Runs last, when the counts are known to match: it assigns one suspect per cell, using
        // the cell count as the suspect count.
        checkSolvable();
    }

    // The grid is solved when each suspect stands in a cell whose column and
    // row categories it carries: each category must be carried, and the
    // suspects must fill the cells so (an assignment by augmenting paths).
    void checkSolvable()
    {
        SuspectsMode* s = m_pScene;
        const char* catsKey[2] = {"colcats", "rowcats"};
        // A category that no suspect carries is reported first, pointing at its axis's categories
        // line, before the costlier search.
        for (int axis = 0; axis < 2; ++axis)
            for (const TVK::ListNode<TVK::String>* c = s->m_lCategories[axis].getHead(); c; c = c->next) {
                bool carried = false;
                for (const TVK::ListNode<SMSuspect*>* n = s->m_lSuspects.getHead(); n && !carried; n = n->next)
                    carried = n->value->hasAttribute(c->value);
                if (!carried)
                    failAt(m_nCatsLine[axis],
                           TVK::String::format("the category \"%s\" of \"%s\" is carried by no suspect: the grid "
                                               "cannot be solved",
                                               c->value.c_str(), catsKey[axis]));
            }
        const int32_t cells = s->m_nColumns * s->m_nRows;
        std::vector<int32_t> suspectOfCell(cells, -1);
        // Suspects are placed one by one. seen is cleared for each, so the search may move earlier
        // suspects again, and the first suspect that cannot be placed is reported.
        for (int32_t i = 0; i < cells; ++i) {
            std::vector<bool> seen(cells, false);
            if (!assign(i, suspectOfCell, seen))
                failAt(m_lSuspectLines.at(i),
                       TVK::String::format("suspect \"%s\" finds no cell whose headings it carries once the others "
                                           "stand in theirs: the grid cannot be solved",
                                           s->m_lSuspects.at(i)->id.c_str()));
        }
    }

    // Cells are numbered row by row: in a 4-column grid, cell 7 is column 3, row 1.
    bool fits(int32_t suspect, int32_t cell) const
    {
        const SuspectsMode* s = m_pScene;
        const SMSuspect* who = s->m_lSuspects.at(suspect);
        return who->hasAttribute(s->m_lCategories[SuspectsMode::AXIS_COLUMNS].at(cell % s->m_nColumns)) &&
               who->hasAttribute(s->m_lCategories[SuspectsMode::AXIS_ROWS].at(cell / s->m_nColumns));
    }

    // Tries each cell the suspect fits, either free or held by a suspect that can move elsewhere.
    // seen marks the cells tried in this search, so each is entered once and the recursion ends.
    bool assign(int32_t suspect, std::vector<int32_t>& suspectOfCell, std::vector<bool>& seen) const
    {
        for (int32_t cell = 0; cell < static_cast<int32_t>(suspectOfCell.size()); ++cell) {
            if (seen[cell] || !fits(suspect, cell))
                continue;
            seen[cell] = true;
            // The holder is moved first; only when that succeeds does the cell change hands.
            if (suspectOfCell[cell] < 0 || assign(suspectOfCell[cell], suspectOfCell, seen)) {
                suspectOfCell[cell] = suspect;
                return true;
            }
        }
        return false;
    }

    // Throws with a chosen line, for problems found after the line that caused them has passed.
    [[noreturn]] void failAt(int line, const TVK::String& problem) const
    {
        TVK_THROW(TVK::FatalErrorException, lineLead(m_sFileName, line) + problem);
    }

    // Trims the whole line and drops the key's length from its front, e.g. 'startspeech  Hi
    // there' gives 'Hi  there'; a line holding only the key gives an empty text.
    TVK::String rawRest() const
    {
        const TVK::String line = m_reader.getLine().trim();
        const int32_t keyLength = m_reader.token(0).length();
        return line.length() > keyLength ? line.mid(keyLength).trim() : TVK::String();
    }

    // Every starred key fetches its suspect here, so one placed before any suspect or culprit line
    // is refused, naming the key.
    SMSuspect* current() const
    {
        if (!m_pSuspect)
            m_reader.fail(TVK::String::format(
                "\"%s\" needs a suspect made by a \"suspect\" or \"culprit\" line before it (pSuspect)",
                m_reader.token(0).toLower().c_str()));
        return m_pSuspect;
    }

    SuspectsMode* m_pScene;
    ScriptLineReader m_reader;
    TVK::String m_sFileName;
    SMSuspect* m_pSuspect;
    TVK::List<int32_t> m_lSuspectLines;
    // Line of the last categories line and the last names line for each axis, indexed by axis; 0
    // when absent.
    int32_t m_nCatsLine[2];
    int32_t m_nNamesLine[2];
};

// Reads suspects<scene>.txt, e.g. scene B gives suspectsB.txt.
void SuspectsMode::loadScene(const char* sceneName)
{
    TVK_TRACE();
    const TVK::String fileName = TVK::String::format("suspects%s.txt", sceneName);
    readScript(getApp()->getResource(fileName)->asText(fileName), fileName);
}

void SuspectsMode::readScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    LineupScriptReader reader(this, text, fileName);
    reader.read();
    // Runs after reading, so only suspects whose script gave no text line get a label here.
    ensureNameLabels(fileName);
}

void SuspectsMode::ensureNameLabels(const TVK::String& fileName)
{
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        SMSuspect* suspect = n->value;
        if (suspect->pNameLabel)
            continue;
        // The scene moves, scales and fades the label with the portrait.
        GameApp::log("WARNING : scene script \"%s\": suspect \"%s\" has no \"text\" line; its label shows its id\n",
                     fileName.c_str(), suspect->id.c_str());
        // A missing text line only warns; the id becomes the label text.
        suspect->sText = suspect->id;
        createNameLabel(suspect);
    }
}

// Makes and registers a suspect with its portrait and name plate sprites; the name label comes
// later from createNameLabel.
SMSuspect* SuspectsMode::createSuspect(const TVK::String& id, const TVK::String& text, bool culprit)
{
    TVK_TRACE();
    SMSuspect* suspect = new SMSuspect();
    m_lSuspects.append(suspect);

    suspect->pNamePlate = new Sprite("ssp_character_label", 0, 0, PLATE_DEPTH);
    addSprite(suspect->pNamePlate);
    TVK::SmartPtr<Image> plate = suspect->pNamePlate->getImage();
    // The plate's hotspot sits 2 pixels left of its middle and PLATE_DROP above it, which places
    // the plate below the portrait's centre at the same position.
    plate->setHotspot(plate->getWidth() / 2 - 2, plate->getHeight() / 2 - PLATE_DROP);

    suspect->id = id;
    suspect->pPortrait = new Sprite(id.c_str(), 0, 0, PORTRAIT_DEPTH);
    addSprite(suspect->pPortrait);
    suspect->pPortrait->getImage()->alignHotspot(Font::ALIGN_CENTER);

    // The words come with a trailing space and possibly doubled spaces, which give empty pieces;
    // these are removed from the back so the indexes still to visit do not shift.
    suspect->lAttributes = text.split(" ");
    for (int32_t i = suspect->lAttributes.size() - 1; i >= 0; --i)
        if (suspect->lAttributes.at(i).isEmpty())
            suspect->lAttributes.takeAt(i);
    suspect->bCulprit = culprit;
    suspect->bRuledOut = false;

    for (Sprite* sprite : {suspect->pPortrait.get(), suspect->pNamePlate.get()}) {
        sprite->addController(new SCLinearFade(0.0f, 1.0f, APPEAR_SECONDS));
        if (m_bSkipEffects)
            sprite->finishControllers();
    }
    // Default item pictures are named after the id, e.g. id a1 gives a1 base, a1 vdiff, a1 diff
    // and a1 sim; an items line replaces them.
    const char* suffixes[SMSuspect::ITEM_PICTURES] = {" base", " vdiff", " diff", " sim"};
    for (int i = 0; i < SMSuspect::ITEM_PICTURES; ++i)
        suspect->sItemPictures[i] = id + suffixes[i];
    return suspect;
}

void SuspectsMode::fitNameToPlate(Label* label)
{
    // A name wider than its plate would run off the card: like the headers,
    // it takes the largest size from the style's down at which it fits, in
    // the style's colours.
    const TVK::SmartPtr<Image> image = label->getImage();
    // Room is the plate width less the inset at each end, e.g. a 150-pixel plate leaves 132. Names
    // that fit, labels without a picture and a missing font face keep the style's font.
    const int32_t room = loadImage("ssp_character_label")->getWidth() - 2 * NAME_PLATE_INSET;
    if (!image || image->getWidth() <= room || !getApp()->hasResource(NAME_FONT))
        return;
    const TVK::SmartPtr<Font> style = label->getFont();
    // The label's margin on both sides is taken from the room too.
    TVK::SmartPtr<Font> font = fitFontToWidth(label->getText().c_str(), room - 2 * label->getMargin(), NAME_SIZE,
                                              NAME_FONT);
    font->copySettings(*style);
    label->setFont(font);
}

void SuspectsMode::createNameLabel(SMSuspect* suspect)
{
    // A second "text" line replaces the label: the first must leave the
    // screen too.
    if (suspect->pNameLabel && suspect->pNameLabel->getMode() == this)
        removeSprite(TVK::SmartPtr<Sprite>(suspect->pNameLabel.get()));
    TVK::SmartPtr<Label> label(new Label(suspect->sText.c_str(), 0, 0, NAME_DEPTH));
    label->setStyle("Theme::SuspectNameLabels");
    fitNameToPlate(label.get());
    suspect->pNameLabel = label;
    addSprite(TVK::SmartPtr<Sprite>(label.get()));
    // The font has already been fitted, so the hotspot centres the picture at its final size.
    if (TVK::SmartPtr<Image> image = label->getImage())
        image->setHotspot(image->getWidth() / 2, image->getHeight() / 2 - NAME_DROP);
    label->addController(new SCLinearFade(0.0f, 1.0f, APPEAR_SECONDS));
    if (m_bSkipEffects)
        label->finishControllers();
}

void SuspectsMode::loadEvidenceItems()
{
    TVK_TRACE();
    const TVK::String fileName("evidence-items.txt");
    readEvidenceItems(getApp()->getResource(fileName)->asText(fileName));
}

// "evidence-items.txt": "<picture> <text...>" per line; the picture name is
// compared lower-cased and a later line wins. A picture without its text is
// refused: the tooltip would show nothing.
void SuspectsMode::readEvidenceItems(const TVK::String& text)
{
    // Keys are lower-cased so a lookup by lower-cased picture name finds them; the text is the
    // rest of the line after the picture.
    ScriptLineReader reader(text, "evidence-items.txt", "item texts");
    while (reader.nextLine()) {
        const TVK::List<TVK::String>& tokens = reader.getTokens();
        if (tokens.isEmpty())
            continue;
        if (tokens.size() < 2)
            reader.fail(TVK::String::format("the picture \"%s\" needs a text", tokens.at(0).c_str()));
        m_hItemTexts.set(tokens.at(0).toLower(), reader.getRest(1));
    }
}

// One card per suspect, drawn after the script has set its name, fields and description.
void SuspectsMode::buildSuspectCards()
{
    TVK_TRACE();
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        drawCard(n->value);
}

void SuspectsMode::drawCard(SMSuspect* suspect)
{
    TVK::SmartPtr<Image> card = createImage(CARD_WIDTH, CARD_HEIGHT, true);
    suspect->pCard = card;

    const Rect titleBox(0, 0, CARD_WIDTH, TITLE_HEIGHT);
    // The title starts at size 18 and is fitted into the 135 x 36 band.
    TVK::SmartPtr<Font> title = fitFontToRect(suspect->sDisplayName.c_str(), titleBox, TITLE_SIZE, CARD_FONT);
    title->setAlignment(Font::ALIGN_HCENTER | Font::ALIGN_TOP);
    title->drawText(card, titleBox, suspect->sDisplayName.c_str());

    // Stays null when there is no override and no field, in which case the field loop below never
    // runs.
    TVK::SmartPtr<Font> fields;
    if (suspect->nFieldsFontSize > 0) {
        fields = trueType(suspect->nFieldsFontSize);
    } else {
        // One size for every field of the card: the smallest any field needs.
        for (TVK::ListNode<TVK::String>* f = suspect->lFields.getHead(); f; f = f->next) {
            TVK::SmartPtr<Font> fitted =
                fitFontToRect(f->value.c_str(), Rect(0, 0, FIELD_WIDTH, FIELD_ROW), FIELD_SIZE, CARD_FONT);
            // Line height decides which fitted font is the smallest.
            if (!fields || fitted->getLineHeight() < fields->getLineHeight())
                fields = fitted;
        }
    }
    int32_t rowTop = TITLE_HEIGHT;
    int32_t index = 0;
    for (TVK::ListNode<TVK::String>* f = suspect->lFields.getHead(); f; f = f->next, ++index) {
        // Fields go two to a row, left then right: index 3 is the right cell of row 1, and its box
        // spans 67 to 135 across and 56 to 76 down.
        rowTop = TITLE_HEIGHT + FIELD_ROW * (index / 2);
        const bool left = index % 2 == 0;
        const Rect box = left ? Rect(0, rowTop, FIELD_WIDTH, rowTop + FIELD_ROW)
                              : Rect(FIELD_WIDTH, rowTop, CARD_WIDTH, rowTop + FIELD_ROW);
        fields->setAlignment((left ? Font::ALIGN_LEFT : Font::ALIGN_RIGHT) | Font::ALIGN_TOP);
        fields->drawText(card, box, f->value.c_str());
    }

    // The description starts DESC_GAP below the top of the last field row, e.g. 3 fields end with
    // a row at 56, so it starts at 81; without fields it starts at 41.
    const int32_t descTop = suspect->lFields.isEmpty() ? DESC_TOP_NO_FIELDS : rowTop + DESC_GAP;
    const Rect descBox(0, descTop, CARD_WIDTH, CARD_HEIGHT);
    // A backslash followed by n in the description becomes a line break.
    const TVK::String description = suspect->sDescription.replaceAll("\\n", "\n");
    TVK::SmartPtr<Font> font = suspect->nTextFontSize > 0
                                   ? trueType(suspect->nTextFontSize)
                                   : fitFontToRect(description.c_str(), descBox, DESC_SIZE, CARD_FONT);
    font->setAlignment(Font::ALIGN_HCENTER | Font::ALIGN_TOP);
    font->drawText(card, descBox, description.c_str());
}
