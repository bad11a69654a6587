// The ".anim" script reader. A script is lines of commands:
//
//   line      := [ "repeat" N ] command args... [ "#" comment ]
//   command   := load | alias | define | seq | default | param | parm
//              | clearparams | clearparms | params | parms | include | copyseq
//              | remove | clone | add | hflip | vflip | multiplyalpha | inspos
//              | fps | blit | rblit | remap | prop | if | elif | else | endif
//              | mload | mclone | mhflip | mvflip | madd | mblit | minspos
//   text      := "(" i ")" is parameter i, "(" name ")" a define's text
//   range     := m<command> args... FROM TO, "$" marking where the number goes
//   condition := prefix expression over not == != and or < <= > >=
//
// Lines end at CR or LF (a CR LF pair counts as two lines); tokens are split
// at blanks and tabs, with no quoting.
#include "animationrw.h"

#include "gameapp.h"
#include "helpers.h"
#include "image.h"
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <cstdlib>
#include <cstring>

namespace {

// The commands that end a step once they have run.
bool isCostly(const TVK::String& command)
{
    TVK_TRACE();
    // runCommand returns this test, and step treats a true result as the end of its unit of work.
    static const char* const costly[] = {"load", "alias", "define", "include", "copyseq", "clone", "hflip",
                                         "vflip", "multiplyalpha", "blit", "rblit", "remap"};
    for (const char* word : costly) {
        if (command == word)
            return true;
    }
    return false;
}

bool isRangeCommand(const TVK::String& command)
{
    TVK_TRACE();
    // The m-prefixed forms run their base command once per number in a FROM..TO range.
    static const char* const ranges[] = {"mload", "mclone", "mhflip", "mvflip", "madd", "mblit", "minspos"};
    for (const char* word : ranges) {
        if (command == word)
            return true;
    }
    return false;
}

int32_t clampRange(int32_t value)
{
    TVK_TRACE();
    // Keeps one short of the int limits, because setup moves one step outside the range before
    // counting in. For example, INT32_MAX becomes INT32_MAX - 1.
    return value > INT32_MAX - 1 ? INT32_MAX - 1 : (value < INT32_MIN + 1 ? INT32_MIN + 1 : value);
}

} // namespace

AnimationLoader::AnimationLoader(const ResourceChain& resources)
    : m_resources(resources), m_hImages(97), m_nParams(0), m_hDefines(97), m_nCurFrame(-1), m_nLine(0), m_nLineCount(0),
      m_nRangeCur(0), m_nRangeEnd(0), m_nRangeWidth(-1), m_bRangeActive(false), m_nIfBlockNesting(0), m_nWork(0)
{
    TVK_TRACE();
}

AnimationLoader::~AnimationLoader()
{
    TVK_TRACE();
}

void AnimationLoader::setParams(const TVK::List<TVK::String>& params)
{
    TVK_TRACE();
    m_lParams = params;
    // m_nParams mirrors the list size, and param or clearparams keep it in step with m_lParams.
    m_nParams = m_lParams.size();
}

void AnimationLoader::begin(const TVK::String& name)
{
    TVK_TRACE();
    m_openScripts.clear();
    // Queues the script's lines before the counters are reset. The new animation's fps 0 takes the
    // application's frame rate.
    openScript(name);
    m_nLine = 0;
    m_nWork = 0;
    m_pAnimation = new Animation(0.0f);
    m_pAnimation->setName(name);
    m_bRangeActive = false;
    m_nIfBlockNesting = 0;
}

bool AnimationLoader::isDone() const
{
    TVK_TRACE();
    // When the last line starts a range, the range still needs steps after the line queue is
    // empty.
    return m_lLines.isEmpty() && !m_bRangeActive;
}

TVK::SmartPtr<Animation> AnimationLoader::load(const TVK::String& name)
{
    TVK_TRACE();
    TVK::setTraceText(name.c_str());
    begin(name);
    // Runs the whole script at once. Callers that want to spread the work can call begin and step
    // themselves.
    while (!isDone())
        step();
    return m_pAnimation;
}

TVK::String AnimationLoader::animName() const
{
    TVK_TRACE();
    return m_pAnimation ? m_pAnimation->getName() : TVK::String();
}

