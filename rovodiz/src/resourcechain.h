#ifndef ROVODIZ_RESOURCECHAIN_H
#define ROVODIZ_RESOURCECHAIN_H

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class Resource;
class ResourceProvider;
}

// One name to look up with ResourceChain::findEach, and where it was found.
struct ResourceQuery {
    ResourceQuery() : extensions(nullptr), provider(nullptr) {}
    ResourceQuery(const TVK::String& queryName, const char* const* queryExtensions)
        : name(queryName), extensions(queryExtensions), provider(nullptr)
    {
    }

    bool isFound() const { return provider != nullptr; }

    TVK::String name;
    const char* const* extensions;      // null-ended static texts; null: the bare name only
    TVK::String fullName;               // the provider's name for it; "" while not found
    TVK::ResourceProvider* provider;    // borrowed: the provider that holds it, or null
};

// The application's ordered list of resource providers (packs, folders, the
// built-in memory provider) with its two alias tables. It owns the providers
// and deletes them in deleteProviders or with itself.
//
// Search order: provider-major. The providers are asked in list order, and
// each provider for the name with every extension in order; the first hit
// wins, so an earlier provider wins even when a later one holds the name
// with an earlier extension. A resource alias replaces a name only when the
// name as requested is one of its keys (the keys are lower case). The image
// aliases are only kept here; the image cache applies them.
class ResourceChain {
public:
    typedef TVK::Hash<TVK::String, TVK::String> AliasTable;

    ResourceChain();
    ~ResourceChain();

    // Takes ownership of the provider (null: TVK::AssertFailException), puts
    // it first (front) or last, then reads its alias files; the provider
    // stays in the chain when they are damaged.
    void addProvider(TVK::ResourceProvider* provider, bool front);
    // A packed file; a missing one throws TVK::FatalErrorException
    // "Resource file %s not found [%d]" with the system's error number.
    void addFile(const TVK::String& path, bool front);
    // The folder need not exist.
    void addFolder(const TVK::String& folder, bool front);
    // Reads the provider's "image-alias.txt" and "resource-alias.txt"; an
    // error in either names the provider, the file and the line.
    void loadAliases(TVK::ResourceProvider* provider);
    // name only names the file in errors; a later alias replaces an earlier
    // one of the same name.
    static void readAliasFile(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& name,
                              AliasTable& table);
    // Deletes every provider; the aliases stay.
    void deleteProviders();

    // fullName becomes "" when nothing is found; *pResFile is then the last
    // provider asked (null without providers). extensions: a null-ended list,
    // or null for the bare name. A null pResFile: TVK::AssertFailException
    // "pResFile".
    void findResource(TVK::String& fullName, const TVK::String& name, TVK::ResourceProvider** pResFile,
                      const char* const* extensions) const;
    // Answers every query in one pass over the providers; each answer is
    // what findResource gives for that query alone.
    void findEach(ResourceQuery* const* queries, int32_t count) const;
    // findEach of one query.
    ResourceQuery find(const TVK::String& name, const char* const* extensions = nullptr) const;
    // The full name found, or "".
    TVK::String getResourceFileName(const TVK::String& name, const char* const* extensions = nullptr) const;
    bool hasResource(const TVK::String& name) const;
    // A missing name: TVK::ResourceException "GameApp::getResource() :
    // Resource '%s' not found". A provider's failure keeps its class, its
    // message led by the name and the provider: "GameApp::getResource() :
    // 'NAME' from pack \"PATH\": ".
    TVK::SmartPtr<TVK::Resource> getResource(const TVK::String& name) const;
    // What a query found, read from the provider that holds it, with
    // getResource's errors (naming the full name); no second search.
    static TVK::SmartPtr<TVK::Resource> read(const ResourceQuery& found);
    // Every provider's own list, in chain order.
    TVK::List<TVK::String> listResourceNames() const;

    const AliasTable& getImageAliases() const { return m_hImageAliases; }

private:
    ResourceChain(const ResourceChain&) = delete;
    ResourceChain& operator=(const ResourceChain&) = delete;

    // The name a request stands for after the resource aliases.
    TVK::String resolveAlias(const TVK::String& name) const;

    TVK::List<TVK::ResourceProvider*> m_lProviders;     // owned
    AliasTable m_hImageAliases;
    AliasTable m_hResourceAliases;
};

#endif
