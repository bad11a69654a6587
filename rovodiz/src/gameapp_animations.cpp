// GameApp: the animation cache and the background loading of ".anim" scripts.
#include "gameapp.h"

#include "animation.h"
#include "animationrw.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

// The given key, or the name followed by "-" and each parameter.
TVK::String animationKey(const TVK::String& name, const char* key, const TVK::List<TVK::String>& params)
{
    TVK_TRACE();
    if (key)
        return TVK::String(key);
    TVK::String k = name;
    for (TVK::ListNode<TVK::String>* n = params.getHead(); n; n = n->next)
        k += "-" + n->value;
    return k;
}

} // namespace

TVK::SmartPtr<Animation> GameApp::getAnimation(const TVK::String& name)
{
    TVK_TRACE();
    return getAnimationWithParams(name, name.c_str(), TVK::List<TVK::String>());
}

// A key loading in the background is finished at once rather than started
// again; a key only queued is dropped from the queue and loaded here.
TVK::SmartPtr<Animation> GameApp::getAnimationWithParams(const TVK::String& name, const char* key,
                                                         const TVK::List<TVK::String>& params)
{
    TVK_TRACE();
    const TVK::String k = animationKey(name, key, params);
    if (const TVK::Hash<TVK::String, TVK::SmartPtr<Animation>>::Node* node = m_hAnimations.findNode(k))
        return node->value;
    if (m_pAnimLoader && m_sAnimLoaderKey == k) {
        while (!m_pAnimLoader->isDone())
            m_pAnimLoader->step();
        TVK::SmartPtr<Animation> animation = m_pAnimLoader->getAnimation();
        animation->setName(k);
        m_hAnimations.set(k, animation);
        m_pAnimLoader.reset();
    } else {
        m_hAnimQueue.remove(k);
        TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(m_resources));
        loader->setParams(params);
        TVK::SmartPtr<Animation> animation = loader->load(name);
        animation->setName(k);
        m_hAnimations.set(k, animation);
    }
    return m_hAnimations.get(k);
}

bool GameApp::isAnimationLoaded(const TVK::String& key) const
{
    TVK_TRACE();
    return m_hAnimations.hasKey(key);
}

void GameApp::queueAnimation(const TVK::String& name, const char* key, const TVK::List<TVK::String>& params)
{
    TVK_TRACE();
    const TVK::String k = animationKey(name, key, params);
    if (m_hAnimations.hasKey(k) || m_hAnimQueue.hasKey(k))
        return;
    TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(m_resources));
    loader->setParams(params);
    loader->begin(name);
    m_hAnimQueue.set(k, loader);
    m_bAnimQueueActive = true;
}

void GameApp::queueAnimationByName(const TVK::String& name)
{
    TVK_TRACE();
    queueAnimation(name, name.c_str(), TVK::List<TVK::String>());
}

// A finished load is cached under its key without renaming: the animation
// keeps the script name the loader gave it.
void GameApp::stepAnimationQueue()
{
    TVK_TRACE();
    if (!m_bAnimQueueActive)
        return;
    if (!m_pAnimLoader) {
        const TVK::List<TVK::String> keys = m_hAnimQueue.keys();
        if (keys.isEmpty()) {
            m_bAnimQueueActive = false;
            return;
        }
        m_sAnimLoaderKey = keys.first();
        m_pAnimLoader = m_hAnimQueue.remove(m_sAnimLoaderKey);
    }
    m_pAnimLoader->step();
    if (m_pAnimLoader->isDone()) {
        m_hAnimations.set(m_sAnimLoaderKey, m_pAnimLoader->getAnimation());
        m_pAnimLoader.reset();
    }
}

void GameApp::purgeAnimation(const TVK::String& key)
{
    TVK_TRACE();
    m_hAnimations.remove(key);
}

// Removes what nothing outside the cache holds. Entries are found by the
// animation's own name, which is its key for synchronously loaded ones.
void GameApp::purgeAnimationCache()
{
    TVK_TRACE();
    TVK::List<TVK::SmartPtr<Animation>> values = m_hAnimations.values();
    int32_t i = 0;
    while (i < values.size()) {
        TVK::SmartPtr<Animation> animation = values.at(i);
        // The cache, the list and this reference.
        if (animation->getRefCount() > 3) {
            ++i;
        } else {
            purgeAnimation(animation->getName());
            values.takeAt(i);
        }
    }
}

TVK::List<TVK::String> GameApp::getCachedAnimationNames() const
{
    TVK_TRACE();
    return m_hAnimations.keys();
}