void AnimationLoader::openScript(const TVK::String& name)
{
    TVK_TRACE();
    OpenScript script;
    script.name = name.toLower();
    // This is the number of lines queued after this script's text. Once the queue shrinks to it,
    // the script is closed. For example, an include with 10 lines left and 5 new lines sets 10,
    // and the script is popped after 5 takes.
    script.pendingAfter = m_lLines.size();
    const TVK::String text = m_resources.getResource(name)->asText(name);
    // Prepending makes an included script's lines run before the rest of the script that includes
    // it.
    m_lLines.prependAll(text.split("", "\r\n"));
    m_nLineCount = m_lLines.size();
    m_openScripts.push_back(script);
}

void AnimationLoader::countWork(int32_t amount)
{
    TVK_TRACE();
    m_nWork += amount;
    // The total runs across the whole load: each command run, each selected image and each copied
    // frame count toward MAX_WORK.
    if (m_nWork > MAX_WORK)
        TVK_THROWF(AnimationParserException, "AnimationLoader : %s, line %d : more than %d commands, frames and images",
                   animName().c_str(), m_nLine, static_cast<int32_t>(MAX_WORK));
}

int32_t AnimationLoader::step()
{
    TVK_TRACE();
    int32_t lines = 0;
    int32_t cheap = 0;
    for (;;) {
        bool stop = true;
        // While a range is running, the next number is put into the saved template and no line is
        // read.
        if (m_bRangeActive) {
            nextRangeTokens();
        } else {
            lines += nextLine();
            // A crash report then shows the script line.
            TVK::setTraceText(TVK::String::format("%d %s", m_nLine, m_sLine.c_str()).c_str());
        }
        // No text is left, so the step ends with the lines it consumed.
        if (m_lToks.isEmpty())
            return lines;
        m_sCommand = m_lToks.at(0).toLower();
        int32_t count = 1;
        // For example, "repeat 3 add walk1" sets count to 3, drops the two leading tokens and runs
        // "add walk1" three times. A count of 0 or below runs nothing.
        if (m_sCommand == "repeat") {
            count = parseDecimal(m_lToks.at(1).c_str());
            if (count > MAX_COUNT)
                TVK_THROWF(AnimationParserException, "AnimationLoader : Repeat in %s, line %d : count %d above %d",
                           animName().c_str(), m_nLine, count, static_cast<int32_t>(MAX_COUNT));
            m_lToks.takeFirst();
            m_lToks.takeFirst();
            m_sCommand = m_lToks.at(0).toLower();
        }
        for (int32_t i = 0; i < count; ++i) {
            countWork(1);
            // A cheap command lets the loop read on, so setup lines do not each cost a step. More
            // than 100 cheap runs end the step anyway.
            if (!runCommand(lines)) {
                stop = false;
                ++cheap;
            }
        }
        if (cheap > 100)
            stop = true;
        if (stop || isDone())
            return lines;
    }
}

int32_t AnimationLoader::nextLine()
{
    TVK_TRACE();
    int32_t taken = 0;
    m_sLine = "";
    while (!m_lLines.isEmpty()) {
        // Scripts whose lines are all taken are closed.
        while (!m_openScripts.empty() && m_openScripts.back().pendingAfter >= m_lLines.size())
            m_openScripts.pop_back();
        m_sLine = m_lLines.takeFirst();
        ++m_nLine;
        ++taken;
        // A "#" anywhere cuts the rest of the line, so no value can contain one.
        const int32_t hash = m_sLine.findChar('#');
        if (hash >= 0)
            m_sLine = m_sLine.left(hash);
        m_sLine = m_sLine.trim();
        if (m_sLine.isEmpty())
            continue;
        int32_t i = 0;
        // Parameters are replaced before defines, so a parameter's text may itself name
        // "(define)". Defines run in key order, so a define's text is expanded only by defines
        // that come later in that order.
        for (TVK::ListNode<TVK::String>* n = m_lParams.getHead(); n && i < m_nParams; n = n->next, ++i)
            substitute(TVK::String::format("(%d)", i), n->value);
        if (!m_hDefines.isEmpty()) {
            const TVK::List<TVK::String> names = m_hDefines.keys();
            for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next)
                substitute("(" + n->value + ")", m_hDefines.get(n->value));
        }
        m_sLine = m_sLine.trim();
        // A line that substitution leaves empty is skipped like a blank one.
        if (!m_sLine.isEmpty())
            break;
    }
    m_sLine.split(m_lToks, " \t");
    // The count includes blank and comment lines, which keeps step's line total equal to what was
    // consumed.
    return taken;
}

