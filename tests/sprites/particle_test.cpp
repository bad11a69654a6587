// Particles and emitters: emission arithmetic under a seeded generator, a
// particle's life (fade, palette, delay, the end of its life), the ".emitter"
// reader and its cache, sub-emitters handing over their trails, and the
// guards that make degenerate settings end.
#include "scriptfixture.h"

#include "animation.h"
#include "approx.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "gamemode.h"
#include "particle.h"
#include "probemode.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

typedef TVK::SmartPtr<Particle> ParticlePtr;

class ParticleTest : public ScriptTest {
protected:
    ParticleTest() : mode(new ProbeMode("M", &journal))
    {
        app.pushMode(mode);
        seedParticleRandom(1234);
        seedPickRandom(99);
        dot = picture("dot", 1);
        // Four palette entries whose red is 10, 20, 30, 40.
        palette = new SoftImage(4, 1, true);
        for (int32_t x = 0; x < 4; ++x)
            palette->setCanvasPixel(x, 0, Color(uint8_t(10 * (x + 1)), 0, 0, 255));
    }

    // A particle of the 4 x 4 picture at (x, y) in the mode.
    ParticlePtr particleAt(int32_t x, int32_t y) { return ParticlePtr(new Particle(mode, x, y, dot, 0)); }

    // An emitter of one picture definition, in the mode.
    TVK::SmartPtr<ParticleEmitter> emitter(int32_t definitions = 1)
    {
        TVK::SmartPtr<ParticleEmitter> e(new ParticleEmitter(mode));
        for (int32_t i = 0; i < definitions; ++i)
            e->addImage(dot, 0);
        return e;
    }

    // "<class>: <message>" of what loading the text as "t.emitter" raised.
    std::string failure(const std::string& text)
    {
        addText("t.emitter", text);
        // Each case reads its own text, not the copy cached by the last one.
        purgeEmitterCache();
        try {
            ParticleEmitter e(mode);
            e.load("t.emitter");
        } catch (const TVK::Exception& ex) {
            return std::string(ex.className()) + ": " + ex.getMessage();
        }
        return "";
    }

    int spritesInMode() { return mode->getSprites().size(); }

    ProbeMode* mode;   // owned by the stack
    TVK::SmartPtr<Image> dot;
    TVK::SmartPtr<Image> palette;
};

TEST_F(ParticleTest, EmissionFollowsTheCreditTheMinimumAndTheMaximum)
{
    TVK::SmartPtr<ParticleEmitter> e = emitter();
    e->setEmissionRate(10.0f);
    e->update(0.35f);
    EXPECT_EQ(e->getParticles().size(), 3);
    EXPECT_NEAR(e->getEmissionCredit(), 0.5f, 1e-5);
    EXPECT_EQ(spritesInMode(), 3);

    // The minimum is kept whatever the rate.
    TVK::SmartPtr<ParticleEmitter> kept = emitter();
    kept->setEmissionRate(0.0f);
    kept->setMinParticles(5);
    kept->update(0.01f);
    EXPECT_EQ(kept->getParticles().size(), 5);

    // At the maximum the credit grows; when particles die, emission catches
    // up at once.
    TVK::SmartPtr<ParticleEmitter> capped = emitter();
    capped->setEmissionRate(8.0f);
    capped->setMaxParticles(2);
    capped->setLifetimeRange(0.75f, 0.75f);
    capped->update(0.5f);
    EXPECT_EQ(capped->getParticles().size(), 2);
    EXPECT_EQ(capped->getEmissionCredit(), 2.0f);
    capped->update(0.25f);   // both reach their lifetime and die
    EXPECT_EQ(capped->getParticles().size(), 0);
    EXPECT_EQ(capped->getEmissionCredit(), 4.0f);
    capped->update(0.0f);
    EXPECT_EQ(capped->getParticles().size(), 2);
    EXPECT_EQ(capped->getEmissionCredit(), 2.0f);

    // emit(-1) makes as many bursts as the maximum.
    TVK::SmartPtr<ParticleEmitter> burst = emitter(2);
    burst->setMaxParticles(3);
    burst->emit(-1);
    EXPECT_EQ(burst->getParticles().size(), 6);
}

