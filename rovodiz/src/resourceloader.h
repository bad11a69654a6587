#ifndef ROVODIZ_RESOURCELOADER_H
#define ROVODIZ_RESOURCELOADER_H

#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

// How the application's caches make an object from a resource name. A loaded
// object is new (nobody holds it yet) and belongs to the returned pointer.
// The loader reads from the resource chain the application hands it when it
// connects the loader (GameApp::setPlatform for the image factory,
// GameApp::initialize for the audio loaders); the chain is borrowed.
template <class T>
class IResourceLoader {
public:
    IResourceLoader() : m_pResources(nullptr) {}
    virtual ~IResourceLoader() {}
    // Throws when the resource is missing or cannot be read.
    virtual TVK::SmartPtr<T> load(const TVK::String& name) = 0;
    virtual bool exists(const TVK::String& name) = 0;

    void setResourceChain(const ResourceChain* resources) { m_pResources = resources; }
    // Null until connected.
    const ResourceChain* getResourceChain() const { return m_pResources; }
    // An unconnected loader throws TVK::BadStateException naming the
    // operation and the name.
    const ResourceChain& requireResourceChain(const char* operation, const TVK::String& name) const
    {
        TVK_TRACE();
        if (!m_pResources)
            TVK_THROWF(TVK::BadStateException, "%s : not connected to an application's resources for '%s'", operation,
                       name.c_str());
        return *m_pResources;
    }

private:
    const ResourceChain* m_pResources;
};

// The standard loader: load constructs an Impl from the loader's chain (null
// while unconnected) and the name, and the Impl constructor reads the data
// and throws when it cannot; exists looks the name up with the loader's
// extension list.
template <class T, class Impl>
class ResourceLoaderImpl : public IResourceLoader<T> {
public:
    // extensions: a null-ended array of static texts, or null; not copied.
    explicit ResourceLoaderImpl(const char* const* extensions = nullptr) : m_pExtensions(extensions) {}

    TVK::SmartPtr<T> load(const TVK::String& name) override
    {
        TVK_TRACE();
        return TVK::SmartPtr<T>(new Impl(this->getResourceChain(), name));
    }
    bool exists(const TVK::String& name) override
    {
        TVK_TRACE();
        return !this->requireResourceChain("ResourceLoaderImpl::exists", name)
                    .getResourceFileName(name, m_pExtensions)
                    .isEmpty();
    }

    const char* const* getExtensions() const { return m_pExtensions; }

private:
    const char* const* m_pExtensions;
};

#endif