// Replaces every occurrence in the line, refusing growth past the limit: a
// parameter or define whose text names itself would otherwise double the
// line with every use.
void AnimationLoader::substitute(const TVK::String& pattern, const TVK::String& text)
{
    TVK_TRACE();
    const char* line = m_sLine.c_str();
    const size_t patternLength = strlen(pattern.c_str());
    int64_t occurrences = 0;
    // Counts non-overlapping matches, the same ones replaceAll will change.
    for (const char* p = strstr(line, pattern.c_str()); p; p = strstr(p + patternLength, pattern.c_str()))
        ++occurrences;
    if (occurrences == 0)
        return;
    const int64_t length = m_sLine.length();
    // For a 20-character line with "(x)" twice and a 10-character text: 20 + 2 × (10 − 3) = 34.
    const int64_t grown = length + occurrences * (static_cast<int64_t>(text.length()) - static_cast<int64_t>(patternLength));
    // Only growth is refused, so a substitution that shortens an already long line still goes
    // through.
    if (grown > MAX_LINE_LENGTH && grown > length)
        TVK_THROWF(AnimationParserException,
                   "AnimationLoader : %s, line %d : substituting %s makes the line longer than %d characters",
                   animName().c_str(), m_nLine, pattern.c_str(), static_cast<int32_t>(MAX_LINE_LENGTH));
    m_sLine = m_sLine.replaceAll(pattern.c_str(), text.c_str());
}

void AnimationLoader::nextRangeTokens()
{
    TVK_TRACE();
    // Setup left the counter one step outside the range, so the first call yields FROM. For "3 to
    // 1": setup gives 4, then the calls yield 3, 2 and 1.
    if (m_nRangeCur < m_nRangeEnd)
        ++m_nRangeCur;
    else if (m_nRangeCur > m_nRangeEnd)
        --m_nRangeCur;
    // With width 3, the number 7 becomes "007".
    const TVK::String number = m_nRangeWidth < 0 ? TVK::String::format("%d", m_nRangeCur)
                                                 : TVK::String::format("%0*d", m_nRangeWidth, m_nRangeCur);
    // Only the numbered positions are rebuilt from the template, and each "$" in them takes the
    // number.
    for (TVK::ListNode<int32_t>* p = m_lRangePositions.getHead(); p; p = p->next)
        m_lToks.set(p->value, m_lRangeTemplate.at(p->value).replaceAll("$", number.c_str()));
    // The step that uses TO is the range's last.
    if (m_nRangeCur == m_nRangeEnd)
        m_bRangeActive = false;
}

void AnimationLoader::checkTokens(int32_t n) const
{
    TVK_TRACE();
    // n counts the command token too, so checkTokens(2) means one argument.
    if (m_lToks.size() < n)
        TVK_THROWF(AnimationParserException, "AnimationLoader : Command %s in %s, line %d : need %d tokens",
                   m_sCommand.c_str(), animName().c_str(), m_nLine, n);
}

TVK::SmartPtr<Image> AnimationLoader::requireImage(const TVK::String& name) const
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::SmartPtr<Image>>::Node* node = m_hImages.findNode(name);
    if (!node)
        TVK_THROWF(AnimationParserException, "AnimationLoader : %s in %s, line %d : image %s not found (seq %s)",
                   m_sCommand.c_str(), animName().c_str(), m_nLine, name.c_str(), m_sCurSeq.c_str());
    return node->value;
}

void AnimationLoader::selectImages(int32_t i)
{
    TVK_TRACE();
    const TVK::String name = m_lToks.at(i);
    if (name.toLower() == "all") {
        // "all" in any letter case takes every loaded image, in the hash's value order. Each image
        // counts as work.
        m_lSelected = m_hImages.values();
    } else {
        m_lSelected.clear();
        m_lSelected.append(requireImage(name));
    }
    countWork(m_lSelected.size());
}

TVK::List<TVK::String> AnimationLoader::imageNames(int32_t i) const
{
    TVK_TRACE();
    const TVK::String name = m_lToks.at(i);
    // Gives names rather than images, so callers can store a modified copy back under the same
    // name.
    if (name.toLower() == "all")
        return m_hImages.keys();
    return TVK::List<TVK::String>(name);
}