TEST_F(ParticleTest, ABurstSharesItsDrawnValuesAcrossDefinitions)
{
    TVK::SmartPtr<ParticleEmitter> e = emitter(2);
    e->setPosition(100, 100);
    e->setRadiusRange(10.0f, 50.0f);
    e->setLifetimeRange(1.0f, 9.0f);
    e->setSpeed(ParticleEmitter::SPEED_RADIAL, 10.0f, 90.0f, 10.0f, 90.0f);
    e->setStartAngleRange(0.0f, 360.0f);
    e->setEndAngleRange(0.0f, 360.0f);
    e->setDelayRange(0.0f, 0.5f);
    e->emit(2);
    const TVK::List<ParticlePtr>& p = e->getParticles();
    ASSERT_EQ(p.size(), 4);
    for (int32_t burst = 0; burst < 2; ++burst) {
        const ParticlePtr& a = p.at(2 * burst);
        const ParticlePtr& b = p.at(2 * burst + 1);
        EXPECT_EQ(a->getPosition(), b->getPosition());
        EXPECT_EQ(a->getLifetime(), b->getLifetime());
        EXPECT_EQ(a->getVelocity(), b->getVelocity());
        EXPECT_EQ(a->getDelay(), b->getDelay());
        EXPECT_EQ(a->getSprite()->getRotation(), b->getSprite()->getRotation());
        // Spawned on the ring, whole pixels.
        const Point d = a->getPosition() - Point(100, 100);
        const float r = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_GE(r, 8.5f);
        EXPECT_LE(r, 51.5f);
        EXPECT_EQ(a->getPosition().x, std::trunc(a->getPosition().x));
    }
    EXPECT_NE(p.at(0)->getLifetime(), p.at(2)->getLifetime());

    // The same seed repeats the same particles.
    seedParticleRandom(1234);
    TVK::SmartPtr<ParticleEmitter> again = emitter(2);
    again->setPosition(100, 100);
    again->setRadiusRange(10.0f, 50.0f);
    again->setLifetimeRange(1.0f, 9.0f);
    again->emit(1);
    EXPECT_EQ(again->getParticles().at(0)->getPosition(), p.at(0)->getPosition());
}

TEST_F(ParticleTest, AParticleFadesTintsAndTurnsOverItsLife)
{
    ParticlePtr p = particleAt(0, 0);
    p->setLifetime(1.0f);
    p->setFade(0.25f, 0.75f);
    p->setScaleRange(1.0f, 3.0f);
    p->setRotationRange(0.0f, 90.0f);
    p->setPalette(palette);
    const struct {
        float dt;
        float opacity;
        float scale;
        float rotation;
        int red;
    } steps[] = {
        {0.125f, 0.5f, 1.25f, 11.25f, 10}, {0.125f, 1.0f, 1.5f, 22.5f, 20},  {0.25f, 1.0f, 2.0f, 45.0f, 30},
        {0.375f, 0.5f, 2.75f, 78.75f, 40}, {0.125f, 0.0f, 3.0f, 90.0f, 40},
    };
    for (const auto& s : steps) {
        p->update(s.dt);
        SCOPED_TRACE(p->getAge());
        EXPECT_FLOAT_EQ(p->getSprite()->getOpacity(), s.opacity);
        EXPECT_FLOAT_EQ(p->getSprite()->getScaleX(), s.scale);
        EXPECT_FLOAT_EQ(p->getSprite()->getRotation(), s.rotation);
        EXPECT_EQ(p->getSprite()->getColor().red, s.red);
    }
    EXPECT_TRUE(p->isDead());
}

TEST_F(ParticleTest, MotionStopsAtTheEndOfLifeAndWaitsForTheDelay)
{
    ParticlePtr p = particleAt(10, 20);
    p->setLifetime(1.0f);
    p->setVelocity(100.0f, 0.0f);
    p->setAcceleration(0.0f, 10.0f);
    p->setMaxSpeed(100000.0f, 5.0f);
    p->update(0.5f);
    EXPECT_EQ(p->getPosition(), Point(60, 22.5f));
    // Only the remaining half second moves it.
    p->update(3.0f);
    EXPECT_TRUE(p->isDead());
    EXPECT_EQ(p->getAge(), 1.0f);
    EXPECT_EQ(p->getPosition(), Point(110, 25));
    EXPECT_EQ(p->getSprite()->getPosition(), Point(110, 25));

    ParticlePtr late = particleAt(0, 0);
    late->getSprite()->setVisible(false);
    late->setVelocity(10.0f, 0.0f);
    late->setDelay(0.5f);
    late->update(0.3f);
    EXPECT_EQ(late->getAge(), 0.0f);
    EXPECT_EQ(late->getPosition(), Point(0, 0));
    EXPECT_FALSE(late->getSprite()->isVisible());
    // The delay runs out: the whole frame time counts.
    late->update(0.3f);
    EXPECT_FLOAT_EQ(late->getAge(), 0.3f);
    EXPECT_FLOAT_EQ(late->getPosition().x, 3.0f);
    EXPECT_TRUE(late->getSprite()->isVisible());
}

