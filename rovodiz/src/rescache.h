#ifndef ROVODIZ_RESCACHE_H
#define ROVODIZ_RESCACHE_H

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

template <class T> class IResourceLoader;

// The application's name-to-object cache of images, samples or music. Each
// entry holds one reference; a purge removes only what nothing else holds, so
// objects stored with keep (which adds a second, permanent reference) are never
// purged. The loader is borrowed: the image factory or an audio driver's
// loader, set by GameApp::initialize. T must be reference counted.
template <class T>
class ResCache {
public:
    ResCache() : m_hTable(97), m_pLoader(nullptr), m_bStoringDisabled(false) {}
    virtual ~ResCache()
    {
        m_hTable.clear();
        m_lKept.clear();
    }

    ResCache(const ResCache&) = delete;
    ResCache& operator=(const ResCache&) = delete;

    void setLoader(IResourceLoader<T>* loader) { m_pLoader = loader; }
    IResourceLoader<T>* getLoader() const { return m_pLoader; }
    // While set, get loads without storing.
    void setStoringDisabled(bool disabled) { m_bStoringDisabled = disabled; }
    bool isStoringDisabled() const { return m_bStoringDisabled; }

    // The stored object, or a new one from the loader; the loader's exception
    // passes through and nothing is stored then.
    TVK::SmartPtr<T> get(const TVK::String& name)
    {
        TVK_TRACE();
        if (typename Table::Node* node = m_hTable.findNode(name))
            return node->value;
        if (!m_pLoader)
            TVK_THROWF(TVK::BadStateException, "ResCache::get : no loader for '%s'", name.c_str());
        TVK::SmartPtr<T> object = m_pLoader->load(name);
        if (!m_bStoringDisabled)
            put(name, object, false);
        return object;
    }

    // Replaces the entry; with keep the object is also appended to the kept
    // list (again on every such call).
    void put(const TVK::String& name, const TVK::SmartPtr<T>& object, bool keep)
    {
        TVK_TRACE();
        m_hTable.set(name, object);
        if (keep)
            m_lKept.append(object);
    }

    // True when the entry was removed: only the table (and this call) held it.
    bool purge(const TVK::String& name)
    {
        TVK_TRACE();
        typename Table::Node* node = m_hTable.findNode(name);
        if (!node)
            return false;
        TVK::SmartPtr<T> ref = node->value;
        const int32_t nRef = ref.isNull() ? 0 : ref->getRefCount();
        TVK_ASSERT(nRef >= 2);
        if (nRef > 2)
            return false;
        m_hTable.remove(name);
        return true;
    }

    // Purges every name of the key list as it stood before the first purge.
    void purgeAll()
    {
        TVK_TRACE();
        const TVK::List<TVK::String> names = m_hTable.keys();
        for (typename TVK::List<TVK::String>::Node* n = names.getHead(); n; n = n->next)
            purge(n->value);
    }

    bool has(const TVK::String& name) const { return m_hTable.hasKey(name); }
    // The table's keys in its key order.
    TVK::List<TVK::String> getNames() const { return m_hTable.keys(); }
    int32_t size() const { return m_hTable.size(); }

private:
    typedef TVK::Hash<TVK::String, TVK::SmartPtr<T>> Table;

    Table m_hTable;
    TVK::List<TVK::SmartPtr<T>> m_lKept;
    IResourceLoader<T>* m_pLoader;
    bool m_bStoringDisabled;
};

#endif