bool AnimationLoader::runCommand(int32_t& lines)
{
    TVK_TRACE();
    const TVK::String& c = m_sCommand;
    if (c == "load") {
        cmdLoad();
    } else if (c == "alias") {
        cmdAlias();
    } else if (c == "define") {
        checkTokens(3);
        // A new name is counted against MAX_DEFINES. Redefining an existing one is allowed even at
        // the limit. The text is one token, so it holds no blanks.
        if (!m_hDefines.hasKey(m_lToks.at(1)) && m_hDefines.size() >= MAX_DEFINES)
            TVK_THROWF(AnimationParserException, "AnimationLoader : Define in %s, line %d : more than %d defines",
                       animName().c_str(), m_nLine, static_cast<int32_t>(MAX_DEFINES));
        m_hDefines.set(m_lToks.at(1), m_lToks.at(2));
    } else if (c == "seq") {
        cmdSeq();
    } else if (c == "default") {
        checkTokens(2);
        m_pAnimation->setDefaultSequence(m_lToks.at(1).trim());
    } else if (c == "param" || c == "parm") {
        if (m_nParams >= MAX_PARAMS)
            TVK_THROWF(AnimationParserException, "AnimationLoader : Param in %s, line %d : more than %d parameters",
                       animName().c_str(), m_nLine, static_cast<int32_t>(MAX_PARAMS));
        // Takes the rest of the substituted line after the command word, so unlike a define a
        // parameter may contain blanks. With one space, both "param x" and "parm x" give "x".
        m_lParams.append(m_sLine.mid(5).trim());
        ++m_nParams;
    } else if (c == "clearparams" || c == "clearparms") {
        m_lParams.clear();
        m_nParams = 0;
    } else if (c == "params" || c == "parms") {
        checkTokens(2);
        const int32_t wanted = parseDecimal(m_lToks.at(1).c_str());
        if (m_nParams < wanted)
            TVK_THROWF(AnimationParserException, "AnimationLoader : %s : expected at least %d parameters, %d found",
                       animName().c_str(), wanted, m_nParams);
    } else if (c == "include") {
        cmdInclude();
    } else if (c == "copyseq") {
        cmdCopySeq();
    } else if (c == "remove") {
        checkTokens(2);
        // Only lowercase "all" empties the table here.
        if (m_lToks.at(1) == "all")
            m_hImages.clear();
        else
            m_hImages.remove(m_lToks.at(1));
    } else if (c == "clone") {
        checkTokens(3);
        TVK::SmartPtr<Image> source = requireImage(m_lToks.at(1));
        // The source stays under its name, and the copy is stored under the new one.
        m_hImages.set(m_lToks.at(2), source->clone());
    } else if (c == "add") {
        cmdAdd();
    } else if (c == "hflip" || c == "vflip") {
        cmdFlip(c == "hflip");
    } else if (c == "multiplyalpha") {
        cmdMultiplyAlpha();
    } else if (c == "inspos") {
        cmdInsPos();
    } else if (c == "fps") {
        checkTokens(2);
        // Before any seq line, this sets the animation's fps, which sequences created later with
        // fps 0 will copy.
        const float fps = parseFloat(m_lToks.at(1));
        if (m_sCurSeq.isEmpty())
            m_pAnimation->setFps(fps);
        else
            m_pAnimation->setSequenceFps(m_sCurSeq, fps);
    } else if (c == "blit" || c == "rblit") {
        cmdBlit(c == "rblit");
    } else if (c == "remap") {
        cmdRemap();
    } else if (c == "prop") {
        cmdProp();
    } else if (c == "if") {
        // Skipping a false branch consumes lines, which are added to the step's count.
        lines += cmdIf();
    } else if (c == "elif" || c == "else") {
        lines += cmdElse();
    } else if (c == "endif") {
        TVK_ASSERT(m_nIfBlockNesting > 0);
        --m_nIfBlockNesting;
    } else if (isRangeCommand(c)) {
        cmdRangeSetup();
    } else {
        TVK_THROWF(AnimationParserException, "AnimationLoader : Unknown command '%s' in %s, line %d", c.c_str(),
                   animName().c_str(), m_nLine);
    }
    // Range setup and the conditionals are cheap, so step moves on at once to the first range
    // number or the chosen branch.
    return isCostly(c);
}

void AnimationLoader::cmdLoad()
{
    TVK_TRACE();
    checkTokens(2);
    const TVK::String name = m_lToks.at(1);
    // Always a view of its own (it shares the pixels): inspos moves this
    // script's hot spots, never those of the cached picture other sprites use.
    TVK::SmartPtr<Image> image = GameApp::getApp()->getImage(name)->clone();
    // The cached picture's hot spot is left alone. Only this copy starts at 0, 0.
    image->setHotspot(0, 0);
    m_hImages.set(name, image);
}

