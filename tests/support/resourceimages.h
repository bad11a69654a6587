#ifndef TESTSUPPORT_RESOURCEIMAGES_H
#define TESTSUPPORT_RESOURCEIMAGES_H

#include "gameapp.h"
#include "softimage.h"
#include "testplatform.h"

#include "tvk2/str.h"

#include <string>
#include <vector>

class Journal;

// A software image whose platform loader reads the application's resources,
// as the SDL image does: Image::loadByName takes ".subimage" and ".spec"
// descriptions, and loadPicture reads the picture file found (name + ".png"
// in the tests), which holds a PNG file or, for cheap test pictures, the
// text "blank W H" (a transparent W x H picture).
class ResourceImage : public SoftImage {
public:
    void loadPicture(const PictureSources& found, bool convert, bool companion) override;
};

// Loads ResourceImages by name and records every load; hasImage asks the
// application's providers for name + ".png" or ".subimage".
class ResourceImageFactory : public SoftImageFactory {
public:
    TVK::SmartPtr<Image> loadImage(const TVK::String& name) override;
    bool hasImage(const TVK::String& name) override;
    TVK::SmartPtr<Image> loadImageWithFlags(const TVK::String& name, bool convert) override;

    const std::vector<std::string>& loads() const { return m_loads; }
    void clearLoads() { m_loads.clear(); }

private:
    std::vector<std::string> m_loads;
};

// A test platform with a ResourceImageFactory.
class ResourceImagePlatform : public TestPlatform {
public:
    explicit ResourceImagePlatform(Journal* journal);

    ImageFactory* getImageFactory() override { return &m_factory; }
    ResourceImageFactory& factory() { return m_factory; }

private:
    ResourceImageFactory m_factory;
};

// An application on a ResourceImagePlatform: start() initialises an 800 x
// 600 window with the silent audio driver. Providers added before start()
// come after the built-in one, as the game's packs do.
class ResourceImageApp : public GameApp {
public:
    explicit ResourceImageApp(Journal* journal) : m_pJournal(journal), m_pPlatform(nullptr) {}

    // Start-up loads the theme's built-in font; tests see only their own loads.
    void start()
    {
        init();
        factory().clearLoads();
    }
    void init() override;
    ResourceImageFactory& factory() { return m_pPlatform->factory(); }

private:
    Journal* m_pJournal;
    ResourceImagePlatform* m_pPlatform;     // owned by the application once set
};

#endif
