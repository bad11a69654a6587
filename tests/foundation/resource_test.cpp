/*
 * Tests Resource blocks and the providers that look them up by name. A Resource either borrows a
 * caller's block or allocates its own zero-filled one, and it can be read as a string or as a
 * read-only stream. FilesystemResourceProvider reduces any name to its base name and reads that
 * file from one folder. When the exact name is missing, it falls back to a case-insensitive match,
 * using folder names it keeps while the folder is unchanged. MemoryResourceProvider stores
 * resources under lowercased names and keeps its own reference to each. The final test chains a
 * memory provider, a compiled pack and a folder, and asks them in order the way the engine does.
 */
#include "tvk2/resource.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using TVK::FilesystemResourceProvider;
using TVK::List;
using TVK::MemoryResourceProvider;
using TVK::Resource;
using TVK::ResourceProvider;
using TVK::SmartPtr;
using TVK::String;

namespace fs = std::filesystem;

namespace {

// The explicit size keeps embedded NUL bytes, which asString would cut off.
std::string bytesOf(const Resource& r)
{
    return std::string(reinterpret_cast<const char*>(r.getData()), r.getSize());
}

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    // The process id and a per-process counter keep parallel test runs and several folders in one
    // test from colliding.
    TempDir()
    {
        static int counter = 0;
        m_path = fs::temp_directory_path() /
                 ("tvk-resource-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string path() const { return m_path.string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Creating parent folders lets names such as "sub/inner.txt" be written directly.
        fs::create_directories((m_path / name).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a provider reads it.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }

private:
    fs::path m_path;
};

// Counts destructions, so that tests see when a provider lets a resource go.
class CountedResource : public Resource {
public:
    // The literal is passed as a borrowed block (third argument false) and used in place;
    // const_cast is needed only because the constructor takes a non-const pointer.
    CountedResource(const char* text, int* destroyed)
        : Resource(static_cast<int32_t>(strlen(text)), const_cast<char*>(text), false), m_pDestroyed(destroyed)
    {
    }
    ~CountedResource() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

} // namespace

TEST(ResourceTest, NegativeSizeIsRefused)
{
    // try with FAIL is used instead of EXPECT_THROW so that the exact message can be checked.
    try {
        Resource r(-1, nullptr, true);
        FAIL() << "no exception";
    } catch (const TVK::BadParmException& e) {
        EXPECT_STREQ("Resource::Resource : nSize must be >= 0", e.getMessage());
    }
}

TEST(ResourceTest, NullDataGivesAZeroFilledBlockThatTheResourceFrees)
{
    // owns = false with a null block would leak what the resource allocated;
    // the sanitizer's leak check catches that.
    SmartPtr<Resource> r(new Resource(1000, nullptr, false));
    // With a null block, the resource allocates size bytes itself and zero-fills them.
    ASSERT_NE(nullptr, r->getData());
    EXPECT_EQ(std::string(1000, '\0'), bytesOf(*r));

    SmartPtr<Resource> empty(new Resource(0, nullptr, true));
    EXPECT_EQ(0, empty->getSize());
    EXPECT_EQ("", empty->asString());
}

TEST(ResourceTest, BorrowedBlockIsUsedInPlaceAndReadThroughAStream)
{
    // The array holds eight bytes including its terminator; size 7 covers both halves around the
    // embedded NUL.
    char text[] = "abc\0def";
    SmartPtr<Resource> r(new Resource(7, text, false));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(text), r->getData());
    // asString stops at the first NUL, so only "abc" comes back.
    EXPECT_EQ("abc", r->asString());
    std::unique_ptr<TVK::MemStream> s(r->asStream());
    char got[8] = {};
    // Asking for 8 bytes returns 7, because the stream ends at the resource's size.
    EXPECT_EQ(7, s->read(8, got));
    EXPECT_EQ(0, memcmp(text, got, 7));
    EXPECT_FALSE(s->hasMode(TVK::Stream::MODE_WRITE));
}

TEST(FilesystemResourceProviderTest, BaseNameIsCutAfterTheLastSeparatorOfEitherKind)
{
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"icon.png", "icon.png"},
        {"gfx/icon.png", "icon.png"},
        {"gfx\\icon.png", "icon.png"},
        {"a\\b/icon.png", "icon.png"},
        {"a/b\\icon.png", "icon.png"},
        {"a/b/", ""},
        {"", ""},
    };
    // The cut falls after whichever separator comes last, '/' or '\\'; a trailing separator leaves
    // an empty base name.
    for (const auto& c : cases)
        EXPECT_EQ(String(c.base), FilesystemResourceProvider::baseName(c.name)) << c.name;
}