void AnimationLoader::cmdAlias()
{
    TVK_TRACE();
    checkTokens(2);
    if (m_sCurSeq.isEmpty() || !m_pAnimation->hasSequence(m_sCurSeq))
        TVK_THROWF(AnimationParserException, "AnimationLoader : Alias in %s, line %d : no current sequence",
                   animName().c_str(), m_nLine);
    TVK::SmartPtr<Sequence> sequence = m_pAnimation->getSequence(m_sCurSeq);
    // Each token after the command becomes one more name for the same object. A name already taken
    // makes addSequence throw FatalErrorException.
    for (TVK::ListNode<TVK::String>* n = m_lToks.getHead()->next; n; n = n->next)
        m_pAnimation->addSequence(n->value.trim(), sequence);
}

void AnimationLoader::cmdSeq()
{
    TVK_TRACE();
    checkTokens(2);
    m_sCurSeq = m_lToks.at(1).trim();
    // An existing sequence is only selected, and its options are not read. An "fps" without a
    // following value falls to the error branch.
    if (!m_pAnimation->hasSequence(m_sCurSeq)) {
        float fps = 0.0f;
        bool loop = false;
        for (int32_t i = 2; i < m_lToks.size(); ++i) {
            const TVK::String option = m_lToks.at(i);
            if (option == "fps" && i + 1 < m_lToks.size()) {
                fps = parseFloat(m_lToks.at(++i));
            } else if (option == "loop") {
                loop = true;
            } else {
                TVK_THROWF(AnimationParserException, "AnimationLoader : Seq in %s, line %d : error at token %s",
                           animName().c_str(), m_nLine, option.c_str());
            }
        }
        m_pAnimation->createSequence(m_sCurSeq, loop, fps);
    }
    // The result is -1 for an empty sequence, so a prop line just after seq sets the sequence's
    // own property. After frames, it targets the last frame.
    m_nCurFrame = m_pAnimation->getFrameCount(m_sCurSeq) - 1;
}

void AnimationLoader::cmdAdd()
{
    TVK_TRACE();
    checkTokens(2);
    if (m_sCurSeq.isEmpty())
        TVK_THROWF(AnimationParserException, "AnimationLoader : Add in %s, line %d : no current sequence",
                   animName().c_str(), m_nLine);
    selectImages(1);
    int32_t repeat = 1;
    int32_t i = 2;
    // Options come as "repeat N", optionally led by "reverse", as in "add all reverse repeat 2".
    // When "repeat" appears more than once, the last one wins.
    while (i < m_lToks.size()) {
        TVK::String option = m_lToks.at(i);
        if (option == "reverse") {
            m_lSelected.reverse();
            option = m_lToks.at(++i);
        }
        if (option != "repeat" || i + 1 >= m_lToks.size())
            TVK_THROWF(AnimationParserException, "AnimationLoader : Add in %s, line %d : error at token %s",
                       animName().c_str(), m_nLine, option.c_str());
        repeat = parseDecimal(m_lToks.at(i + 1).c_str());
        i += 2;
    }
    for (TVK::ListNode<TVK::SmartPtr<Image>>* n = m_lSelected.getHead(); n; n = n->next)
        m_nCurFrame = m_pAnimation->addFrame(m_sCurSeq, n->value, repeat);
}

void AnimationLoader::cmdCopySeq()
{
    TVK_TRACE();
    checkTokens(2);
    const TVK::String sourceName = m_lToks.at(1).trim();
    if (m_sCurSeq.isEmpty())
        TVK_THROWF(AnimationParserException, "AnimationLoader : Copyseq in %s, line %d : no current sequence",
                   animName().c_str(), m_nLine);
    if (!m_pAnimation->hasSequence(sourceName))
        TVK_THROWF(AnimationParserException, "AnimationLoader : Copyseq in %s, line %d : no sequence %s",
                   animName().c_str(), m_nLine, sourceName.c_str());
    TVK::SmartPtr<Sequence> source = m_pAnimation->getSequence(sourceName);
    const bool reverse = m_lToks.size() > 2 && m_lToks.at(2).trim().toLower() == "reverse";
    // Fixed first: copying a sequence into itself copies its frames once.
    const int32_t count = source->getFrameCount();
    countWork(count);
    for (int32_t k = 0; k < count; ++k) {
        // With 4 frames and reverse, k = 0 reads frame 3 and k = 3 reads frame 0.
        TVK::SmartPtr<FrameData> frame = source->getFrame(reverse ? count - 1 - k : k);
        m_nCurFrame = m_pAnimation->addFrame(m_sCurSeq, frame->getImage(), frame->getRepeat());
        // Only the frame's own properties are copied. Values inherited from the source sequence or
        // the animation are not copied.
        const TVK::List<TVK::String> props = frame->getPropNames();
        for (TVK::ListNode<TVK::String>* p = props.getHead(); p; p = p->next)
            m_pAnimation->setFrameProp(m_sCurSeq, m_nCurFrame, p->value, frame->getProp(p->value));
    }
}

