// The movie sprite and its host.
#include "flashsprite.h"
#include "flashsprite_impl.h"

#include "gameapp.h"
#include "image.h"
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace {

// The movie of FlashSprite::prepareMovie. The worker alone touches the
// resource and the result until it is joined: their reference counts are not
// shared across threads.
struct PreparedMovie {
    TVK::String name;
    TVK::String fileName;
    TVK::SmartPtr<TVK::Resource> resource;
    TVK::SmartPtr<MovieFile> movie;
    std::exception_ptr error;
    // The worker sets this as its last step, and isMovieReady reads it from the calling thread,
    // which is why it is atomic.
    std::atomic<bool> done{false};
    std::thread worker;

    // Destroying a prepared movie waits for its worker, so the lambda's pointer to this object
    // cannot outlive it.
    ~PreparedMovie()
    {
        if (worker.joinable())
            worker.join();
    }
};

// Holds the single prepared movie. Replacing or resetting it joins the old worker through
// PreparedMovie's destructor.
std::unique_ptr<PreparedMovie> s_prepared;

// The prepared movie of that name, its worker joined; null when another or
// none is prepared.
std::unique_ptr<PreparedMovie> takePreparedMovie(const TVK::String& movieName)
{
    // Only an exact name match takes the movie; a call with a different name leaves it prepared.
    if (!s_prepared || s_prepared->name != movieName)
        return nullptr;
    std::unique_ptr<PreparedMovie> taken(std::move(s_prepared));
    // The join makes the worker's writes to movie and error visible on this thread. The resource
    // is released only after the join, on this thread.
    if (taken->worker.joinable())
        taken->worker.join();
    taken->resource.reset();
    return taken;
}

int32_t pictureExtent(int32_t stage, float scale)
{
    const float v = (float)stage * scale;
    // The negated test sends NaN as well as values below 1 to 1. For example, a stage of 550 at
    // scale 0.5 gives 275, and a stage of 10 at scale 0.05 gives 0.5, which is raised to 1.
    if (!(v >= 1.0f))
        return 1;
    return v >= (float)MovieFile::MAX_STAGE_SIZE ? (int32_t)MovieFile::MAX_STAGE_SIZE : (int32_t)v;
}

} // namespace

// ---- FlashMovieHost

FlashMovieHost::FlashMovieHost(const TVK::String& movieName, bool transparent)
    : m_pPlayer(nullptr), m_bTransparent(transparent), m_nWidth(0), m_nHeight(0), m_bDrawn(false),
      m_nDrawnChange(0)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!app)
        TVK_THROW(TVK::BadStateException, "FlashMovieHost : no application");
    TVK::String fileName;
    // A parse error from the worker is rethrown here, so a damaged movie fails in this constructor
    // just as an unprepared one would.
    if (std::unique_ptr<PreparedMovie> prepared = takePreparedMovie(movieName)) {
        if (prepared->error)
            std::rethrow_exception(prepared->error);
        fileName = prepared->fileName;
        m_pMovie = prepared->movie;
    } else {
        // When no prepared movie matches, the file is found, read and parsed synchronously.
        const ResourceQuery file = app->getResourceChain().find(movieName);
        if (!file.isFound())
            TVK_THROWF(TVK::FatalErrorException, "Resource %s not found", movieName.c_str());
        fileName = file.fullName;
        TVK::SmartPtr<TVK::Resource> resource = ResourceChain::read(file);
        m_pMovie = MovieFile::parse(resource->getData(), resource->getSize(), fileName);
    }
    for (const TVK::ListNode<int32_t>* n = m_pMovie->getSkippedCodes().getHead(); n; n = n->next)
        GameApp::log("F: Movie %s : skipped %d tag(s) of code %d\n", fileName.c_str(),
                     m_pMovie->getSkippedCount(n->value), n->value);
    // resize(1.0f) allocates the first picture; m_nWidth is still 0, so it never returns early
    // here.
    m_pPlayer = new MoviePlayer(m_pMovie);
    resize(1.0f);
}

FlashMovieHost::~FlashMovieHost()
{
    TVK_TRACE();
    // The image wraps m_pixels, so it is released before the player goes and before the member
    // pixels are freed.
    m_pImage.reset();
    delete m_pPlayer;
}

Point FlashMovieHost::getMovieSize() const
{
    TVK_TRACE();
    return Point((float)m_pMovie->getWidth(), (float)m_pMovie->getHeight());
}

void FlashMovieHost::resize(float scale)
{
    TVK_TRACE();
    const int32_t w = pictureExtent(m_pMovie->getWidth(), scale);
    const int32_t h = pictureExtent(m_pMovie->getHeight(), scale);
    // The same size keeps the pixels, the image and the drawn state, so setting the same scale
    // again costs nothing.
    if (w == m_nWidth && h == m_nHeight)
        return;
    // The old image wraps the old buffer, so it must be released before the buffer is replaced;
    // the next draw wraps the new one.
    m_pImage.reset();
    m_nWidth = w;
    m_nHeight = h;
    // Four bytes per pixel, matching the 32-bit masks and the row pitch used in draw.
    m_pixels.reset(new uint8_t[(size_t)w * h * 4]);
    m_bDrawn = false;
}

