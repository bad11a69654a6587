#ifndef ROVODIZ_ANIMATIONRW_H
#define ROVODIZ_ANIMATIONRW_H

#include "animation.h"

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <vector>

class Image;
class ResourceChain;

// An error in a ".anim" script; the message names the script and its line.
TVK_DECLARE_EXCEPTION(AnimationParserException);

// Reads one ".anim" script into one new Animation, in steps: each step runs
// commands until one costly command (image work, file access) has run or more
// than 100 cheap ones have, so that GameApp's background queue can spread a
// load over frames. Between steps the loader keeps its whole state; a step
// never ends inside a command or a skipped block. The script text and
// included scripts come from the resource chain it is given (borrowed; it
// must outlive the loader), the pictures from the application's image cache
// (GameApp::getApp).
//
// Script errors raise AnimationParserException (and, where the file format
// fixes them, the list's, the assertion's and the fatal error's texts) and
// leave the loader and the partly built animation as they are.
class AnimationLoader : public TVK::RefCountedObject {
public:
    // Limits that keep a damaged or self-feeding script from hanging the
    // program or exhausting memory; no real script comes near them.
    enum {
        MAX_INCLUDE_DEPTH = 16,     // scripts open at once, the first included
        MAX_LINE_LENGTH = 4096,     // a line may not grow past this by substitution
        MAX_COUNT = 10000,          // repeat counts and numbers in one range
        MAX_PARAMS = 256,
        MAX_DEFINES = 1024,
        MAX_CONDITION_DEPTH = 64,   // nested operators in one condition
        MAX_WORK = 20000            // command runs, frames added and images handled per load
    };

    explicit AnimationLoader(const ResourceChain& resources);
    ~AnimationLoader() override;

    // Called before begin.
    void setParams(const TVK::List<TVK::String>& params);
    // Opens the script (a resource name) and makes a new animation of that
    // name at the application's frame rate.
    void begin(const TVK::String& name);
    // Returns the number of script lines taken during the call.
    int32_t step();
    // No pending line and no range repetition left.
    bool isDone() const;
    TVK::SmartPtr<Animation> getAnimation() const { return m_pAnimation; }
    // begin, then steps until done.
    TVK::SmartPtr<Animation> load(const TVK::String& name);
    // Pending lines right after the last script file was opened.
    int32_t getLineCount() const { return m_nLineCount; }
    int32_t getLinesLeft() const { return m_lLines.size(); }

private:
    AnimationLoader(const AnimationLoader&) = delete;
    AnimationLoader& operator=(const AnimationLoader&) = delete;

    // A script whose lines are pending: it is open while more than
    // pendingAfter lines are pending.
    struct OpenScript {
        TVK::String name;       // lower case
        int32_t pendingAfter;
    };

    void openScript(const TVK::String& name);
    int32_t nextLine();
    void substitute(const TVK::String& pattern, const TVK::String& text);
    void nextRangeTokens();
    // Runs the current tokens once; true when the command is costly.
    bool runCommand(int32_t& lines);
    void countWork(int32_t amount);

    void checkTokens(int32_t n) const;
    TVK::SmartPtr<Image> requireImage(const TVK::String& name) const;
    void selectImages(int32_t i);
    // The image names a name list token stands for: "all" (any case) is every
    // name in key order.
    TVK::List<TVK::String> imageNames(int32_t i) const;
    TVK::String animName() const;

    void cmdLoad();
    void cmdAlias();
    void cmdSeq();
    void cmdAdd();
    void cmdCopySeq();
    void cmdInclude();
    void cmdFlip(bool horizontal);
    void cmdMultiplyAlpha();
    void cmdInsPos();
    void cmdBlit(bool reversed);
    void cmdRemap();
    void cmdProp();
    void cmdRangeSetup();
    int32_t cmdIf();
    int32_t cmdElse();
    // Skips lines after a false condition: ends at the matching endif, or at
    // an else or a true elif of this block.
    int32_t skipFalseBranch();
    // Skips lines to the matching endif.
    int32_t skipToEndif();

    bool evaluateCondition(TVK::List<TVK::String>& lToks, int32_t depth);
    TVK::String evaluateExpression(TVK::List<TVK::String>& lToks, int32_t depth);

    const ResourceChain& m_resources;
    TVK::Hash<TVK::String, TVK::SmartPtr<Image>> m_hImages;
    TVK::List<TVK::String> m_lLines;
    TVK::List<TVK::String> m_lToks;
    TVK::List<TVK::SmartPtr<Image>> m_lSelected;
    TVK::String m_sLine;
    TVK::List<TVK::String> m_lParams;
    int32_t m_nParams;
    TVK::Hash<TVK::String, TVK::String> m_hDefines;
    int32_t m_nCurFrame;
    TVK::String m_sCurSeq;
    int32_t m_nLine;
    int32_t m_nLineCount;
    TVK::SmartPtr<Animation> m_pAnimation;
    TVK::String m_sCommand;
    int32_t m_nRangeCur;
    int32_t m_nRangeEnd;
    int32_t m_nRangeWidth;
    TVK::List<int32_t> m_lRangePositions;
    TVK::List<TVK::String> m_lRangeTemplate;
    bool m_bRangeActive;
    int32_t m_nIfBlockNesting;
    std::vector<OpenScript> m_openScripts;
    int32_t m_nWork;
};

#endif