void AnimationLoader::cmdInclude()
{
    TVK_TRACE();
    checkTokens(2);
    const TVK::String name = m_lToks.at(1).trim();
    const TVK::String key = name.toLower();
    // A script reached again while it is still open would include itself for
    // ever.
    for (const OpenScript& script : m_openScripts) {
        if (script.name == key)
            TVK_THROWF(AnimationParserException, "AnimationLoader : Include in %s, line %d : %s includes itself",
                       animName().c_str(), m_nLine, name.c_str());
    }
    // The depth check runs after the self-check, so a cycle is reported as self-inclusion.
    if (static_cast<int32_t>(m_openScripts.size()) >= MAX_INCLUDE_DEPTH)
        TVK_THROWF(AnimationParserException, "AnimationLoader : Include in %s, line %d : %s nested deeper than %d",
                   animName().c_str(), m_nLine, name.c_str(), static_cast<int32_t>(MAX_INCLUDE_DEPTH));
    openScript(name);
}

void AnimationLoader::cmdFlip(bool horizontal)
{
    TVK_TRACE();
    checkTokens(2);
    const TVK::List<TVK::String> names = imageNames(1);
    countWork(names.size());
    for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        // The flipped copy replaces the name in the table. Frames already added keep the earlier
        // picture object.
        TVK::SmartPtr<Image> copy = requireImage(n->value)->clone();
        m_hImages.set(n->value, copy);
        if (horizontal)
            copy->flipHorizontal();
        else
            copy->flipVertical();
    }
}

void AnimationLoader::cmdMultiplyAlpha()
{
    TVK_TRACE();
    checkTokens(3);
    // The factor is scaled to 0 to 255: 0.5 gives 127.5 before the conversion.
    const int32_t k = truncateToInt(static_cast<double>(parseFloat(m_lToks.at(1))) * 255.0);
    const TVK::List<TVK::String> names = imageNames(2);
    countWork(names.size());
    for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        TVK::SmartPtr<Image> copy = requireImage(n->value)->clone();
        m_hImages.set(n->value, copy);
        copy->scaleAlpha(k);
    }
}

void AnimationLoader::cmdInsPos()
{
    TVK_TRACE();
    checkTokens(4);
    selectImages(3);
    const TVK::String x = m_lToks.at(1).trim();
    const TVK::String y = m_lToks.at(2).trim();
    // The hot spot is set on the stored images themselves, with no copy made, which is why load
    // keeps its own copy.
    for (TVK::ListNode<TVK::SmartPtr<Image>>* n = m_lSelected.getHead(); n; n = n->next)
        n->value->setHotspot(parseAlignment(x, n->value->getWidth()), parseAlignment(y, n->value->getHeight()));
}

// blit DST SRC draws SRC into a copy of DST; rblit A B draws A into a copy of
// B stored as A. Keywords in X and Y refer to the picture drawn into.
void AnimationLoader::cmdBlit(bool reversed)
{
    TVK_TRACE();
    checkTokens(3);
    const TVK::String first = m_lToks.at(1);
    TVK::SmartPtr<Image> a = requireImage(first);
    TVK::SmartPtr<Image> b = requireImage(m_lToks.at(2));
    TVK::SmartPtr<Image> target = reversed ? b : a;
    TVK::SmartPtr<Image> drawn = reversed ? a : b;
    // X and Y are optional and default to 0. Keywords are measured against the picture drawn into.
    const int32_t x = m_lToks.size() > 3 ? parseAlignment(m_lToks.at(3).trim(), target->getWidth()) : 0;
    const int32_t y = m_lToks.size() > 4 ? parseAlignment(m_lToks.at(4).trim(), target->getHeight()) : 0;
    TVK::SmartPtr<Image> copy = target->clone();
    // The result always goes under the first name, and the earlier picture stays with any frames
    // that hold it.
    m_hImages.set(first, copy);
    copy->drawImage(drawn.get(), x, y);
}