TEST(FilesystemResourceProviderTest, FolderGetsOneTrailingSeparator)
{
    const struct {
        const char* given;
        const char* folder;
    } cases[] = {
        {"cutscenes", "cutscenes/"},
        {"../resources/cutscenes/", "../resources/cutscenes/"},
        {"cutscenes\\", "cutscenes\\"},
        // Not "/": an empty name must not mean the root of the file system.
        {"", "./"},
    };
    // A separator is appended only when the name lacks one, and a backslash already counts as one.
    for (const auto& c : cases)
        EXPECT_EQ(String(c.folder), FilesystemResourceProvider(c.given).getFolder()) << c.given;
}

TEST(FilesystemResourceProviderTest, ReadsFilesByBaseNameAndListsNothing)
{
    TempDir dir;
    dir.write("case01.txt", std::string("line\0one\n", 9));
    dir.write("empty.txt", "");
    FilesystemResourceProvider provider(dir.path().c_str());

    // Any leading folders in the name are dropped, so "scripts\\cases/case01.txt" finds the same
    // file.
    EXPECT_TRUE(provider.hasResource("case01.txt"));
    EXPECT_TRUE(provider.hasResource("scripts\\cases/case01.txt"));
    // getPath joins the folder, which got its trailing '/' from the constructor, with the base
    // name: "x/case01.txt" becomes the folder path plus "/case01.txt".
    EXPECT_EQ(String((dir.path() + "/case01.txt").c_str()), provider.getPath("x/case01.txt"));
    SmartPtr<Resource> r(provider.getResource("case01.txt"));
    EXPECT_EQ(1, r->getRefCount());   // adopted: ours is the only reference
    EXPECT_EQ(std::string("line\0one\n", 9), bytesOf(*r));
    SmartPtr<Resource> empty(provider.getResource("empty.txt"));
    EXPECT_EQ(0, empty->getSize());

    // A folder provider does not enumerate its files.
    EXPECT_EQ(0, provider.listResources().size());
}

TEST(FilesystemResourceProviderTest, MissingFilesAndFoldersAreNotResources)
{
    TempDir dir;
    dir.write("sub/inner.txt", "x");
    FilesystemResourceProvider provider(dir.path().c_str());
    // Folders, "." and ".." are not resources even though they exist.
    for (const char* name : {"nothere.txt", "sub", "sub/", ".", ".."})
        EXPECT_FALSE(provider.hasResource(name)) << name;
    // getResource throws for a missing name rather than returning null, unlike the memory
    // provider.
    EXPECT_THROW(provider.getResource("nothere.txt"), TVK::FileAccessException);
    EXPECT_THROW(provider.getResource("sub"), TVK::FileAccessException);
    // A provider whose folder does not exist still answers false instead of throwing.
    EXPECT_FALSE(FilesystemResourceProvider((dir.path() + "/missing").c_str()).hasResource("inner.txt"));
}

