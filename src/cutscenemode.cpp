/*
 * Plays a cut-scene movie over the screen. The constructor loads the movie, records the frame of
 * each step label and lowers the music. update follows the playhead, clicks jump to the next step,
 * and every ending goes through finish. m_nNextStep is an index into m_lStepFrames, whose entry n
 * holds the frame of label n + 1, so it starts at 1 because playback starts at frame 0.
 */
#include "cutscenemode.h"

#include "custombutton.h"
#include "flashsprite.h"
#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int32_t CODE_SKIP = 1;
const int32_t SKIP_X = 702;
const int32_t SKIP_Y = 464;
const int32_t SKIP_DEPTH = 5;

} // namespace

FlashCutsceneMode::FlashCutsceneMode(const char* movieFile, int32_t x, int32_t y, float scale)
    : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH), m_sMovieFile(movieFile ? movieFile : ""),
      m_nNextStep(1), m_nLastFrame(-1), m_nSavedMusicVolume(0)
{
    TVK_TRACE();
    const TVK::String& name = m_sMovieFile;
    try {
        m_pMovie = TVK::SmartPtr<FlashSprite>(new FlashSprite(name, x, y, 0, false));
        addSprite(TVK::SmartPtr<Sprite>(m_pMovie));
        m_pMovie->setMovieScale(scale);
        // The frame of each step label, up to the first number without one.
        for (int32_t n = 1;; ++n) {
            if (!m_pMovie->gotoLabel(TVK::String::format("step_%02d", n)))
                break;
            m_lStepFrames.append(m_pMovie->getCurrentFrame());
        }
        // The label search left the playhead on the last label it found, so playback is sent back
        // to the first frame.
        m_pMovie->gotoFrame(0);
        m_pMovie->play();
    } catch (const TVK::Exception& e) {
        GameApp::log("FlashCutsceneMode : movie %s : %s\n", name.c_str(), e.getMessage());
        // m_pMovie is still null when FlashSprite's constructor threw, so only a sprite that was
        // really added gets removed; with a null movie the first update ends the mode.
        if (m_pMovie)
            removeSprite(TVK::SmartPtr<Sprite>(m_pMovie));
        m_pMovie.reset();
        m_lStepFrames.clear();
    }
    GameApp* app = getApp();
    app->stopChannel(-1);
    m_nSavedMusicVolume = app->getMusicVolume();
    // Integer division: a music volume of 100 plays at 33 and is put back to 100 later, both in
    // onEndMode and in the destructor.
    app->setMusicVolume(m_nSavedMusicVolume / 3);
}

FlashCutsceneMode::~FlashCutsceneMode()
{
    TVK_TRACE();
    if (GameApp* app = GameApp::getApp())
        app->setMusicVolume(m_nSavedMusicVolume);
}

void FlashCutsceneMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    TVK::SmartPtr<Sprite> skip(new CustomButton(CODE_SKIP, "cs_btn_skip_normal", "cs_btn_skip_pressed",
                                                "cs_btn_skip_high", "cs_btn_skip_normal"));
    skip->setDepth(SKIP_DEPTH);
    addMouseSprite(skip);
    skip->setPosition(SKIP_X, SKIP_Y);
}

void FlashCutsceneMode::onEndMode()
{
    TVK_TRACE();
    // The other sprites stay until the mode is deleted: the Skip button may
    // still be in the handler that ended the mode.
    getApp()->setMusicVolume(m_nSavedMusicVolume);
    if (m_pMovie) {
        m_pMovie->stop();
        removeSprite(TVK::SmartPtr<Sprite>(m_pMovie));
        m_pMovie.reset();
    }
}

void FlashCutsceneMode::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    if (!m_pMovie) {
        finish();
        return;
    }
    m_pMovie->update(dt);
    if (!m_pMovie->isPlaying()) {
        finish();
        return;
    }
    const int32_t frame = m_pMovie->getCurrentFrame();
    // m_nLastFrame starts at -1, so frame 0 on the first update passes this check.
    if (frame < m_nLastFrame) {
        // Jumped back towards the start: the movie is over.
        finish();
        return;
    }
    // A step reached by playing counts as reached.
    if (m_nNextStep < m_lStepFrames.size() && frame >= m_lStepFrames.at(m_nNextStep))
        ++m_nNextStep;
    m_nLastFrame = frame;
}

bool FlashCutsceneMode::onKeyUp(int, int)
{
    TVK_TRACE();
    return true;
}

bool FlashCutsceneMode::onMouseButtonUp(int, int, int)
{
    TVK_TRACE();
    // Steps {0, 120, 300}: clicks go to 120, then 300, and the third click ends the scene; with no
    // label or only one, the first click ends it.
    if (m_pMovie && m_nNextStep < m_lStepFrames.size()) {
        m_pMovie->gotoFrame(m_lStepFrames.at(m_nNextStep));
        m_pMovie->play();
        ++m_nNextStep;
    } else {
        finish();
    }
    return true;
}

void FlashCutsceneMode::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == CODE_SKIP)
        finish();
}

void FlashCutsceneMode::finish()
{
    TVK_TRACE();
    // Otherwise the call does nothing and the mode keeps running until a later call finds it on
    // top.
    if (getState() == STATE_RUNNING && getApp()->getTopMode() == this)
        endMode();
}