void AnimationLoader::cmdRemap()
{
    TVK_TRACE();
    checkTokens(3);
    const TVK::String channels = m_lToks.at(1);
    const int32_t length = channels.length();
    int32_t channel[3];
    for (int32_t i = 0; i < 3; ++i) {
        // A channel list shorter than three letters takes blue for the missing ones.
        const char c = i < length ? channels.c_str()[i] : 'b';
        // Any letter other than r or g selects channel 2. For example, "gr" gives 1, 0, 2.
        channel[i] = c == 'r' ? 0 : (c == 'g' ? 1 : 2);
    }
    const TVK::List<TVK::String> names = imageNames(2);
    countWork(names.size());
    for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        TVK::SmartPtr<Image> copy = requireImage(n->value)->clone();
        m_hImages.set(n->value, copy);
        copy->swapChannels(channel[0], channel[1], channel[2]);
    }
}

void AnimationLoader::cmdProp()
{
    TVK_TRACE();
    checkTokens(2);
    // Without a third token, the property is set to "". The value is a single token.
    const TVK::String value = m_lToks.size() > 2 ? m_lToks.at(2) : TVK::String();
    // Before any seq line, the property goes on the animation. After one, it goes on the current
    // frame, or on the sequence itself when m_nCurFrame is -1.
    if (m_sCurSeq.isEmpty())
        m_pAnimation->setProp(m_lToks.at(1), value);
    else
        m_pAnimation->setFrameProp(m_sCurSeq, m_nCurFrame, m_lToks.at(1), value);
}

void AnimationLoader::cmdRangeSetup()
{
    TVK_TRACE();
    const int32_t n = m_lToks.size();
    // FROM and TO are always the last two tokens, as in "madd walk$ 1 3".
    const TVK::String fromText = m_lToks.at(n - 2);
    const TVK::String toText = m_lToks.at(n - 1);
    // One short of the int limits, so that the step back below cannot overflow.
    m_nRangeCur = clampRange(parseDecimal(fromText.c_str()));
    m_nRangeEnd = clampRange(parseDecimal(toText.c_str()));
    const int64_t span = static_cast<int64_t>(m_nRangeEnd) - m_nRangeCur;
    if (span > MAX_COUNT || span < -MAX_COUNT)
        TVK_THROWF(AnimationParserException, "AnimationLoader : %s in %s, line %d : more than %d numbers in %d to %d",
                   m_sCommand.c_str(), animName().c_str(), m_nLine, static_cast<int32_t>(MAX_COUNT), m_nRangeCur,
                   m_nRangeEnd);
    // Dropping the "m" leaves the base command, such as "add", for the repeated runs.
    m_lToks.set(0, m_lToks.at(0).mid(1));
    m_nRangeWidth = -1;
    // A leading zero in either bound pads to the longer text. "01 10" gives 01 to 10, while "0 9"
    // gets no padding.
    if ((fromText != "0" && fromText.c_str()[0] == '0') || (toText != "0" && toText.c_str()[0] == '0'))
        m_nRangeWidth = fromText.length() > toText.length() ? fromText.length() : toText.length();
    m_nRangeCur += m_nRangeCur > m_nRangeEnd ? 1 : -1;
    // Both bound tokens go, so the template holds only the command and its arguments.
    m_lToks.takeAt(m_lToks.size() - 1);
    m_lToks.takeAt(m_lToks.size() - 1);
    m_lRangePositions.clear();
    // mclone and mblit number both image names, minspos numbers its image token, and the rest
    // number the first argument.
    if (m_sCommand == "mclone" || m_sCommand == "mblit") {
        m_lRangePositions.append(1);
        m_lRangePositions.append(2);
    } else if (m_sCommand == "minspos") {
        m_lRangePositions.append(3);
    } else {
        m_lRangePositions.append(1);
    }
    m_lRangeTemplate = m_lToks;
    bool marked = false;
    for (TVK::ListNode<int32_t>* p = m_lRangePositions.getHead(); p; p = p->next)
        marked = marked || m_lRangeTemplate.at(p->value).find("$") >= 0;
    // Without any "$", the number is appended: "mload walk 1 3" loads walk1, walk2 and walk3.
    if (!marked) {
        for (TVK::ListNode<int32_t>* p = m_lRangePositions.getHead(); p; p = p->next)
            m_lRangeTemplate.set(p->value, m_lRangeTemplate.at(p->value) + "$");
    }
    m_bRangeActive = true;
}

int32_t AnimationLoader::cmdIf()
{
    TVK_TRACE();
    // The block counts as open until its endif, which decrements whichever path reaches it.
    ++m_nIfBlockNesting;
    // A copy is used because evaluation consumes the tokens it reads.
    TVK::List<TVK::String> condition(m_lToks);
    condition.takeFirst();
    if (evaluateCondition(condition, 0))
        return 0;
    return skipFalseBranch();
}

