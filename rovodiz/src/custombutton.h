#ifndef ROVODIZ_CUSTOMBUTTON_H
#define ROVODIZ_CUSTOMBUTTON_H

#include "button.h"
#include "image.h"

#include "tvk2/refcount.h"

#include <cstdint>

// Push and toggle buttons drawn from four ready-made pictures, one per visual
// state (normal, pushed, highlight, disabled), shared with the image cache.
// Input, sounds, states and command ids are those of Button and ToggleButton.
// Built at (0, 0), depth 0; the caller places them. A null picture leaves the
// button without a picture in that state.
class CustomButton : public Button {
public:
    CustomButton(int32_t id, const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                 const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);
    // Pictures by name through the application's image cache; a missing one
    // throws the cache's exception.
    CustomButton(int32_t id, const char* normal, const char* pushed, const char* highlight, const char* disabled);
    // baseName + "normal", "pushed", "highlight" and "disabled"; a missing
    // picture other than the normal one falls back to the normal one.
    CustomButton(int32_t id, const char* baseName);

    TVK::SmartPtr<Image> getStateImage() override;
    // Rebuilds the picture.
    void setImages(const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                   const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);

private:
    TVK::SmartPtr<Image> m_lImages[4];
};

// The toggle kind of CustomButton; the same three ways to give the pictures.
class CustomToggleButton : public ToggleButton {
public:
    CustomToggleButton(int32_t id, const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                       const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);
    CustomToggleButton(int32_t id, const char* normal, const char* pushed, const char* highlight,
                       const char* disabled);
    CustomToggleButton(int32_t id, const char* baseName);

    TVK::SmartPtr<Image> getStateImage() override;
    void setImages(const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                   const TVK::SmartPtr<Image>& highlight, const TVK::SmartPtr<Image>& disabled);

private:
    TVK::SmartPtr<Image> m_lImages[4];
};

#endif