TEST_F(ParticleTest, RelativeParticlesMoveWithTheirEmitterUntilTaken)
{
    TVK::SmartPtr<ParticleEmitter> e = emitter();
    e->setPosition(50, 50);
    e->setRelativePosition(true);
    e->emit(1);
    ParticlePtr p = e->getParticles().at(0);
    EXPECT_EQ(p->getPosition(), Point(0, 0));
    e->setPosition(80, 90);
    e->update(0.0f);
    EXPECT_EQ(p->getSprite()->getPosition(), Point(80, 90));
    TVK::List<ParticlePtr> taken = e->takeParticles();
    EXPECT_TRUE(e->getParticles().isEmpty());
    EXPECT_EQ(taken.size(), 1);
    EXPECT_EQ(p->getRelativeEmitter(), nullptr);
    EXPECT_EQ(p->getPosition(), Point(80, 90));
    // Dropped particles take their sprites out of the mode.
    EXPECT_EQ(spritesInMode(), 1);
    taken.clear();
    p.reset();
    EXPECT_EQ(spritesInMode(), 0);
}

TEST_F(ParticleTest, EmitterFilesSetTheirParameters)
{
    picture("tint", 77, 2, 2);
    addText("spark.anim", "load dot\nseq default loop\nadd dot\n");
    addText("sub.emitter", "image dot\n");
    addText("t.emitter", "# sparks\n"
                         "IMAGE dot 3\n"
                         "image dot 2 9\n"
                         "animation spark.anim\n"
                         "randomframe spark.anim -1\n"
                         "emitter sub.emitter 4\n"
                         "type RECT\n"
                         "rectsize 200 100\n"
                         "emissionrate 2.5\n"
                         "maxparticles 7\nminparticles 2\n"
                         "speedtype Radial\n"
                         "speedrange 1 2 3 4\n"
                         "blendmode Additive\n"
                         "randomtint tint\n");
    ParticleEmitter e(mode);
    e.load("t.emitter");
    const TVK::List<ParticleDef*>& defs = e.getDefinitions();
    ASSERT_EQ(defs.size(), 5);
    EXPECT_EQ(defs.at(0)->image, dot);
    EXPECT_EQ(defs.at(0)->depthOffset, 3);
    // Four tokens: the depth is not read.
    EXPECT_EQ(defs.at(1)->depthOffset, 0);
    EXPECT_TRUE(defs.at(2)->animation && !defs.at(2)->randomFrame);
    EXPECT_TRUE(defs.at(3)->randomFrame);
    EXPECT_EQ(defs.at(3)->depthOffset, -1);
    EXPECT_EQ(defs.at(4)->emitterName, "sub.emitter");
    EXPECT_EQ(defs.at(4)->depthOffset, 4);
    EXPECT_EQ(e.getType(), ParticleEmitter::TYPE_RECT);
    EXPECT_EQ(e.getEmissionRate(), 2.5f);
    EXPECT_EQ(e.getMaxParticles(), 7);
    EXPECT_EQ(e.getMinParticles(), 2);
    // speedrange keeps a speed type already set.
    EXPECT_EQ(e.getSpeedType(), ParticleEmitter::SPEED_RADIAL);
    EXPECT_EQ(e.getBlendMode(), 1);

    // A random tint colours each sprite with a pixel of the picture; the sub
    // emitter's particle has no sprite.
    e.setPosition(300, 300);
    e.emit(1);
    int32_t sprites = 0;
    for (TVK::ListNode<ParticlePtr>* n = e.getParticles().getHead(); n; n = n->next) {
        if (!n->value->getSprite())
            continue;
        ++sprites;
        EXPECT_EQ(n->value->getSprite()->getColor().red, 77);
        EXPECT_EQ(n->value->getSprite()->getBlendMode(), 1);
    }
    EXPECT_EQ(sprites, 4);
}

