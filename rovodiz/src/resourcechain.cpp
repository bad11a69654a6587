// The provider chain: name resolution, alias files and reading.
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/tokenfilereader.h"

#include <cerrno>
#include <memory>

namespace {

// A null-terminated suffix list whose only suffix adds nothing, so the name is tried exactly as
// given.
const char* const BARE_NAME[] = {"", nullptr};

const char* const* orBareName(const char* const* extensions)
{
    // A null or empty list falls back to BARE_NAME, so matchIn always tries at least one
    // candidate.
    return extensions && extensions[0] ? extensions : BARE_NAME;
}

// What error texts call the provider: the user must find the damaged file.
TVK::String describeProvider(TVK::ResourceProvider* provider)
{
    TVK_TRACE();
    // Each known provider kind is tried with dynamic_cast in turn; any other kind gets the generic
    // text.
    if (const TVK::ResourceFile* pack = dynamic_cast<const TVK::ResourceFile*>(provider))
        return TVK::String::format("pack \"%s\"", pack->getName().c_str());
    if (const TVK::FilesystemResourceProvider* folder = dynamic_cast<const TVK::FilesystemResourceProvider*>(provider))
        return TVK::String::format("folder \"%s\"", folder->getFolder().c_str());
    if (dynamic_cast<const TVK::MemoryResourceProvider*>(provider))
        return "the memory provider";
    return "a provider";
}

// The provider's resource; its failures keep their class and gain the name
// asked for and the provider.
TVK::SmartPtr<TVK::Resource> fetch(TVK::ResourceProvider* provider, const TVK::String& fullName,
                                   const TVK::String& name)
{
    TVK_TRACE();
    try {
        return TVK::SmartPtr<TVK::Resource>(provider->getResource(fullName));
    } catch (TVK::Exception& e) {
        // The caught object is changed by reference, and the bare throw rethrows that same object,
        // so the longer message travels on with the original exception class.
        e.setMessage(TVK::String::format("GameApp::getResource() : '%s' from %s: %s", name.c_str(),
                                         describeProvider(provider).c_str(), e.getMessage())
                         .c_str());
        throw;
    }
}

// The provider's name for requested with the first extension it holds, or "".
TVK::String matchIn(TVK::ResourceProvider* provider, const TVK::String& requested, const char* const* extensions)
{
    TVK_TRACE();
    // Extensions are tried in list order and the first one the provider holds wins. With "logo"
    // and {".png", ".jpg"} both present, the ".png" path is returned. The result is the provider's
    // path for that candidate, not the candidate itself.
    for (const char* const* ext = extensions; *ext; ++ext) {
        const TVK::String candidate = requested + *ext;
        if (provider->hasResource(candidate))
            return provider->getPath(candidate);
    }
    return "";
}

} // namespace

ResourceChain::ResourceChain() : m_hImageAliases(97), m_hResourceAliases(97)
{
    TVK_TRACE();
}

ResourceChain::~ResourceChain()
{
    TVK_TRACE();
    deleteProviders();
}

void ResourceChain::addProvider(TVK::ResourceProvider* provider, bool front)
{
    TVK_TRACE();
    TVK_ASSERT(provider);
    // Lookups walk providers from the head, so a front provider takes precedence over those added
    // before it.
    if (front)
        m_lProviders.prepend(provider);
    else
        m_lProviders.append(provider);
    // Aliases are read as soon as the provider is added. They go into the chain's shared tables
    // whether the provider went to the front or the back.
    loadAliases(provider);
}

void ResourceChain::addFile(const TVK::String& path, bool front)
{
    TVK_TRACE();
    if (!TVK::File::exists(path)) {
        // errno is saved at once, before building the message can change it.
        const int error = errno;
        TVK_THROWF(TVK::FatalErrorException, "Resource file %s not found [%d]", path.c_str(), error);
    }
    addProvider(new TVK::ResourceFile(path), front);
}

void ResourceChain::addFolder(const TVK::String& folder, bool front)
{
    TVK_TRACE();
    addProvider(new TVK::FilesystemResourceProvider(folder), front);
}

void ResourceChain::loadAliases(TVK::ResourceProvider* provider)
{
    TVK_TRACE();
    const struct {
        const char* name;
        AliasTable& table;
    } files[] = {{"image-alias.txt", m_hImageAliases}, {"resource-alias.txt", m_hResourceAliases}};
    for (const auto& file : files) {
        if (!provider->hasResource(file.name))
            continue;
        // fetch already names the provider in read failures; the try below adds the provider to
        // parse failures of the alias text.
        TVK::SmartPtr<TVK::Resource> resource = fetch(provider, file.name, file.name);
        try {
            readAliasFile(resource, file.name, file.table);
        } catch (TVK::Exception& e) {
            // Every pack and folder may bring its own alias files.
            e.setMessage(TVK::String::format("%s, alias file %s", describeProvider(provider).c_str(),
                                             e.getMessage())
                             .c_str());
            throw;
        }
    }
}

// One alias a line, lower-cased as a whole: the name code asks for, then the
// name it stands for. '#' starts a comment; blank lines are ignored.
void ResourceChain::readAliasFile(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& name,
                                  AliasTable& table)
{
    TVK_TRACE();
    // The whole text is lower-cased before parsing, so both names of every alias are stored lower
    // case. The parsed hash is owned by the unique_ptr and freed after the merge, or if the merge
    // throws.
    TVK::TokenFileReader reader(resource->asText(name).toLower(), name);
    std::unique_ptr<AliasTable> aliases(reader.readHash());
    table.merge(*aliases);
    table.rehash();
}

