// An application with a memory resource provider for script files and
// pictures cached by name, and a compact description of an animation, for the
// tests of the ".anim" and ".emitter" readers and what they build.
#ifndef SPRITES_SCRIPTFIXTURE_H
#define SPRITES_SCRIPTFIXTURE_H

#include "spritefixture.h"

#include "animation.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "softimage.h"

#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Counts the reads of each resource it holds.
class CountingProvider : public TVK::MemoryResourceProvider {
public:
    TVK::Resource* getResource(const TVK::String& name) override
    {
        ++reads[name.toLower().c_str()];
        return TVK::MemoryResourceProvider::getResource(name);
    }

    std::map<std::string, int> reads;
};

class ScriptTest : public AppTest {
protected:
    ScriptTest() : files(new CountingProvider()) { app.addResourceProvider(files, true); }

    void addText(const std::string& name, const std::string& text)
    {
        void* bytes = malloc(text.size() + 1);
        memcpy(bytes, text.c_str(), text.size() + 1);
        files->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(new TVK::Resource(
                                             static_cast<int32_t>(text.size()), bytes, true)));
    }

    // A w x h opaque picture whose every pixel has the red value id, cached
    // under the name.
    TVK::SmartPtr<Image> picture(const std::string& name, uint8_t id, int32_t w = 4, int32_t h = 4)
    {
        TVK::SmartPtr<Image> image(new SoftImage(w, h, true));
        image->fill(Color(id, 10, 20, 255));
        app.cacheImage(name.c_str(), image, false);
        return image;
    }

    CountingProvider* files;   // owned by the application
};

// One line per sequence in name order: "name fps loop: frame frame ...",
// where a frame is the red value of its picture's top-left pixel, then "*n"
// for a repeat other than 1, "@x,y" for a hot spot other than (0, 0) and "h"
// or "v" for a pending flip.
inline std::vector<std::string> describe(const TVK::SmartPtr<Animation>& animation)
{
    std::vector<std::string> out;
    const TVK::List<TVK::String> names = animation->getSequenceNames();
    for (TVK::ListNode<TVK::String>* n = names.getHead(); n; n = n->next) {
        TVK::SmartPtr<Sequence> sequence = animation->getSequence(n->value);
        char head[128];
        snprintf(head, sizeof head, "%s %g%s:", n->value.c_str(), sequence->getFps(),
                 sequence->isLooped() ? " loop" : "");
        std::string line = head;
        for (int32_t i = 0; i < sequence->getFrameCount(); ++i) {
            TVK::SmartPtr<FrameData> frame = sequence->getFrame(i);
            TVK::SmartPtr<Image> image = frame->getImage();
            line += " " + std::to_string(image->getCanvasPixel(0, 0).red);
            if (frame->getRepeat() != 1)
                line += "*" + std::to_string(frame->getRepeat());
            if (image->getHotspotX() != 0 || image->getHotspotY() != 0)
                line += "@" + std::to_string(image->getHotspotX()) + "," + std::to_string(image->getHotspotY());
            bool h, v;
            image->getPendingFlips(&h, &v);
            line += std::string(h ? "h" : "") + (v ? "v" : "");
        }
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

#endif