TEST_F(ParticleTest, EmitterFileErrorsHaveTheirClassAndText)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"sparkle 3", "FatalErrorException: Unknown command : sparkle"},
        {"FLASH", "FatalErrorException: Unknown command : flash"},
        {"type cone", "AssertFailException: false"},
        {"speedtype sideways", "FatalErrorException: Unknown SpeedType sideways"},
        {"blendmode Glow", "FatalErrorException: Unknown BlendingMode Glow"},
        {"fadefracrange 0.2 1.5", "FatalErrorException: Expecting fractions"},
        {"fadefracrange -0.1 0.5", "FatalErrorException: Expecting fractions"},
        {"lifetimerange 2 1", "AssertFailException: m_fLifetimeMin <= m_fLifetimeMax"},
        {"startscalerange 2 1", "AssertFailException: m_fScaleStartMin <= m_fScaleStartMax"},
        {"endscalerange 2 1", "AssertFailException: m_fScaleEndMin <= m_fScaleEndMax"},
        {"radiusrange 5 4", "AssertFailException: m_fMinRadius <= m_fMaxRadius"},
        {"rectsize 200 100\ntype rect", "AssertFailException: m_fMinRadius <= m_fMaxRadius"},
        {"emitanglerange 90 10", "AssertFailException: m_fAngleMin <= m_fAngleMax"},
        {"delayrange 1 0", "AssertFailException: m_fMinDelay <= m_fMaxDelay"},
        {"speedrange 2 1 0 0", "AssertFailException: m_fSpeedXMin <= m_fSpeedXMax"},
        {"speedrange 2 1 1 0", "AssertFailException: m_fSpeedXMin <= m_fSpeedXMax"},
        {"speedrange 0 0 1 0", "AssertFailException: m_fSpeedYMin <= m_fSpeedYMax"},
        {"accelerationrange 2 1 1 0", "AssertFailException: m_fAccelXMin <= m_fAccelXMax"},
        {"accelerationrange 0 0 1 0", "AssertFailException: m_fAccelYMin <= m_fAccelYMax"},
        {"lifetimerange 1", "FatalErrorException: List index out of range : 2 (have 2)"},
        {"speedrange 1 2 3", "FatalErrorException: List index out of range : 4 (have 4)"},
        {"image", "FatalErrorException: List index out of range : 1 (have 1)"},
        {"maxparticles 20000", "FatalErrorException: Emitter t.emitter line 1 : maxparticles 20000 is above 10000"},
        {"image nowhere", "ResourceException"},
        // Accepted.
        {"type rect\nrectsize 200 100", ""},
        {"startanglerange 90 10\nendanglerange 5 -5", ""},
        {"speedtype ABSOLUTE\nblendingmode normal\nrelativeposition", ""},
    };
    for (const auto& c : cases) {
        std::string got = failure(c.text);
        std::string expected = c.expected;
        if (expected == "ResourceException") {
            got = got.substr(0, got.find(':'));
        } else if (!expected.empty() && expected.find("Emitter t.emitter") == std::string::npos) {
            // Every error leads with the file and the line of the bad
            // command, the first line in each of these texts.
            expected.insert(expected.find(": ") + 2, "emitter \"t.emitter\" line 1: ");
        }
        EXPECT_EQ(got, expected) << c.text;
    }
}

TEST_F(ParticleTest, AFileIsReadOnceAndCopiedOnLaterLoads)
{
    addText("smoke.emitter", "image dot\nimage dot 2\nemissionrate 4\n");
    ParticleEmitter first(mode);
    first.load("smoke.emitter");
    first.setPosition(10, 10);
    ParticleEmitter second(mode);
    second.load("smoke.emitter");
    EXPECT_EQ(files->reads["smoke.emitter"], 1);
    EXPECT_EQ(second.getDefinitions().size(), 2);
    EXPECT_EQ(second.getDefinitions().at(1)->depthOffset, 2);
    EXPECT_EQ(second.getEmissionRate(), 4.0f);
    // The cached template keeps the file's position, not the first user's.
    EXPECT_EQ(second.getPosition(), Point(0, 0));

    // A failed load caches nothing: the file is read again.
    addText("bad.emitter", "bogus\n");
    ParticleEmitter bad(mode);
    EXPECT_THROW(bad.load("bad.emitter"), TVK::FatalErrorException);
    EXPECT_THROW(bad.load("bad.emitter"), TVK::FatalErrorException);
    EXPECT_EQ(files->reads["bad.emitter"], 2);
}