TEST(FilesystemResourceProviderTest, NameInAnotherCaseFindsTheFileWhenTheExactOneIsMissing)
{
    TempDir dir;
    dir.write("Theme.TXT", "theme");
    dir.write("b.png", "lower");
    dir.write("B.png", "upper");
    FilesystemResourceProvider provider(dir.path().c_str());

    for (const char* name : {"theme.txt", "THEME.TXT", "ui/Theme.txt"}) {
        ASSERT_TRUE(provider.hasResource(name)) << name;
        EXPECT_EQ(String((dir.path() + "/Theme.TXT").c_str()), provider.getPath(name));
        EXPECT_EQ("theme", bytesOf(*SmartPtr<Resource>(provider.getResource(name))));
    }
    // An exact match wins; otherwise the first match in byte order.
    EXPECT_EQ("lower", bytesOf(*SmartPtr<Resource>(provider.getResource("b.png"))));
    EXPECT_EQ("upper", bytesOf(*SmartPtr<Resource>(provider.getResource("B.png"))));
    // "b.PNG" has no exact match, and "B.png" comes first in byte order because 'B' (0x42) sorts
    // before 'b' (0x62).
    EXPECT_EQ("upper", bytesOf(*SmartPtr<Resource>(provider.getResource("b.PNG"))));
}

// The folder's names are read once and kept while the folder is unchanged;
// its time is set long past, as a shipped folder's is, so that the kept
// names are trusted. A name added, renamed or removed later is still seen.
TEST(FilesystemResourceProviderTest, NamesChangedAfterALookupAreSeenInAnotherCase)
{
    TempDir dir;
    dir.write("Intro.AVI", "intro");
    const auto ageFolder = [&dir] {
        // Both the access and the modification times are set far in the past.
        const timeval longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(0, utimes(dir.path().c_str(), longAgo));
    };
    ageFolder();
    FilesystemResourceProvider provider(dir.path().c_str());
    EXPECT_TRUE(provider.hasResource("intro.avi"));
    EXPECT_FALSE(provider.hasResource("outro.avi"));

    dir.write("OUTRO.avi", "outro");
    // Writing the file changed the folder's time, so the lookup sees the new name in another case.
    EXPECT_EQ("outro", bytesOf(*SmartPtr<Resource>(provider.getResource("outro.avi"))));
    ageFolder();
    // After the time is pushed back again, the new name must still be found.
    EXPECT_TRUE(provider.hasResource("outro.avi"));
    fs::rename(dir.path() + "/Intro.AVI", dir.path() + "/Opening.avi");
    // After the rename, the old name must no longer match and the new one must match in any case.
    EXPECT_FALSE(provider.hasResource("intro.avi"));
    EXPECT_TRUE(provider.hasResource("OPENING.AVI"));
}

