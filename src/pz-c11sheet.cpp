#include "pz-c11sheet.h"

#include "pz-letterswap.h"
#include "pzmode.h"

#include "audiodriver.h"
#include "gameapp.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The sheet's list line lies the other way round from the pair's: the
// marker over the text.
const int32_t LINE_MARKER_DEPTH = 4;
const int32_t LINE_LABEL_DEPTH = 3;
const char* const LETTER_PUZZLE = "c11_letters";

std::string sorted(std::string s)
{
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

const char* const PuzzleDifferenceCase11::LETTERS = "addadecade";

PuzzleDifferenceCase11::PuzzleDifferenceCase11(const char* sceneName, const char* title, const char* text,
                                               bool subScene)
    : ComparePicture(sceneName, title, text, subScene)
{
}

PuzzleDifferenceCase11::~PuzzleDifferenceCase11() = default;

TVK::String PuzzleDifferenceCase11::letterOf(const TVK::String& desc)
{
    const int32_t n = desc.length();
    return n > 0 ? desc.mid(n - 1).toLower() : TVK::String();
}

void PuzzleDifferenceCase11::readScript(const TVK::String& text, const TVK::String& fileName)
{
    TVK_TRACE();
    ComparePicture::readScript(text, fileName);
    // The letter puzzle has exactly ten places, one per letter of its row; a
    // sheet that yields other letters would open it unsolvable or past its
    // tables.
    const int32_t want = static_cast<int32_t>(std::string(LETTERS).size());
    if (m_lItems.size() != want)
        TVK_THROWF(TVK::FatalErrorException,
                   "scene script \"%s\": the sheet needs %d differences, one per letter of \"%s\"; it has %d",
                   fileName.c_str(), want, LETTERS, m_lItems.size());
    std::string letters;
    for (const TVK::ListNode<DifferenceItem*>* n = m_lItems.getHead(); n; n = n->next) {
        const TVK::String letter = letterOf(n->value->sDesc);
        if (letter.isEmpty())
            TVK_THROWF(TVK::FatalErrorException,
                       "scene script \"%s\" line %d: \"diff\": the difference has no description to take its "
                       "letter from",
                       fileName.c_str(), n->value->nLine);
        letters += letter.c_str();
    }
    if (sorted(letters) != sorted(LETTERS))
        TVK_THROWF(TVK::FatalErrorException,
                   "scene script \"%s\": the descriptions end in \"%s\", which are not the letters of \"%s\"",
                   fileName.c_str(), letters.c_str(), LETTERS);
}

bool PuzzleDifferenceCase11::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (!isOverPictures(x, y))
        return true;
    if (button == RIGHT_BUTTON) {
        onCustomMessage(CMD_LENS);
        return true;
    }
    // Once everything is found a click has nothing to miss: no penalty
    // while the end runs.
    if (m_lItems.isEmpty())
        return false;

    // Any other button is a click, the wheel's included.
    return clickPictures(x, y);
}

void PuzzleDifferenceCase11::onDifferenceFound(DifferenceItem* item)
{
    TVK_TRACE();
    takeAndCircle(item);
    m_lLetters.append(letterOf(item->sDesc));
    addListLine(item, LINE_MARKER_DEPTH, LINE_LABEL_DEPTH, false);
    delete item;
    if (m_lItems.isEmpty()) {
        setClockRunning(false);
        m_fEndDelay = m_bSkipEffects ? 0.0f : END_DELAY;
        // Heard before the letter puzzle, which waits for the end delay.
        if (!m_sEndSpeech.isEmpty()) {
            queueScriptSpeech(m_sEndSpeech, "", 0.0f);
            m_sEndSpeech = "";
        }
    }
    setLeftCount(m_lItems.size());
}

void PuzzleDifferenceCase11::launchPuzzle(const char* id, void* cookie)
{
    TVK_TRACE();
    const TVK::String name = TVK::String(id).toLower();
    if (SuspendableMode* parked = findSuspended(name)) {
        printf("Reanimating puzzle %s\n", name.c_str());
        fflush(stdout);
        if (!m_bSkipEffects)
            getApp()->playSample(getSample("sfx_puzzle_open"), 0, -1);
        GameMode* pPuzzle = dynamic_cast<GameMode*>(parked);
        TVK_ASSERT(pPuzzle);
        m_hSuspended.remove(name);
        m_lPendingModes.append(pPuzzle);
        return;
    }
    if (name != LETTER_PUZZLE)
        return;
    PuzzleLetterSwap* puzzle = new PuzzleLetterSwap(&m_bAborted, LETTER_PUZZLE, m_lLetters);
    puzzle->init(this, name.c_str(), cookie);
    m_lPendingModes.append(puzzle);
}
