/*
 * Keeps an integer value and shows it as a track picture plus a separate thumb sprite, and turns
 * pointer positions back into values. A change flows from setValue to updateImage, which rebuilds
 * or tints the picture and then calls positionThumb, and then to the mode's onCustomMessage with
 * the command id. Pointer input reaches setValue through setFromX. Both constructors fill the
 * three pictures and then run setUp, which reads track range, thumb scales and style from the
 * theme and creates the thumb. setUp must finish before updateImage or positionThumb run, as both
 * use the thumb. The thumb follows the slider into and out of modes.
 */
#include "slider.h"

#include "color.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "rect.h"
#include "theme.h"

#include "tvk2/error.h"

Slider::Slider(const TVK::SmartPtr<Image>& empty, const TVK::SmartPtr<Image>& full, const TVK::SmartPtr<Image>& thumb,
               int32_t id, int32_t minimum, int32_t maximum, int32_t value)
    : Control(0, 0, 0, true), m_nStyle(STYLE_EMPTYFULL), m_pFullImage(full), m_pEmptyImage(empty),
      m_pThumbImage(thumb), m_nMinimum(minimum), m_nMaximum(maximum), m_nValue(value), m_nTrackStart(0),
      m_nTrackEnd(0), m_fScaleAtMinimum(1.0f), m_fScaleAtMaximum(1.0f), m_nCommand(id), m_bDragging(false),
      m_bDragResumes(false)
{
    TVK_TRACE();
    setUp();
}

Slider::Slider(int32_t id, int32_t minimum, int32_t maximum, int32_t value)
    : Control(0, 0, 0, true), m_nStyle(STYLE_EMPTYFULL), m_nMinimum(minimum), m_nMaximum(maximum), m_nValue(value),
      m_nTrackStart(0), m_nTrackEnd(0), m_fScaleAtMinimum(1.0f), m_fScaleAtMaximum(1.0f), m_nCommand(id),
      m_bDragging(false), m_bDragResumes(false)
{
    TVK_TRACE();
    // The theme writes the three pictures through these out-pointers; setUp asserts all three are
    // set.
    GameApp::getApp()->getTheme()->getSliderImages(&m_pEmptyImage, &m_pFullImage, &m_pThumbImage);
    setUp();
}

void Slider::setUp()
{
    TVK_TRACE();
    TVK_ASSERT(m_pEmptyImage && m_pFullImage && m_pThumbImage);
    GameApp* app = GameApp::getApp();
    TVK::SmartPtr<Theme> theme = app->getTheme();
    // With no theme range, the track spans the whole full picture: for a 200-wide picture, start 0
    // and end 200.
    if (!theme->getSliderRange(&m_nTrackStart, &m_nTrackEnd)) {
        m_nTrackStart = 0;
        m_nTrackEnd = m_pFullImage->getWidth();
    }
    theme->getSliderScale(&m_fScaleAtMinimum, &m_fScaleAtMaximum);
    m_pThumbImage->alignHotspot(Font::ALIGN_CENTER);
    m_pThumb = TVK::SmartPtr<Sprite>(new Sprite(m_pThumbImage, 0, 0, 0));
    const int32_t style = theme->getSliderStyle();
    if (style == STYLE_FRONTBACK)
        m_pStyleImage = app->getImage(theme->getSliderStyleImage());
    // setStyle ends in updateImage, which builds the first picture and places the thumb.
    setStyle(style);
}

float Slider::fraction() const
{
    TVK_TRACE();
    // A theme may give a range that leaves nothing to divide by: the value
    // then shows as the minimum instead of dividing by zero.
    if (m_nMaximum == m_nMinimum)
        return 0.0f;
    return static_cast<float>(m_nValue - m_nMinimum) / static_cast<float>(m_nMaximum - m_nMinimum);
}

void Slider::setValue(int32_t value)
{
    TVK_TRACE();
    if (value == m_nValue)
        return;
    m_nValue = value;
    updateImage();
    if (GameMode* mode = getMode())
        mode->onCustomMessage(m_nCommand);
}

void Slider::setFromX(int32_t x)
{
    TVK_TRACE();
    // The 64-bit arithmetic keeps the range times offset product from overflowing. Example: thumb
    // 20 wide, track 5..205, slider x 100, range 0..10, pointer 215 gives offset 215-10-5-100 =
    // 100, so value = 10*100/200 = 5.
    const int64_t offset = static_cast<int64_t>(x) - m_pThumbImage->getWidth() / 2 - m_nTrackStart - getX();
    const int64_t track = static_cast<int64_t>(m_nTrackEnd) - m_nTrackStart;
    int64_t value;
    if (track == 0)
        value = offset < 0 ? m_nMinimum : m_nMaximum;
    else
        value = m_nMinimum + (static_cast<int64_t>(m_nMaximum) - m_nMinimum) * offset / track;
    if (value < m_nMinimum)
        value = m_nMinimum;
    if (value > m_nMaximum)
        value = m_nMaximum;
    setValue(static_cast<int32_t>(value));
}

void Slider::setTrackRange(int32_t start, int32_t end)
{
    TVK_TRACE();
    m_nTrackStart = start;
    m_nTrackEnd = end;
    updateImage();
}

