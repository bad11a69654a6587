// The ".emitter" reader and the cache of parsed emitters. The file is read
// with the token-file reader: one command per line, "#" comments, blanks and
// tabs between tokens; commands and keywords in any case, numbers as atof /
// atoi read them. Commands may repeat; later ones win, except that each
// definition line adds a definition.
//
//   image NAME [DEPTH]            animation NAME [DEPTH]
//   randomframe NAME [DEPTH]      emitter NAME [DEPTH]
//   palette IMAGE                 randomtint IMAGE
//   type radial|rect              emissionrate RATE
//   lifetimerange MIN MAX         fadefracrange IN OUT
//   startscalerange MIN MAX       endscalerange MIN MAX
//   maxparticles N                minparticles N
//   radiusrange MIN MAX           rectsize WIDTH HEIGHT
//   emitanglerange MIN MAX        (whole degrees)
//   startanglerange MIN MAX       endanglerange MIN MAX
//   relativeposition              delayrange MIN MAX
//   speedtype radial|absolute     blendingmode|blendmode normal|additive
//   speedrange XMIN XMAX YMIN YMAX
//   accelerationrange XMIN XMAX YMIN YMAX
#include "particle.h"

#include "animation.h"
#include "gameapp.h"
#include "helpers.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/tokenfilereader.h"

#include <cstdlib>
#include <cstring>

namespace {

typedef TVK::Hash<TVK::String, ParticleEmitter*> EmitterCache;

// Parsed files by the name given to load; they own their definitions and
// have no mode.
EmitterCache& emitterCache()
{
    TVK_TRACE();
    static EmitterCache cache(97);
    return cache;
}

const float DEGREES_TO_RADIANS = 3.14159265f / 180.0f;

} // namespace

void purgeEmitterCache()
{
    TVK_TRACE();
    emitterCache().deleteAll();
}

void ParticleEmitter::load(const TVK::String& name)
{
    TVK_TRACE();
    TVK::setTraceText(name.c_str());
    if (const EmitterCache::Node* node = emitterCache().findNode(name)) {
        copyFrom(node->value);
        return;
    }
    m_sName = name;
    parse(name, GameApp::getApp()->getResource(name)->asText(name));
    ParticleEmitter* cached = new ParticleEmitter(nullptr);
    cached->copyFrom(this);
    emitterCache().set(name, cached);
}

void ParticleEmitter::parse(const TVK::String& name, const TVK::String& text)
{
    TVK_TRACE();
    TVK::TokenFileReader reader(text, name);
    try {
        parseLines(name, reader);
    } catch (TVK::Exception& e) {
        // The command errors are the engine's own words; the file and line
        // go in front so that a player can find the line to fix.
        if (strncmp(e.getMessage(), "Emitter ", 8) != 0)
            e.setMessage(TVK::String::format("emitter \"%s\" line %d: %s", name.c_str(), reader.getTextLine(),
                                             e.getMessage())
                             .c_str());
        throw;
    }
}

