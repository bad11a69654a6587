// ".anim" scripts from arbitrary bytes: a script either loads, step by step
// as the background queue takes it, and writes back as script text, or ends
// in an exception of the foundation's family; it never crashes, hangs or
// grows without end. The script may include a fixed second script and use
// a few fixed pictures and two parameters.

#include "animation.h"
#include "animationrw.h"
#include "animationwriter.h"
#include "color.h"
#include "gameapp.h"
#include "softimage.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

TVK::SmartPtr<TVK::Resource> textResource(const void* data, size_t size)
{
    void* bytes = malloc(size + 1);
    if (size)
        memcpy(bytes, data, size);
    return TVK::SmartPtr<TVK::Resource>(new TVK::Resource(static_cast<int32_t>(size), bytes, true));
}

// The application of the whole run, with its memory provider.
TVK::MemoryResourceProvider* setUp()
{
    GameApp::openLog("/dev/null");
    GameApp* app = new GameApp();
    TVK::MemoryResourceProvider* files = new TVK::MemoryResourceProvider();
    app->addResourceProvider(files, true);
    const char* const names[] = {"a", "b", "c", "f1", "f2", "f01", "wide"};
    uint8_t id = 1;
    for (const char* name : names) {
        const int32_t side = strcmp(name, "wide") == 0 ? 6 : 4;
        TVK::SmartPtr<Image> image(new SoftImage(side, side, true));
        image->fill(Color(id++, 10, 20, 255));
        app->cacheImage(name, image, false);
    }
    const char part[] = "seq inc loop\nadd a\nprop k (0)\n";
    files->addResource("part.anim", textResource(part, sizeof part - 1));
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static TVK::MemoryResourceProvider* files = setUp();
    files->addResource("fuzz.anim", textResource(data, size));
    try {
        TVK::List<TVK::String> params;
        params.append("1");
        params.append("big");
        TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(GameApp::getApp()->getResourceChain()));
        loader->setParams(params);
        loader->begin("fuzz.anim");
        while (!loader->isDone())
            loader->step();
        TVK::SmartPtr<Animation> animation = loader->getAnimation();
        if (!animation->getSequenceNames().isEmpty()) {
            TVK::SmartPtr<AnimationSaver> saver(new AnimationSaver());
            saver->save(animation, TVK::SmartPtr<TVK::ResourceFileCompiler>(), "fuzz.anim");
        }
    } catch (const TVK::Exception&) {
    }
    return 0;
}