TEST_F(ParticleTest, ATrailOutlivesItsCarrierOnlyInAFreeList)
{
    addText("trail.emitter", "image dot\nemissionrate 8\n");
    addText("carrier.emitter", "emitter trail.emitter\nlifetimerange 0.5 0.5\n");

    // In the emitter's own list the trail dies with its carrier.
    ParticleEmitter owned(mode);
    owned.load("carrier.emitter");
    owned.emit(1);
    owned.update(0.25f);
    ASSERT_EQ(owned.getParticles().size(), 1);
    ParticleEmitter* trail = owned.getParticles().at(0)->getSubEmitter();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getParticles().size(), 2);
    EXPECT_EQ(spritesInMode(), 2);
    owned.update(0.25f);
    EXPECT_TRUE(owned.getParticles().isEmpty());
    EXPECT_EQ(spritesInMode(), 0);

    // In a free list its live particles join the list.
    ParticleEmitter handed(mode);
    handed.load("carrier.emitter");
    handed.emit(1);
    handed.update(0.25f);
    mode->addParticles(handed.takeParticles());
    ASSERT_EQ(mode->getParticles().size(), 1);
    mode->updateParticles(0.25f);
    EXPECT_EQ(mode->getParticles().size(), 4);
    EXPECT_EQ(spritesInMode(), 4);
    for (TVK::ListNode<ParticlePtr>* n = mode->getParticles().getHead(); n; n = n->next)
        EXPECT_TRUE(n->value->getSprite());
}

TEST_F(ParticleTest, HidingAnEmitterHidesTheSpritesItHas)
{
    addText("trail.emitter", "image dot\n");
    TVK::SmartPtr<ParticleEmitter> e = emitter();
    e->addEmitter("trail.emitter", 0);
    e->emit(2);
    e->setVisible(false);
    EXPECT_FALSE(e->isVisible());
    int32_t hidden = 0;
    for (TVK::ListNode<ParticlePtr>* n = e->getParticles().getHead(); n; n = n->next) {
        if (n->value->getSprite()) {
            EXPECT_FALSE(n->value->getSprite()->isVisible());
            ++hidden;
        }
    }
    EXPECT_EQ(hidden, 2);
    // New particles take the flag.
    e->emit(1);
    EXPECT_FALSE(e->getParticles().at(4)->getSprite()->isVisible());
}

