#ifndef ROVODIZ_SLIDER_H
#define ROVODIZ_SLIDER_H

#include "control.h"

#include "tvk2/refcount.h"

#include <cstdint>

class Image;

// A horizontal value control: an integer between a minimum and a maximum,
// shown as a track picture with a thumb sprite, set by pressing and dragging.
// Every change of the value calls the owning mode's onCustomMessage with the
// command id. The slider owns its thumb sprite and keeps it in its own mode,
// one depth above itself; the owner puts the slider into the mode's mouse
// list. Track range, thumb scales and style come from the current theme.
class Slider : public Control {
public:
    enum { STYLE_EMPTYFULL = 0, STYLE_FRONTBACK = 1 };

    // Null pictures: TVK::AssertFailException.
    Slider(const TVK::SmartPtr<Image>& empty, const TVK::SmartPtr<Image>& full, const TVK::SmartPtr<Image>& thumb,
           int32_t id, int32_t minimum, int32_t maximum, int32_t value);
    // The pictures of the current theme's "sliderimages".
    Slider(int32_t id, int32_t minimum, int32_t maximum, int32_t value);

    int32_t getValue() const { return m_nValue; }
    // Not clamped. An equal value does nothing; another is shown and sent.
    void setValue(int32_t value);
    // The value under the pointer's screen x, clamped to the range.
    void setFromX(int32_t x);
    void setTrackRange(int32_t start, int32_t end);
    int32_t getStyle() const { return m_nStyle; }
    void setStyle(int32_t style);
    void positionThumb();
    TVK::SmartPtr<Sprite> getThumb() const { return m_pThumb; }

    void updateImage() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onMouseMove(int32_t x, int32_t y) override;
    bool onMouseDown(int32_t button) override;
    bool onMouseUp(int32_t button) override;
    void onPositionChanged() override;
    void onAddedToMode() override;
    void onRemovedFromMode() override;

private:
    void setUp();
    // (value - minimum) / (maximum - minimum); 0 for an empty range.
    float fraction() const;

    int32_t m_nStyle;
    TVK::SmartPtr<Image> m_pStyleImage;
    TVK::SmartPtr<Image> m_pFullImage;
    TVK::SmartPtr<Image> m_pEmptyImage;
    TVK::SmartPtr<Image> m_pThumbImage;
    TVK::SmartPtr<Sprite> m_pThumb;
    int32_t m_nMinimum;
    int32_t m_nMaximum;
    int32_t m_nValue;
    int32_t m_nTrackStart;
    int32_t m_nTrackEnd;
    float m_fScaleAtMinimum;
    float m_fScaleAtMaximum;
    int32_t m_nCommand;
    bool m_bDragging;
    bool m_bDragResumes;
};

#endif
