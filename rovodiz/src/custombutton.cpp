/*
 * Builds buttons whose state pictures come from the caller, from four cache names, or from one
 * base name plus state suffixes. Each constructor starts Base with an empty caption at (0, 0) with
 * the theme's natural width. It then collects four pictures and passes them to setImages, which
 * stores them and rebuilds the picture. getStateImage then takes the stored picture for Base's
 * current state instead of asking the theme. The two explicit instantiations supply the code for
 * the Button and ToggleButton bases.
 */
#include "custombutton.h"

#include "gameapp.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

namespace {

// Indexed by state number, 0 to 3, in the same order as m_lImages.
const char* const STATE_SUFFIXES[4] = {"normal", "pushed", "highlight", "disabled"};

// The four state pictures of a base name; missing ones are the normal one.
void loadStatePictures(const char* baseName, TVK::SmartPtr<Image> pictures[4])
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    TVK::List<TVK::String> names;
    for (int32_t i = 0; i < 4; ++i)
        names.append(TVK::String(baseName) + STATE_SUFFIXES[i]);
    // Starts at 1: the normal name is kept even when the cache lacks it, so getImage still reports
    // that picture missing. Example: for base "ok" with no "okhighlight", index 2 becomes
    // "oknormal".
    for (int32_t i = 1; i < 4; ++i) {
        if (!app->hasImage(names.at(i)))
            names.nodeAt(i)->value = names.at(0);
    }
    for (int32_t i = 0; i < 4; ++i)
        pictures[i] = app->getImage(names.at(i));
}

void loadNamedPictures(const char* normal, const char* pushed, const char* highlight, const char* disabled,
                       TVK::SmartPtr<Image> pictures[4])
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    pictures[0] = app->getImage(normal);
    pictures[1] = app->getImage(pushed);
    pictures[2] = app->getImage(highlight);
    pictures[3] = app->getImage(disabled);
}

TVK::SmartPtr<Image> pictureOfState(const TVK::SmartPtr<Image> pictures[4], int32_t state)
{
    // A state outside 0 to 3 gives no picture instead of reading past the array.
    if (state < 0 || state > 3)
        return TVK::SmartPtr<Image>();
    return pictures[state];
}

}  // namespace

template <class Base>
StatePictureButton<Base>::StatePictureButton(int32_t id, const TVK::SmartPtr<Image>& normal,
                                             const TVK::SmartPtr<Image>& pushed,
                                             const TVK::SmartPtr<Image>& highlight,
                                             const TVK::SmartPtr<Image>& disabled)
    : Base("", id, 0, 0, 0, -1)
{
    TVK_TRACE();
    setImages(normal, pushed, highlight, disabled);
}

template <class Base>
StatePictureButton<Base>::StatePictureButton(int32_t id, const char* normal, const char* pushed,
                                             const char* highlight, const char* disabled)
    : Base("", id, 0, 0, 0, -1)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> pictures[4];
    loadNamedPictures(normal, pushed, highlight, disabled, pictures);
    setImages(pictures[0], pictures[1], pictures[2], pictures[3]);
}

template <class Base>
StatePictureButton<Base>::StatePictureButton(int32_t id, const char* baseName) : Base("", id, 0, 0, 0, -1)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> pictures[4];
    loadStatePictures(baseName, pictures);
    setImages(pictures[0], pictures[1], pictures[2], pictures[3]);
}

template <class Base>
TVK::SmartPtr<Image> StatePictureButton<Base>::getStateImage()
{
    TVK_TRACE();
    // this-> is needed because getState lives in a dependent base class.
    return pictureOfState(m_lImages, this->getState());
}

template <class Base>
void StatePictureButton<Base>::setImages(const TVK::SmartPtr<Image>& normal, const TVK::SmartPtr<Image>& pushed,
                                         const TVK::SmartPtr<Image>& highlight,
                                         const TVK::SmartPtr<Image>& disabled)
{
    TVK_TRACE();
    m_lImages[0] = normal;
    m_lImages[1] = pushed;
    m_lImages[2] = highlight;
    m_lImages[3] = disabled;
    // In the constructor body this object already dispatches to this class's getStateImage, so the
    // rebuild uses the pictures just stored.
    this->updateImage();
}

// Explicit instantiations matching the header's extern declarations; other Base types would have
// no definitions to link against.
template class StatePictureButton<Button>;
template class StatePictureButton<ToggleButton>;