void Slider::setStyle(int32_t style)
{
    TVK_TRACE();
    m_nStyle = style;
    updateImage();
}

void Slider::updateImage()
{
    TVK_TRACE();
    if (m_nStyle == STYLE_EMPTYFULL) {
        const int32_t thumbHalf = m_pThumbImage->getWidth() / 2;
        TVK::SmartPtr<Image> picture = GameApp::getApp()->createImage(
            m_pEmptyImage->getWidth() + m_pThumbImage->getWidth(), m_pEmptyImage->getHeight(), true);
        picture->copyFrom(m_pEmptyImage.get(), thumbHalf, 0);
        const int64_t track = static_cast<int64_t>(m_nTrackEnd) - m_nTrackStart;
        const int64_t range = static_cast<int64_t>(m_nMaximum) - m_nMinimum;
        int64_t fill = m_nTrackStart;
        if (range != 0)
            fill += (static_cast<int64_t>(m_nValue) - m_nMinimum) * track / range;
        // A value set outside the range must not read beyond the full picture.
        if (fill < 0)
            fill = 0;
        if (fill > m_pFullImage->getWidth())
            fill = m_pFullImage->getWidth();
        if (fill > 0)
            picture->copyRectFrom(m_pFullImage.get(), Rect(0, 0, static_cast<int32_t>(fill), m_pFullImage->getHeight()),
                                  thumbHalf, 0);
        setImage(picture);
    } else {
        setImage(m_pFullImage);
        if (m_pStyleImage && m_pStyleImage->getWidth() > 0) {
            const int32_t width = m_pStyleImage->getWidth();
            // The tint is read from row 0 of the strip at the value's fraction. For a 64-wide
            // strip, 0.5 reads x 32, and 1.0 gives 64, which is clamped to 63.
            int32_t x = static_cast<int32_t>(static_cast<float>(width) * fraction());
            if (x > width - 1)
                x = width - 1;
            if (x < 0)
                x = 0;
            setColor(m_pStyleImage->getCanvasPixel(x, 0));
        }
    }
    positionThumb();
}

void Slider::positionThumb()
{
    TVK_TRACE();
    const float f = fraction();
    TVK::SmartPtr<Image> picture = getImage();
    // Without a picture the height is 0, so the thumb sits on the slider's top edge.
    const int32_t height = picture ? picture->getHeight() : 0;
    const int32_t x = getX() + m_pThumbImage->getWidth() / 2 + m_nTrackStart +
                      static_cast<int32_t>(static_cast<float>(m_nTrackEnd - m_nTrackStart) * f);
    m_pThumb->setPosition(x, getY() + height / 2);
    // Depth is only set while the thumb is in a mode; onAddedToMode calls positionThumb again
    // after adding it.
    if (m_pThumb->getMode())
        m_pThumb->setDepth(getDepth() + 1);
    // The thumb's scale is linear in the fraction: 0.8 to 1.2 at fraction 0.25 gives 0.9.
    m_pThumb->setScale(m_fScaleAtMinimum + (m_fScaleAtMaximum - m_fScaleAtMinimum) * f);
}

bool Slider::onMouseDown(int32_t button)
{
    TVK_TRACE();
    m_bDragging = true;
    int x = 0;
    // Only the pointer's x matters, so y is not asked for.
    GameApp::getApp()->getMousePos(&x, nullptr);
    setFromX(x);
    return true;
}

void Slider::onMouseMove(int32_t x, int32_t y)
{
    TVK_TRACE();
    if (m_bDragging)
        setFromX(x);
}

bool Slider::onMouseUp(int32_t button)
{
    TVK_TRACE();
    m_bDragging = false;
    m_bDragResumes = false;
    return true;
}

void Slider::onMouseLeave()
{
    TVK_TRACE();
    // Leaving mid-drag stops following the pointer but remembers the drag for onMouseEnter.
    m_bDragResumes = m_bDragging;
    m_bDragging = false;
}

void Slider::onMouseEnter()
{
    TVK_TRACE();
    // The button may have been let go outside, where this slider heard nothing.
    m_bDragging = m_bDragResumes && GameApp::getApp()->isMouseButtonDown(1);
    m_bDragResumes = false;
}

void Slider::onPositionChanged()
{
    TVK_TRACE();
    Control::onPositionChanged();
    positionThumb();
}

void Slider::onAddedToMode()
{
    TVK_TRACE();
    Control::onAddedToMode();
    GameMode* mode = getMode();
    // A thumb left in another mode is moved over, and one already in this mode is not added twice.
    if (GameMode* old = m_pThumb->getMode())
        if (old != mode)
            old->removeSprite(m_pThumb);
    if (!m_pThumb->getMode())
        mode->addSprite(m_pThumb);
    positionThumb();
}

void Slider::onRemovedFromMode()
{
    TVK_TRACE();
    GameMode* mode = getMode();
    // The thumb is removed only from this slider's own mode, and getMode is read before
    // Control::onRemovedFromMode runs.
    if (mode && m_pThumb->getMode() == mode)
        mode->removeSprite(m_pThumb);
    Control::onRemovedFromMode();
}