// Faults hunted: an emitter without definitions and with a minimum topped up
// for ever; a file whose sub-emitters lead back to it nested without end; a
// bounce box smaller than the particle reflected it for ever; a lifetime of 0
// made t = 0 / 0 and read the palette at a column out of range; speeds from
// the file moved sprites beyond the range of whole pixels.
TEST_F(ParticleTest, DegenerateSettingsEndWithSaneValues)
{
    TVK::SmartPtr<ParticleEmitter> empty(new ParticleEmitter(mode));
    empty->setMinParticles(5);
    empty->setEmissionRate(10.0f);
    empty->update(0.35f);
    EXPECT_TRUE(empty->getParticles().isEmpty());
    EXPECT_NEAR(empty->getEmissionCredit(), 0.5f, 1e-5);

    addText("self.emitter", "emitter self.emitter\nminparticles 1\n");
    addText("ping.emitter", "emitter pong.emitter\nminparticles 1\n");
    addText("pong.emitter", "emitter ping.emitter\nminparticles 1\n");
    for (int i = 0; i < 10; ++i)
        addText("d" + std::to_string(i) + ".emitter",
                "emitter d" + std::to_string(i + 1) + ".emitter\nminparticles 1\n");
    addText("d10.emitter", "image dot\n");
    const struct {
        const char* file;
        const char* expected;
    } nests[] = {
        {"self.emitter", "ParticleEmitter : self.emitter carries particles of self.emitter, which carry it again"},
        {"ping.emitter", "ParticleEmitter : pong.emitter carries particles of ping.emitter, which carry it again"},
        {"d0.emitter", "ParticleEmitter : d8.emitter nests sub-emitters deeper than 8"},
    };
    for (const auto& n : nests) {
        ParticleEmitter e(mode);
        e.load(n.file);
        try {
            e.update(0.1f);
            ADD_FAILURE() << n.file << " loaded";
        } catch (const TVK::FatalErrorException& ex) {
            EXPECT_STREQ(ex.getMessage(), n.expected);
        }
    }
    EXPECT_EQ(spritesInMode(), 0);

    // A 4 x 4 particle in a 2 x 2 box: a few corrections, then the update ends.
    ParticlePtr boxed = particleAt(10, 10);
    boxed->setVelocity(5.0f, 5.0f);
    boxed->setBounceBox(Rect(10, 10, 12, 12));
    boxed->update(0.1f);
    EXPECT_FALSE(boxed->isDead());
    EXPECT_TRUE(std::isfinite(boxed->getPosition().x));

    // A particle that fits bounces off the right edge.
    ParticlePtr bouncing = particleAt(10, 10);
    bouncing->setVelocity(100.0f, 0.0f);
    bouncing->setBounceBox(Rect(0, 0, 20, 100));
    bouncing->update(0.1f);
    EXPECT_EQ(bouncing->getPosition().x, 15.0f);
    EXPECT_EQ(bouncing->getVelocity().x, -100.0f);

    // Lifetime 0: over at once, with the end values.
    ParticlePtr instant = particleAt(0, 0);
    instant->setLifetime(0.0f);
    instant->setScaleRange(2.0f, 4.0f);
    instant->setRotationRange(10.0f, 30.0f);
    instant->setFade(0.0f, 0.0f);
    instant->setPalette(palette);
    instant->update(0.1f);
    EXPECT_TRUE(instant->isDead());
    EXPECT_EQ(instant->getSprite()->getScaleX(), 4.0f);
    EXPECT_EQ(instant->getSprite()->getRotation(), 30.0f);
    EXPECT_EQ(instant->getSprite()->getColor().red, 40);
    EXPECT_TRUE(std::isfinite(instant->getSprite()->getOpacity()));

    // A negative lifetime does not run the particle backwards.
    ParticlePtr negative = particleAt(0, 0);
    negative->setLifetime(-1.0f);
    negative->setVelocity(10.0f, 0.0f);
    negative->update(0.1f);
    EXPECT_TRUE(negative->isDead());
    EXPECT_EQ(negative->getPosition(), Point(0, 0));

    // Speeds from a damaged file: the sprite stays within whole pixels, and a
    // position that overflows ends the particle where its sprite was.
    ParticlePtr far = particleAt(0, 0);
    far->setMaxSpeed(3.0e38f, 3.0e38f);
    far->setVelocity(1.0e20f, -1.0e20f);
    far->update(1.0f);
    EXPECT_FALSE(far->isDead());
    EXPECT_EQ(far->getSprite()->getPosition(), Point(1.0e9f, -1.0e9f));
    ParticlePtr overflowing = particleAt(5, 5);
    overflowing->setMaxSpeed(3.0e38f, 3.0e38f);
    overflowing->setVelocity(3.0e38f, 0.0f);
    overflowing->update(10.0f);
    EXPECT_TRUE(overflowing->isDead());
    EXPECT_EQ(overflowing->getSprite()->getPosition(), Point(5, 5));

    // An emitter whose file asks for lifetime 0 and a minimum: every update
    // ends, making the minimum once per update.
    addText("flash.emitter", "image dot\nlifetimerange 0 0\nminparticles 3\npalette dot\nstartscalerange 1 2\n");
    ParticleEmitter flash(mode);
    flash.load("flash.emitter");
    flash.update(0.1f);
    flash.update(0.1f);
    EXPECT_TRUE(flash.getParticles().isEmpty());
}

TEST_F(ParticleTest, BoundsAndKillBox)
{
    ParticlePtr p = particleAt(0, 0);
    p->setVelocity(-100.0f, 0.0f);
    p->setKillBox(Rect(0, 0, 100, 100));
    p->update(0.02f);   // x = -2: still overlapping
    EXPECT_FALSE(p->isDead());
    p->update(0.03f);   // x = -5: the 4 pixels wide picture is out
    EXPECT_TRUE(p->isDead());

    ParticlePtr carrier(new Particle(mode, 7, 9, new ParticleEmitter(mode)));
    carrier->update(0.0f);
    EXPECT_EQ(carrier->getBounds(), Rect(6, 8, 8, 10));
}

} // namespace