TEST(FilesystemResourceProviderTest, FileShorterThanItsSizeIsAnError)
{
    // sysfs files claim a page but hold a few bytes: a read that stops short.
    const char* folder = "/sys/kernel/mm/transparent_hugepage/";
    struct stat info;
    // Skips unless the file exists, is regular and claims at least 100 bytes, so that a short read
    // is certain.
    if (stat("/sys/kernel/mm/transparent_hugepage/enabled", &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < 100)
        GTEST_SKIP() << "no sysfs file that reads short";
    FilesystemResourceProvider provider(folder);
    try {
        SmartPtr<Resource> r(provider.getResource("enabled"));
        FAIL() << "a short read was taken for the whole file";
    } catch (const TVK::FileAccessException& e) {
        // Only the "read " part of the message is checked, so the error must come from the read
        // step.
        EXPECT_NE(nullptr, strstr(e.getMessage(), "read ")) << e.getMessage();
    }
}

TEST(MemoryResourceProviderTest, AnswersInAnyCaseWithTheStoredObject)
{
    MemoryResourceProvider provider;
    // The literal is borrowed, so the resource uses it in place.
    SmartPtr<Resource> font(new Resource(3, const_cast<char*>("PNG"), false));
    provider.addResource("RovoDiz::SystemFont.png", font);

    for (const char* name : {"RovoDiz::SystemFont.png", "rovodiz::systemfont.png", "ROVODIZ::SYSTEMFONT.PNG"}) {
        EXPECT_TRUE(provider.hasResource(name)) << name;
        // getResource returns the stored object itself, not a copy.
        EXPECT_EQ(font.get(), provider.getResource(name)) << name;
        // getPath returns the name exactly as given, not the stored lowercase form.
        EXPECT_EQ(String(name), provider.getPath(name));
    }
    // An unknown name gives null here instead of an exception.
    EXPECT_EQ(nullptr, provider.getResource("other.png"));
    EXPECT_FALSE(provider.hasResource("other.png"));
    const List<String> names = provider.listResources();
    ASSERT_EQ(1, names.size());
    EXPECT_EQ("rovodiz::systemfont.png", names.at(0));

    // A caller that adopts the result and lets it go leaves it alive.
    { SmartPtr<Resource> held(provider.getResource("rovodiz::systemfont.png")); }
    // The two references are font's and the provider's own; the adopting SmartPtr added and then
    // dropped a third.
    EXPECT_EQ(2, font->getRefCount());
}

TEST(MemoryResourceProviderTest, SameNameInAnotherCaseReplacesAndReleasesTheOldResource)
{
    int destroyed = 0;
    {
        MemoryResourceProvider provider;
        provider.addResource("Logo.png", new CountedResource("one", &destroyed));
        provider.addResource("LOGO.PNG", new CountedResource("two", &destroyed));
        // The second add under the same name in another case replaces the first entry and destroys
        // its resource.
        EXPECT_EQ(1, destroyed);
        // The raw pointer is read without adopting it, because the provider still holds the
        // resource.
        EXPECT_EQ("two", bytesOf(*provider.getResource("logo.png")));
        EXPECT_EQ(1, provider.listResources().size());
    }
    // Destroying the provider releases the remaining resource.
    EXPECT_EQ(2, destroyed);
}

// The engine asks its providers in list order, the memory provider first and
// then packs and folders in mount order; the first that holds a name answers.
TEST(ResourceProviderTest, FirstProviderInTheChainThatHoldsANameWins)
{
    TempDir dir;
    dir.write("shared.txt", "folder");
    dir.write("folder-only.txt", "folder");
    {
        // The scope closes the stream after finish, so the pack is complete on disk before
        // ResourceFile opens it.
        SmartPtr<TVK::Stream> out(new TVK::File((dir.path() + "/pack.dat").c_str(), 2));
        SmartPtr<TVK::ResourceFileCompiler> compiler(new TVK::ResourceFileCompiler(out));
        // begin, addResource for each entry, then finish: the compiler is driven in this order.
        compiler->begin();
        for (const char* name : {"Shared.txt", "pack-only.txt"}) {
            // Each entry's content is the four bytes "pack".
            TVK::MemStream source("pack", 4);
            compiler->addResource(&source, name);
        }
        compiler->finish();
    }
    MemoryResourceProvider* memory = new MemoryResourceProvider();
    memory->addResource("shared.txt", new Resource(6, const_cast<char*>("memory"), false));

    // The chain holds raw pointers; deleteAll at the end frees every provider.
    List<ResourceProvider*> chain;
    chain.append(memory);
    chain.append(new TVK::ResourceFile((dir.path() + "/pack.dat").c_str()));
    chain.append(new FilesystemResourceProvider(dir.path().c_str()));

    auto lookup = [&chain](const char* name) -> std::string {
        for (int32_t i = 0; i < chain.size(); ++i) {
            ResourceProvider* p = chain.at(i);
            if (p->hasResource(name))
                return bytesOf(*SmartPtr<Resource>(p->getResource(p->getPath(name))));
        }
        return "<none>";
    };
    // All three providers hold this name in some case; the memory provider answers because it
    // comes first.
    EXPECT_EQ("memory", lookup("SHARED.txt"));
    EXPECT_EQ("pack", lookup("pack-only.txt"));
    EXPECT_EQ("folder", lookup("folder-only.txt"));
    EXPECT_EQ("<none>", lookup("absent.txt"));

    chain.deleteAll();
}