int32_t AnimationLoader::skipFalseBranch()
{
    TVK_TRACE();
    int32_t lines = 0;
    // depth counts nested ifs, so only else and elif at depth 1 belong to this block.
    int32_t depth = 1;
    for (;;) {
        lines += nextLine();
        const TVK::String command = m_lToks.at(0).toLower();
        if (command == "if") {
            ++depth;
        } else if (command == "endif") {
            if (--depth == 0) {
                --m_nIfBlockNesting;
                return lines;
            }
        } else if (command == "else" && depth == 1) {
            // The block stays open at an else, so the count is not decremented here. Its endif
            // will run as a command and decrement it.
            return lines;
        } else if (command == "elif" && depth == 1) {
            TVK::List<TVK::String> condition(m_lToks);
            condition.takeFirst();
            if (evaluateCondition(condition, 0))
                return lines;
        }
    }
}

// else or elif reached after a branch that ran: the rest of the block goes.
int32_t AnimationLoader::cmdElse()
{
    TVK_TRACE();
    TVK_ASSERT(m_nIfBlockNesting > 0);
    // This decrement stands in for the block's endif, because skipToEndif consumes that endif
    // without running it.
    --m_nIfBlockNesting;
    return skipToEndif();
}

int32_t AnimationLoader::skipToEndif()
{
    TVK_TRACE();
    int32_t lines = 0;
    int32_t depth = 1;
    // Any else or elif at any depth is skipped over, since a branch of this block has already run.
    while (depth > 0) {
        lines += nextLine();
        const TVK::String command = m_lToks.at(0).toLower();
        if (command == "if")
            ++depth;
        else if (command == "endif")
            --depth;
    }
    return lines;
}

bool AnimationLoader::evaluateCondition(TVK::List<TVK::String>& lToks, int32_t depth)
{
    TVK_TRACE();
    // Parentheses only help the eye: the prefix order groups.
    for (lToks.iterStart(); !lToks.iterAtEnd();) {
        if (lToks.getCurrent() == "(" || lToks.getCurrent() == ")")
            lToks.iterRemove();
        else
            lToks.iterNext();
    }
    // Only the exact words "true" and "false" count. For example, "if (0)" works when parameter 0
    // is "true".
    const TVK::String result = evaluateExpression(lToks, depth);
    if (result == "true")
        return true;
    if (result == "false")
        return false;
    TVK_THROW(TVK::FatalErrorException, "Condition doesn't evaluate to bool");
}

TVK::String AnimationLoader::evaluateExpression(TVK::List<TVK::String>& lToks, int32_t depth)
{
    TVK_TRACE();
    TVK_ASSERT(lToks.getLength() >= (1));
    // Each operator nests one level, which bounds the recursion that a long prefix chain would
    // cause.
    if (depth > MAX_CONDITION_DEPTH)
        TVK_THROWF(AnimationParserException, "AnimationLoader : Condition in %s, line %d : nested deeper than %d",
                   animName().c_str(), m_nLine, static_cast<int32_t>(MAX_CONDITION_DEPTH));
    const TVK::String op = lToks.takeFirst();
    if (op == "not")
        return evaluateCondition(lToks, depth + 1) ? "false" : "true";
    if (op == "==" || op == "!=") {
        const TVK::String a = evaluateExpression(lToks, depth + 1);
        const TVK::String b = evaluateExpression(lToks, depth + 1);
        // Operands are compared as text, so "== 01 1" is false.
        return (a == b) == (op == "==") ? "true" : "false";
    }
    if (op == "and" || op == "or") {
        // Both operands are always evaluated, so the tokens are consumed even when the first one
        // settles the answer. Any value other than "true" counts as false.
        const bool a = evaluateExpression(lToks, depth + 1) == "true";
        const bool b = evaluateExpression(lToks, depth + 1) == "true";
        return (op == "and" ? (a && b) : (a || b)) ? "true" : "false";
    }
    if (op == "<=" || op == "<" || op == ">=" || op == ">") {
        // Ordering compares the operands as numbers read by parseDecimal.
        const int32_t a = parseDecimal(evaluateExpression(lToks, depth + 1).c_str());
        const int32_t b = parseDecimal(evaluateExpression(lToks, depth + 1).c_str());
        bool result;
        if (op == "<=")
            result = a <= b;
        else if (op == "<")
            result = a < b;
        else if (op == ">=")
            result = a >= b;
        else
            result = a > b;
        return result ? "true" : "false";
    }
    // Any other token is a literal operand and is returned as it stands.
    return op;
}
