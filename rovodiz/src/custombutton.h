#ifndef ROVODIZ_CUSTOMBUTTON_H
#define ROVODIZ_CUSTOMBUTTON_H

#include "button.h"
#include "image.h"

#include "tvk2/refcount.h"

#include <cstdint>

// A push or toggle button (Base: Button or ToggleButton) drawn from four
// ready-made pictures, one per visual state (normal, pushed, highlight,
// disabled), shared with the image cache. Input, sounds, states and command
// ids are those of Base. Built at (0, 0), depth 0; the caller places it. A
// null picture leaves the button without a picture in that state.
template <class Base>
class StatePictureButton : public Base {
public:
    StatePictureButton(int32_t id, const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                       const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);
    // Pictures by name through the application's image cache; a missing one
    // throws the cache's exception.
    StatePictureButton(int32_t id, const char* normal, const char* pushed, const char* highlight,
                       const char* disabled);
    // baseName + "normal", "pushed", "highlight" and "disabled"; a missing
    // picture other than the normal one falls back to the normal one.
    StatePictureButton(int32_t id, const char* baseName);

    TVK::SmartPtr<Image> getStateImage() override;
    // Rebuilds the picture.
    void setImages(const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                   const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);

private:
    TVK::SmartPtr<Image> m_lImages[4];
};

extern template class StatePictureButton<Button>;
extern template class StatePictureButton<ToggleButton>;

class CustomButton : public StatePictureButton<Button> {
public:
    using StatePictureButton<Button>::StatePictureButton;
};

class CustomToggleButton : public StatePictureButton<ToggleButton> {
public:
    using StatePictureButton<ToggleButton>::StatePictureButton;
};

#endif