void ResourceChain::deleteProviders()
{
    TVK_TRACE();
    m_lProviders.deleteAll();
}

TVK::String ResourceChain::resolveAlias(const TVK::String& name) const
{
    TVK_TRACE();
    // Aliases are stored lower case, so only lower-case requests match.
    if (const AliasTable::Node* alias = m_hResourceAliases.findNode(name))
        return alias->value;
    return name;
}

void ResourceChain::findResource(TVK::String& fullName, const TVK::String& name, TVK::ResourceProvider** pResFile,
                                 const char* const* extensions) const
{
    TVK_TRACE();
    TVK_ASSERT(pResFile);
    *pResFile = nullptr;
    // An alias is resolved one step only: its target is not looked up again.
    const TVK::String requested = resolveAlias(name);
    extensions = orBareName(extensions);
    for (TVK::List<TVK::ResourceProvider*>::Node* n = m_lProviders.getHead(); n; n = n->next) {
        *pResFile = n->value;
        fullName = matchIn(n->value, requested, extensions);
        if (!fullName.isEmpty())
            return;
    }
    fullName = "";
}

void ResourceChain::findEach(ResourceQuery* const* queries, int32_t count) const
{
    TVK_TRACE();
    TVK::List<TVK::String> requested;
    // Every query is reset first, so no earlier result survives. The resolved names are kept in a
    // list parallel to the queries, and r walks it in step with i.
    for (int32_t i = 0; i < count; ++i) {
        queries[i]->fullName = "";
        queries[i]->provider = nullptr;
        requested.append(resolveAlias(queries[i]->name));
    }
    int32_t open = count;
    // Providers form the outer loop, so each query takes the first provider in chain order that
    // holds it. open counts unanswered queries and ends the walk early once all are found.
    for (TVK::List<TVK::ResourceProvider*>::Node* n = m_lProviders.getHead(); n && open > 0; n = n->next) {
        TVK::List<TVK::String>::Node* r = requested.getHead();
        for (int32_t i = 0; i < count; ++i, r = r->next) {
            ResourceQuery& query = *queries[i];
            if (query.isFound())
                continue;
            query.fullName = matchIn(n->value, r->value, orBareName(query.extensions));
            if (!query.fullName.isEmpty()) {
                query.provider = n->value;
                --open;
            }
        }
    }
}

ResourceQuery ResourceChain::find(const TVK::String& name, const char* const* extensions) const
{
    TVK_TRACE();
    ResourceQuery query(name, extensions);
    // A single lookup runs through the same path as a batch.
    ResourceQuery* queries[] = {&query};
    findEach(queries, 1);
    return query;
}

TVK::String ResourceChain::getResourceFileName(const TVK::String& name, const char* const* extensions) const
{
    TVK_TRACE();
    TVK::String fullName;
    TVK::ResourceProvider* provider = nullptr;
    findResource(fullName, name, &provider, extensions);
    return fullName;
}

bool ResourceChain::hasResource(const TVK::String& name) const
{
    TVK_TRACE();
    // No extensions are passed, so only the alias-resolved name itself is tried.
    return !getResourceFileName(name, nullptr).isEmpty();
}

TVK::SmartPtr<TVK::Resource> ResourceChain::getResource(const TVK::String& name) const
{
    TVK_TRACE();
    TVK::String fullName;
    TVK::ResourceProvider* provider = nullptr;
    findResource(fullName, name, &provider, nullptr);
    TVK::SmartPtr<TVK::Resource> resource;
    // Not found, and a null resource from the provider, both raise the same ResourceException.
    // fetch's own failures pass through with their own class.
    if (!fullName.isEmpty())
        resource = fetch(provider, fullName, name);
    if (!resource)
        TVK_THROWF(TVK::ResourceException, "GameApp::getResource() : Resource '%s' not found", name.c_str());
    return resource;
}

TVK::SmartPtr<TVK::Resource> ResourceChain::read(const ResourceQuery& found)
{
    TVK_TRACE();
    TVK::SmartPtr<TVK::Resource> resource;
    // The query was resolved when found, so no alias lookup happens here. Errors name the
    // provider's path when the query was found, else the name asked for.
    if (found.isFound())
        resource = fetch(found.provider, found.fullName, found.fullName);
    if (!resource)
        TVK_THROWF(TVK::ResourceException, "GameApp::getResource() : Resource '%s' not found",
                   (found.isFound() ? found.fullName : found.name).c_str());
    return resource;
}

TVK::List<TVK::String> ResourceChain::listResourceNames() const
{
    TVK_TRACE();
    TVK::List<TVK::String> names;
    for (TVK::List<TVK::ResourceProvider*>::Node* n = m_lProviders.getHead(); n; n = n->next) {
        // Names are concatenated in chain order. A name held by several providers appears once per
        // provider.
        const TVK::List<TVK::String> own = n->value->listResources();
        for (TVK::List<TVK::String>::Node* m = own.getHead(); m; m = m->next)
            names.append(m->value);
    }
    return names;
}