void ParticleEmitter::parseLines(const TVK::String& name, TVK::TokenFileReader& reader)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    while (reader.nextLine()) {
        const TVK::List<TVK::String>& t = reader.getTokens();
        const TVK::String command = t.at(0).toLower();
        if (command == "image" || command == "animation" || command == "randomframe" || command == "emitter") {
            const TVK::String resource = t.at(1);
            // The depth stands only on a line of exactly three tokens.
            const int32_t depth = t.size() == 3 ? parseDecimal(t.at(2).c_str()) : 0;
            if (command == "image")
                addImage(app->getImage(resource), depth);
            else if (command == "emitter")
                addEmitter(resource, depth);
            else
                addAnimation(app->getAnimation(resource), command == "randomframe", depth);
        } else if (command == "palette") {
            setPalette(app->getImage(t.at(1)));
        } else if (command == "randomtint") {
            setRandomTint(app->getImage(t.at(1)));
        } else if (command == "type") {
            const TVK::String word = t.at(1).toLower();
            if (word == "radial")
                m_nType = TYPE_RADIAL;
            else if (word == "rect")
                m_nType = TYPE_RECT;
            else
                TVK_ASSERT(false);
        } else if (command == "emissionrate") {
            m_fEmissionRate = parseFloat(t.at(1));
        } else if (command == "lifetimerange") {
            m_fLifetimeMin = parseFloat(t.at(1));
            m_fLifetimeMax = parseFloat(t.at(2));
            TVK_ASSERT(m_fLifetimeMin <= m_fLifetimeMax);
        } else if (command == "fadefracrange") {
            const float fadeIn = parseFloat(t.at(1));
            const float fadeOut = parseFloat(t.at(2));
            if (!(fadeIn >= 0.0f && fadeIn <= 1.0f && fadeOut >= 0.0f && fadeOut <= 1.0f))
                TVK_THROW(TVK::FatalErrorException, "Expecting fractions");
            setFadeFractions(fadeIn, fadeOut);
        } else if (command == "startscalerange") {
            m_fScaleStartMin = parseFloat(t.at(1));
            m_fScaleStartMax = parseFloat(t.at(2));
            TVK_ASSERT(m_fScaleStartMin <= m_fScaleStartMax);
            m_bScaleOn = true;
        } else if (command == "endscalerange") {
            m_fScaleEndMin = parseFloat(t.at(1));
            m_fScaleEndMax = parseFloat(t.at(2));
            TVK_ASSERT(m_fScaleEndMin <= m_fScaleEndMax);
            m_bScaleOn = true;
        } else if (command == "maxparticles" || command == "minparticles") {
            const int32_t count = parseDecimal(t.at(1).c_str());
            // Every one of them is a sprite, made in one update.
            if (count > MAX_PARTICLE_COUNT)
                TVK_THROWF(TVK::FatalErrorException, "Emitter %s line %d : %s %d is above %d", name.c_str(),
                           reader.getTextLine(), command.c_str(), count, static_cast<int32_t>(MAX_PARTICLE_COUNT));
            if (command == "maxparticles")
                m_nMaxParticles = count;
            else
                m_nMinParticles = count;
        } else if (command == "radiusrange" || command == "rectsize") {
            m_fMinRadius = parseFloat(t.at(1));
            m_fMaxRadius = parseFloat(t.at(2));
            if (m_nType == TYPE_RADIAL)
                TVK_ASSERT(m_fMinRadius <= m_fMaxRadius);
        } else if (command == "emitanglerange") {
            m_fAngleMin = static_cast<float>(parseDecimal(t.at(1).c_str())) * DEGREES_TO_RADIANS;
            m_fAngleMax = static_cast<float>(parseDecimal(t.at(2).c_str())) * DEGREES_TO_RADIANS;
            TVK_ASSERT(m_fAngleMin <= m_fAngleMax);
        } else if (command == "startanglerange") {
            setStartAngleRange(parseFloat(t.at(1)), parseFloat(t.at(2)));
        } else if (command == "endanglerange") {
            setEndAngleRange(parseFloat(t.at(1)), parseFloat(t.at(2)));
        } else if (command == "relativeposition") {
            m_bRelativePosition = true;
        } else if (command == "delayrange") {
            m_fMinDelay = parseFloat(t.at(1));
            m_fMaxDelay = parseFloat(t.at(2));
            TVK_ASSERT(m_fMinDelay <= m_fMaxDelay);
        } else if (command == "speedtype") {
            const TVK::String word = t.at(1).toLower();
            if (word == "radial")
                m_nSpeedType = SPEED_RADIAL;
            else if (word == "absolute")
                m_nSpeedType = SPEED_ABSOLUTE;
            else
                TVK_THROW(TVK::FatalErrorException, "Unknown SpeedType " + t.at(1));
        } else if (command == "blendingmode" || command == "blendmode") {
            const TVK::String word = t.at(1).toLower();
            if (word == "normal")
                m_nBlendMode = 0;
            else if (word == "additive")
                m_nBlendMode = 1;
            else
                TVK_THROW(TVK::FatalErrorException, "Unknown BlendingMode " + t.at(1));
        } else if (command == "speedrange") {
            m_fSpeedXMin = parseFloat(t.at(1));
            m_fSpeedXMax = parseFloat(t.at(2));
            m_fSpeedYMin = parseFloat(t.at(3));
            m_fSpeedYMax = parseFloat(t.at(4));
            if (m_nSpeedType == SPEED_NONE)
                m_nSpeedType = SPEED_ABSOLUTE;
            TVK_ASSERT(m_fSpeedXMin <= m_fSpeedXMax);
            TVK_ASSERT(m_fSpeedYMin <= m_fSpeedYMax);
        } else if (command == "accelerationrange") {
            m_fAccelXMin = parseFloat(t.at(1));
            m_fAccelXMax = parseFloat(t.at(2));
            m_fAccelYMin = parseFloat(t.at(3));
            m_fAccelYMax = parseFloat(t.at(4));
            if (m_nAccelType == SPEED_NONE)
                m_nAccelType = SPEED_ABSOLUTE;
            TVK_ASSERT(m_fAccelXMin <= m_fAccelXMax);
            TVK_ASSERT(m_fAccelYMin <= m_fAccelYMax);
        } else {
            TVK_THROW(TVK::FatalErrorException, "Unknown command : " + command);
        }
    }
}
