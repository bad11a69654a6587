// ".emitter" files from arbitrary bytes: a file either parses into an
// emitter that then emits and runs for a few frames in a mode, or ends in an
// exception of the foundation's family; it never crashes or hangs. The file
// may name a fixed picture, a fixed animation and a fixed sub-emitter file.

#include "animation.h"
#include "color.h"
#include "gameapp.h"
#include "gamemode.h"
#include "particle.h"
#include "softimage.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <algorithm>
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

void addText(TVK::MemoryResourceProvider* files, const char* name, const char* text)
{
    files->addResource(name, textResource(text, strlen(text)));
}

struct World {
    GameApp* app;
    TVK::MemoryResourceProvider* files;
    GameMode* mode;
};

World setUp()
{
    GameApp::openLog("/dev/null");
    World world;
    world.app = new GameApp();
    world.files = new TVK::MemoryResourceProvider();
    world.app->addResourceProvider(world.files, true);
    TVK::SmartPtr<Image> dot(new SoftImage(4, 4, true));
    dot->fill(Color(200, 100, 50, 255));
    world.app->cacheImage("dot", dot, false);
    TVK::SmartPtr<Image> palette(new SoftImage(3, 2, true));
    palette->fill(Color(10, 20, 30, 128));
    world.app->cacheImage("pal", palette, false);
    addText(world.files, "spark.anim", "load dot\nseq default loop fps 10\nadd dot\nadd dot repeat 2\n");
    addText(world.files, "trail.emitter", "image dot\nemissionrate 20\nmaxparticles 4\nlifetimerange 0.1 0.3\n");
    world.mode = new GameMode();
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static World world = setUp();
    world.files->addResource("fuzz.emitter", textResource(data, size));
    seedParticleRandom(7);
    try {
        TVK::SmartPtr<ParticleEmitter> emitter(new ParticleEmitter(world.mode));
        emitter->load("fuzz.emitter");
        // A file may keep up to 10000 particles alive, each with a trail:
        // fewer keep an input fast.
        emitter->setMaxParticles(std::min(emitter->getMaxParticles(), 40));
        emitter->setMinParticles(std::min(emitter->getMinParticles(), 20));
        emitter->setPosition(400, 300);
        emitter->emit(2);
        for (int i = 0; i < 6; ++i)
            emitter->update(i == 3 ? 1.5f : 0.1f);
        emitter->setVisible(false);
        world.mode->addParticles(emitter->takeParticles());
        world.mode->updateParticles(0.2f);
        world.mode->getParticles().clear();
    } catch (const TVK::Exception&) {
        world.mode->getParticles().clear();
    }
    // The next input is parsed afresh, and nothing read from this one stays
    // (an animation of its name included).
    purgeEmitterCache();
    world.app->purgeAnimation("fuzz.emitter");
    return 0;
}
