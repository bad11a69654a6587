// Pictures, an application and a journalling controller for the sprite tests.
#ifndef SPRITES_SPRITEFIXTURE_H
#define SPRITES_SPRITEFIXTURE_H

#include "color.h"
#include "image.h"
#include "probemode.h"
#include "softimage.h"
#include "sprite.h"
#include "spritecontroller.h"
#include "testplatform.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// An opaque w x h picture with its hot spot at the top-left.
inline TVK::SmartPtr<Image> opaquePicture(int32_t w, int32_t h)
{
    TVK::SmartPtr<Image> image(new SoftImage(w, h, true));
    image->fill(Color(200, 100, 50, 255));
    return image;
}

// A started headless application (800 x 600) with its log in a temporary
// folder; pictures come from its software image factory. calls outlives the
// application, so controllers journalling into it may die with their modes.
class AppTest : public ::testing::Test {
protected:
    AppTest() { app.start(); }

    TempLog log;
    Journal journal;
    std::vector<std::string> calls;
    TestApp app{&journal};
};

// A controller that journals "name:update" / "name:finish" / "name:~" and
// answers through its action (false when none).
class ScriptedController : public SpriteController {
public:
    typedef std::function<bool(TVK::SmartPtr<Sprite>)> Action;

    ScriptedController(std::vector<std::string>* calls, const std::string& name, Action action = Action())
        : m_pCalls(calls), m_sName(name), m_action(action)
    {
    }
    ~ScriptedController() override { m_pCalls->push_back(m_sName + ":~"); }

    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override
    {
        m_pCalls->push_back(m_sName + ":update");
        return m_action ? m_action(sprite) : false;
    }
    bool finish(TVK::SmartPtr<Sprite> sprite) override
    {
        m_pCalls->push_back(m_sName + ":finish");
        return m_action ? m_action(sprite) : false;
    }

private:
    std::vector<std::string>* m_pCalls;
    std::string m_sName;
    Action m_action;
};

#endif