TVK::SmartPtr<Image> FlashMovieHost::draw()
{
    TVK_TRACE();
    // The player's change count tells whether the frame changed, and a cleared m_bDrawn forces the
    // first draw after a resize.
    if (m_bDrawn && m_nDrawnChange == m_pPlayer->getChangeCount())
        return m_pImage;
    m_pPlayer->render(m_pixels.get(), m_nWidth, m_nHeight, m_nWidth * 4, m_bTransparent);
    m_nDrawnChange = m_pPlayer->getChangeCount();
    m_bDrawn = true;
    // The image is created once per buffer. Later draws only invalidate it, so that the new pixels
    // are picked up.
    if (!m_pImage) {
        m_pImage = GameApp::getApp()->createImageFromPixels(m_pixels.get(), m_nWidth, m_nHeight, 32,
                                                            m_nWidth * 4, 0xFF0000, 0xFF00, 0xFF,
                                                            m_bTransparent ? 0xFF000000 : 0);
    } else {
        m_pImage->invalidate();
    }
    return m_pImage;
}

// ---- FlashSprite

FlashSprite::FlashSprite(const TVK::String& movieName, int32_t x, int32_t y, int32_t depth, bool transparent)
    : Sprite(x, y, depth), m_pHost(nullptr), m_bResizePending(false), m_fMovieScale(1.0f), m_nLastFrame(-1),
      m_nLoopCount(0)
{
    TVK_TRACE();
    m_pHost = new FlashMovieHost(movieName, transparent);
}

FlashSprite::~FlashSprite()
{
    TVK_TRACE();
    // The picture is a view of the host's pixels: let go of it first.
    setImage(TVK::SmartPtr<Image>());
    delete m_pHost;
}

void FlashSprite::onAddedToMode()
{
    TVK_TRACE();
    Sprite::onAddedToMode();
    update(0.0f);
}

void FlashSprite::update(float seconds)
{
    TVK_TRACE();
    // setMovieScale only records the scale; it is applied here, just before the draw that fills
    // the new buffer.
    if (m_bResizePending) {
        m_pHost->resize(m_fMovieScale);
        m_bResizePending = false;
    }
    m_pHost->getPlayer().advance(seconds);
    setImage(m_pHost->draw());
    const int32_t frame = getCurrentFrame();
    // A frame lower than the last one seen, such as 0 after 47, counts as one loop. m_nLastFrame
    // starts at -1, so the first update never counts a loop.
    if (frame < m_nLastFrame)
        ++m_nLoopCount;
    m_nLastFrame = frame;
}

bool FlashSprite::isPlaying() const
{
    TVK_TRACE();
    return m_pHost->getPlayer().isPlaying();
}

void FlashSprite::play()
{
    TVK_TRACE();
    m_pHost->getPlayer().play();
}

void FlashSprite::stop()
{
    TVK_TRACE();
    m_pHost->getPlayer().stop();
}

void FlashSprite::rewind()
{
    TVK_TRACE();
    m_pHost->getPlayer().rewind();
}

void FlashSprite::gotoFrame(int32_t frame)
{
    TVK_TRACE();
    m_pHost->getPlayer().gotoFrame(frame);
}

int32_t FlashSprite::getCurrentFrame() const
{
    TVK_TRACE();
    return m_pHost->getPlayer().getCurrentFrame();
}

int32_t FlashSprite::getTotalFrames() const
{
    TVK_TRACE();
    return m_pHost->getPlayer().getTotalFrames();
}

bool FlashSprite::gotoLabel(const TVK::String& label)
{
    TVK_TRACE();
    return m_pHost->getPlayer().gotoLabel(label);
}

TVK::String FlashSprite::getCurrentLabel() const
{
    TVK_TRACE();
    return m_pHost->getPlayer().getCurrentLabel();
}

void FlashSprite::setMovieScale(float scale)
{
    TVK_TRACE();
    m_fMovieScale = scale;
    m_bResizePending = true;
}

Point FlashSprite::getMovieSize() const
{
    TVK_TRACE();
    return m_pHost->getMovieSize();
}

void FlashSprite::prepareMovie(const TVK::String& movieName)
{
    TVK_TRACE();
    // The previous job is dropped first, which waits for its worker.
    dropPreparedMovie();
    GameApp* app = GameApp::getApp();
    // With no application or an unknown name, nothing is prepared and nothing is thrown; the
    // FlashSprite reports the problem later.
    if (!app)
        return;
    const ResourceQuery file = app->getResourceChain().find(movieName);
    if (!file.isFound())
        return;
    std::unique_ptr<PreparedMovie> prepared(new PreparedMovie());
    prepared->name = movieName;
    prepared->fileName = file.fullName;
    // The file is read on the calling thread; only the parse runs on the worker.
    prepared->resource = ResourceChain::read(file);
    PreparedMovie* job = prepared.get();
    // The worker gets a raw pointer, which stays valid because the PreparedMovie joins the worker
    // before it is destroyed.
    job->worker = std::thread([job] {
        try {
            job->movie = MovieFile::parse(job->resource->getData(), job->resource->getSize(), job->fileName);
        } catch (...) {
            job->error = std::current_exception();
        }
        job->done = true;
    });
    s_prepared = std::move(prepared);
}

bool FlashSprite::isMovieReady()
{
    // This only reads done and never joins, so it does not block.
    return !s_prepared || s_prepared->done;
}

void FlashSprite::dropPreparedMovie()
{
    TVK_TRACE();
    s_prepared.reset();
}

bool isFlashAvailable()
{
    TVK_TRACE();
    return true;
}
