// The provider chain, aliases and the image, sample and music caches.
#include "gameapp.h"

#include "animation.h"
#include "audiodriver.h"
#include "image.h"
#include "particle.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "resourceimages.h"
#include "sdl_image.h"
#include "systemfont.h"
#include "tempfolder.h"
#include "testplatform.h"
#include "theme.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

namespace {

// Copies text into a malloc'd buffer of exactly its length, with no terminating NUL, and wraps it
// in a new Resource whose last argument is true.
TVK::SmartPtr<TVK::Resource> textResource(const std::string& text)
{
    void* bytes = malloc(text.size());
    memcpy(bytes, text.data(), text.size());
    return TVK::SmartPtr<TVK::Resource>(new TVK::Resource(static_cast<int32_t>(text.size()), bytes, true));
}

// A provider of text resources.
TVK::MemoryResourceProvider* memory(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Returned as a raw pointer for the caller to hand on, as each caller here does through
    // addResourceProvider.
    TVK::MemoryResourceProvider* provider = new TVK::MemoryResourceProvider();
    for (const auto& e : entries)
        provider->addResource(e.first, textResource(e.second));
    return provider;
}

// A packed resource file holding the texts.
void writePack(const std::string& path, std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Builds the pack in three steps: begin, one addResource per entry read from a MemStream over
    // its text, then finish.
    TVK::ResourceFileCompiler compiler(TVK::SmartPtr<TVK::Stream>(new TVK::File(path.c_str(), 2)));
    compiler.begin();
    for (const auto& e : entries) {
        TVK::MemStream source(e.second, static_cast<int32_t>(strlen(e.second)));
        compiler.addResource(&source, e.first);
    }
    compiler.finish();
}

// Members are built in declaration order, so the log, the temporary folder and the journal exist
// before app, which receives the journal's address.
class ResourcesTest : public ::testing::Test {
protected:
    // Fetches through the application's provider chain and copies through c_str, so the returned
    // text stops at the first NUL byte.
    std::string text(const char* name) { return app.getResource(name)->asString().c_str(); }

    TempLog log;
    TempFolder temp;
    Journal journal;
    ResourceImageApp app{&journal};
};

TEST_F(ResourcesTest, TheBuiltInProviderComesFirstThenFrontFoldersThenPacksInMountOrder)
{
    writePack(temp.file("a.dat"), {{"pic.png", "A's png"}, {"only-a.txt", "a"}, {"RovoDiz::SystemFont.png", "no"}});
    writePack(temp.file("b.dat"), {{"pic.jpg", "B's jpg"}, {"both.txt", "b"}, {"only-b.txt", "b"}});
    writeFileBytes(temp.file("both.txt"), "folder");
    app.addResourceFile(temp.file("a.dat").c_str(), false);
    app.addResourceFile(temp.file("b.dat").c_str(), false);
    app.addResourceFolder(temp.path().c_str(), true);
    app.start();                                            // mounts the built-in provider in front

    // Provider-major: A's ".png" wins over B's ".jpg", although ".jpg" comes first.
    static const char* const IMAGE_EXTENSIONS[] = {".jpg", ".png", nullptr};
    // Every extension is tried on one provider before the next provider is asked, so a.dat's
    // pic.png is found before b.dat is reached.
    EXPECT_STREQ(app.getResourceFileName("pic", IMAGE_EXTENSIONS).c_str(), "pic.png");
    EXPECT_EQ(text("pic.png"), "A's png");
    EXPECT_EQ(text("both.txt"), "folder");
    EXPECT_EQ(text("only-b.txt"), "b");
    EXPECT_EQ(text("RovoDiz::SystemFont.png").substr(0, 4), "\x89PNG");
    // Mounting logs a "G: +" line for the pack and for the folder; IsSupersetOf leaves other lines
    // and their order free.
    EXPECT_THAT(log.lines(), ::testing::IsSupersetOf(std::vector<std::string>{
                                 "G: +" + temp.file("a.dat") + "\n", "G: +" + temp.path() + "\n"}));
}

TEST_F(ResourcesTest, MissingResourcesAndPacksHaveExactTexts)
{
    app.start();
    try {
        app.getResource("nowhere.txt");
        FAIL() << "no exception";
    } catch (const TVK::ResourceException& e) {
        // The message is compared whole, including the method prefix and the quoted name.
        EXPECT_STREQ(e.getMessage(), "GameApp::getResource() : Resource 'nowhere.txt' not found");
    }
    try {
        app.addResourceFile(temp.file("missing.dat").c_str(), false);
        FAIL() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        // A missing pack throws FatalErrorException when it is mounted, not later when a resource
        // is looked up.
        EXPECT_EQ(std::string(e.getMessage()), "Resource file " + temp.file("missing.dat") + " not found [2]");
    }
    // Neither query throws on a missing name: hasResource returns false, and getResourceFileName
    // with a null extension list returns an empty string.
    EXPECT_FALSE(app.hasResource("nowhere.txt"));
    EXPECT_STREQ(app.getResourceFileName("nowhere", nullptr).c_str(), "");
}

// A provider's failure must tell which resource and which pack or folder, and
// keep its class for the code that catches it; so must a bad alias line.
TEST_F(ResourcesTest, FailuresOfAProviderNameTheResourceAndTheProvider)
{
    // One damaged byte in the packed entry leaves mounting working; the error surfaces only when
    // getResource reads and unpacks the entry.
    const std::string pack = temp.file("a.dat");
    writePack(pack, {{"story.txt", "once upon a time"}});
    std::string bytes = readFileBytes(pack);
    bytes[12] = '\0';     // the first entry's zlib header
    writeFileBytes(pack, bytes);
    app.addResourceFile(pack.c_str(), false);
    app.start();
    try {
        app.getResource("story.txt");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::BadStreamFormatException& e) {
        // The message must start with the application's prefix, the resource and the pack, then
        // carry the pack's own detail, while the exception keeps its BadStreamFormatException
        // class.
        EXPECT_THAT(e.getMessage(), StartsWith("GameApp::getResource() : 'story.txt' from pack \"" + pack +
                                               "\": pack '" + pack + "' entry 'story.txt': "));
    }

    TempFolder folder;
    // The second line has a key but no value. Alias files are read as the folder mounts, so
    // addResourceFolder itself throws, naming the folder with a trailing slash, the file and the
    // line.
    writeFileBytes(folder.file("image-alias.txt"), "button_ok pic\nlonely\n");
    try {
        app.addResourceFolder(folder.path().c_str(), false);
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_EQ(std::string(e.getMessage()), "folder \"" + folder.path() +
                                                   "/\", alias file \"image-alias.txt\" line 2: expected a key "
                                                   "and a value, found \"lonely\"");
    }
}

// A NUL byte used to end the text where it stood: a damaged file loaded as
// far as the NUL and nobody was told. Each reader gets a harmless first line
// and a NUL in the middle of the second.
TEST_F(ResourcesTest, EveryTextReaderRefusesANulByteNamingTheFileAndTheLine)
{
    app.start();
    // The length is given because the literal holds a NUL. "# first line\n" is 13 bytes and "sec"
    // 3 more, which puts the NUL at offset 16 of the text.
    const std::string damaged("# first line\nsec\0ond line\n", 26);
    const std::string nul = "line 2: NUL byte at offset 16, not a text file";
    struct Case {
        const char* file;
        std::function<void()> read;
        std::string message;
    };
    // The alias cases have empty read actions because the throw must come from addResourceProvider
    // itself. The other cases load the damaged file through a theme, the image loader, a particle
    // emitter or an animation.
    const Case cases[] = {
        {"bad.theme", [] { TVK::SmartPtr<Theme>(new Theme())->load("bad.theme"); },
         "theme \"bad.theme\" " + nul},
        {"image-alias.txt", [] {}, "the memory provider, alias file \"image-alias.txt\" " + nul},
        {"resource-alias.txt", [] {}, "the memory provider, alias file \"resource-alias.txt\" " + nul},
        {"pic.spec", [this] { app.getImage("pic"); }, "\"pic.spec\" " + nul},
        {"sub.subimage", [this] { app.getImage("sub"); }, "\"sub.subimage\" " + nul},
        {"bad.emitter", [] { ParticleEmitter(nullptr).load("bad.emitter"); }, "\"bad.emitter\" " + nul},
        {"bad.anim", [this] { app.getAnimation("bad.anim"); }, "\"bad.anim\" " + nul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each pass builds a fresh provider holding pic.png beside the damaged file, which is what
        // the picture cases look up.
        TVK::MemoryResourceProvider* files = memory({{"pic.png", "blank 4 4"}});
        files->addResource(c.file, textResource(damaged));
        try {
            // Alias files are read as their provider joins.
            app.addResourceProvider(files, true);
            c.read();
            ADD_FAILURE() << "no exception";
        } catch (const TVK::Exception& e) {
            // The class name is compared as text, so an exception caught as TVK::Exception still
            // fails if it was rewrapped into another class.
            EXPECT_STREQ(e.className(), "BadStreamFormatException");
            EXPECT_EQ(e.getMessage(), c.message);
        }
    }
}

TEST_F(ResourcesTest, ImageAliasesMatchAnyCaseResourceAliasesOnlyLowerCase)
{
    // The image alias key "Button_OK" is stored with mixed case; the blank lines and the comment
    // line must be skipped.
    app.addResourceProvider(memory({{"image-alias.txt", "# buttons\nButton_OK  second_pic\n\n"},
                                    {"resource-alias.txt", "greeting real.txt\n"},
                                    {"second_pic.png", "blank 4 3"},
                                    {"real.txt", "hello"}}),
                            false);
    app.start();

    TVK::SmartPtr<Image> viaAlias = app.getImage("BUTTON_ok");
    EXPECT_EQ(viaAlias, app.getImage("second_pic"));
    EXPECT_EQ(viaAlias, app.getImage("button_ok"));
    // All three names reach one cache entry, so the factory loads the aliased picture only once.
    EXPECT_THAT(app.factory().loads(), ElementsAre("second_pic"));
    EXPECT_TRUE(app.hasImage("Button_Ok"));

    EXPECT_EQ(text("greeting"), "hello");
    // Resource alias lookup does not lower the name, so "Greeting" matches neither the alias nor a
    // real file.
    EXPECT_THROW(app.getResource("Greeting"), TVK::ResourceException);
}

TEST_F(ResourcesTest, TheImageCacheSharesKeepsAndPurgesOnlyWhatNobodyHolds)
{
    app.addResourceProvider(memory({{"a.png", "blank 2 2"}, {"b.png", "blank 2 2"}, {"c.png", "blank 2 2"}}), false);
    app.start();

    TVK::SmartPtr<Image> held = app.getImage("A");
    EXPECT_EQ(held, app.getImage("a"));
    // purgeImage refuses while a holder outside the cache keeps the image, and reports this by
    // returning false.
    EXPECT_FALSE(app.purgeImage("a"));                      // a sprite still holds it
    EXPECT_TRUE(app.isImageCached("A"));

    app.getImage("b");
    // The result of getImage("b") was discarded, so nothing holds b and the purge succeeds.
    EXPECT_TRUE(app.purgeImage("b"));
    EXPECT_FALSE(app.isImageCached("b"));
    EXPECT_FALSE(app.purgeImage("never loaded"));

    // The last argument marks "Kept" to survive purgeImageCache, and the lookup at 369 shows its
    // name is stored lower-cased.
    app.cacheImage("Kept", app.createImage(2, 2, true), true);
    app.getImage("c");
    app.purgeImageCache();
    EXPECT_TRUE(app.isImageCached("kept"));
    // After a full purge, the kept image, an image the application caches itself and the held "a"
    // remain; the unheld "c" goes.
    EXPECT_TRUE(app.isImageCached("greyoverlaypatch"));
    EXPECT_TRUE(app.isImageCached("a"));
    EXPECT_FALSE(app.isImageCached("c"));
}

TEST_F(ResourcesTest, InsideTheDisableGuardNothingIsStored)
{
    app.addResourceProvider(memory({{"frame.png", "blank 2 2"}, {"known.png", "blank 2 2"}}), false);
    app.start();
    TVK::SmartPtr<Image> known = app.getImage("known");
    {
        // Inside the guard's scope each getImage loads afresh and stores nothing, while an image
        // cached earlier is still served from the cache.
        DisableImageCache guard;
        EXPECT_NE(app.getImage("frame"), app.getImage("frame"));
        EXPECT_FALSE(app.isImageCached("frame"));
        EXPECT_EQ(app.getImage("known"), known);
    }
    // The loads show known once and frame once per call inside the guard; after the guard ends,
    // the next getImage caches frame again.
    EXPECT_THAT(app.factory().loads(), ElementsAre("known", "frame", "frame"));
    app.getImage("frame");
    EXPECT_TRUE(app.isImageCached("frame"));
}

// The fault: a merge walk over the snapshot purged every picture after a
// snapshot name that had been purged since.
TEST_F(ResourcesTest, PurgingAllButASnapshotKeepsEverySnapshotPicture)
{
    app.addResourceProvider(memory({{"p1.png", "blank 1 1"}, {"p2.png", "blank 1 1"}, {"p3.png", "blank 1 1"},
                                    {"p4.png", "blank 1 1"}, {"later.png", "blank 1 1"}}),
                            false);
    app.start();
    for (const char* name : {"p1", "p2", "p3", "p4"})
        app.getImage(name);
    const TVK::List<TVK::String> snapshot = app.getCachedImageNames();
    // Purging the snapshot's first name before the call checks that a snapshot name missing from
    // the cache does not disturb the rest.
    ASSERT_TRUE(app.purgeImage(snapshot.first()));          // the first of the snapshot goes meanwhile
    app.getImage("later");

    app.purgeImagesExcept(snapshot);

    // The walk starts after the head because the head's picture was purged on purpose.
    for (TVK::List<TVK::String>::Node* n = snapshot.getHead()->next; n; n = n->next)
        EXPECT_TRUE(app.isImageCached(n->value)) << n->value.c_str();
    EXPECT_FALSE(app.isImageCached("later"));
}

TEST_F(ResourcesTest, LoadImageLowerCasesAndCachesOnce)
{
    app.addResourceProvider(memory({{"icon.png", "blank 2 2"}}), false);
    app.start();
    // loadImage lowers the name, so "Icon", "ICON" and getImage("icon") share one cache entry and
    // one factory load.
    TVK::SmartPtr<Image> icon = app.loadImage("Icon", 1);
    EXPECT_EQ(app.loadImage("ICON", 1), icon);
    EXPECT_EQ(app.getImage("icon"), icon);
    EXPECT_EQ(app.factory().loads().size(), 1u);
}

TEST_F(ResourcesTest, CacheStatsListEveryPicture)
{
    app.start();
    app.cacheImage("grid", app.createImage(64, 32, true), false);
    app.dumpCacheStats();
    // Sizes are width × height × 4 bytes in KB: 64 × 32 × 4 = 8192, which gives 8 KB, and 364 ×
    // 105 × 4 = 152880, which gives 149 KB. The total also counts cached images not listed among
    // the expected lines.
    EXPECT_THAT(log.lines(), ::testing::IsSupersetOf(std::vector<std::string>{
                                 "========== Image cache stats ==========\n",
                                 "  149 KB            rovodiz::systemfont  364x105  32 BPP [0 refs]\n",
                                 "    8 KB                           grid   64x 32  32 BPP [0 refs]\n",
                                 "Total size = 171 KB\n"}));
}

TEST_F(ResourcesTest, SamplesAndMusicKeepTheirCase)
{
    app.start();
    TVK::SmartPtr<Sample> upper = app.getSample("Door");
    // Sample names are not lowered, so "Door" and "door" are two cache entries.
    EXPECT_NE(upper, app.getSample("door"));
    EXPECT_EQ(upper, app.getSample("Door"));
    EXPECT_FALSE(app.purgeSample("Door"));                  // still held here
    // Dropping the only outside holder is what lets the purge succeed.
    upper.reset();
    EXPECT_TRUE(app.purgeSample("Door"));
    app.getMusic("Theme");
    // Music stays cached after the call until purgeMusicCache clears it, after which purgeMusic
    // finds nothing and returns false.
    EXPECT_TRUE(app.hasMusic("Theme"));                     // cached, though no resource holds it
    app.purgeMusicCache();
    EXPECT_FALSE(app.hasMusic("Theme"));
    EXPECT_FALSE(app.purgeMusic("Theme"));
}


// Records every question put to the provider it wraps, in the order asked,
// as "TAG has NAME" and "TAG get NAME".
class RecordingProvider : public TVK::ResourceProvider {
public:
    // Takes ownership of inner through a unique_ptr and keeps a reference to calls, which must
    // outlive the provider. Listing and path queries are forwarded without being recorded.
    RecordingProvider(const char* tag, TVK::ResourceProvider* inner, std::vector<std::string>& calls)
        : m_tag(tag), m_inner(inner), m_calls(calls)
    {
    }

    bool hasResource(const TVK::String& name) const override
    {
        // Records before forwarding, so a question is logged even if the inner provider throws.
        m_calls.push_back(m_tag + " has " + name.c_str());
        return m_inner->hasResource(name);
    }
    TVK::Resource* getResource(const TVK::String& name) override
    {
        m_calls.push_back(m_tag + " get " + name.c_str());
        return m_inner->getResource(name);
    }
    TVK::List<TVK::String> listResources() const override { return m_inner->listResources(); }
    TVK::String getPath(const TVK::String& name) const override { return m_inner->getPath(name); }

private:
    std::string m_tag;
    std::unique_ptr<TVK::ResourceProvider> m_inner;
    std::vector<std::string>& m_calls;
};

// Pictures through the SDL image factory, as the game loads them.
class SDLPicturePlatform : public TestPlatform {
public:
    // Combines a recording video driver with the SDL image factory, so getImage decodes real PNG
    // bytes.
    explicit SDLPicturePlatform(Journal* journal) : TestPlatform(journal, new RecordingVideoDriver(journal), nullptr)
    {
    }
    ImageFactory* getImageFactory() override { return &m_factory; }

private:
    SDLImageFactory m_factory;
};

class SDLPictureApp : public GameApp {
public:
    explicit SDLPictureApp(Journal* journal) : m_pJournal(journal) {}
    // Installs the platform before calling initialize with 800 × 600, 0 and an empty image.
    void init() override
    {
        setPlatform(new SDLPicturePlatform(m_pJournal));
        initialize(800, 600, 0, TVK::SmartPtr<Image>());
    }

private:
    Journal* m_pJournal;
};

// front and back are the files of the two providers, where the value "png" stands for real PNG
// bytes. reads are the expected "get" calls, in any order.
struct PictureCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> front;     // resource name, "png" or text
    std::vector<std::pair<const char*, const char*>> back;
    std::vector<std::string> reads;
};

// One picture, one pass over the chain: every name a picture may have is
// asked once of each provider, the providers in chain order, and the
// provider holding a file reads it. The fault: six searches a picture, with
// the file's own name looked up a second time to read it.
TEST(PictureSearch, APictureLoadWalksTheChainOnceAndReadsFromTheProviderFound)
{
    // Real PNG bytes from SYSTEM_FONT_PNG, so the loaded picture can be checked against the
    // built-in font's width at the end.
    const std::string png(reinterpret_cast<const char*>(SYSTEM_FONT_PNG), SYSTEM_FONT_PNG_SIZE);
    // plain lives only in back and is read once. dressed has its spec in front and its images in
    // back; its empty colorkey file is not among the expected reads.
    const std::vector<PictureCase> cases = {
        {"plain", {}, {{"plain.png", "png"}}, {"back get plain.png"}},
        {"dressed",
         {{"dressed.spec", "vcanvas 400 120 0 0"}},
         {{"dressed.png", "png"}, {"dressed.alpha.png", "png"}, {"dressed.colorkey", ""}},
         {"back get dressed.png", "back get dressed.alpha.png", "front get dressed.spec"}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempLog log;
        Journal journal;
        std::vector<std::string> calls;
        SDLPictureApp app(&journal);
        // front is mounted before back, so the chain asks front first.
        for (const auto& side : {std::make_pair("front", &c.front), std::make_pair("back", &c.back)}) {
            TVK::MemoryResourceProvider* files = new TVK::MemoryResourceProvider();
            for (const auto& f : *side.second)
                files->addResource(f.first, textResource(std::string(f.second) == "png" ? png : f.second));
            app.addResourceProvider(new RecordingProvider(side.first, files, calls), false);
        }
        app.init();
        // Clearing the calls after init keeps the loads made during start-up out of the count.
        calls.clear();

        TVK::SmartPtr<Image> picture = app.getImage(c.name);

        // Split into reads, questions asked twice, and questions put to the
        // front provider after the walk had reached the back one.
        std::vector<std::string> reads, repeated, backtracked;
        std::set<std::string> asked;
        bool atBack = false;
        // A "get" call is a read. A repeated question goes into repeated. atBack turns on at the
        // first question to back and stays on, so a question to front after that is backtracking:
        // "front has x.png", then "back has x.png", then "front has x.spec" makes the last one
        // backtracked.
        for (const std::string& call : calls) {
            if (call.find(" get ") != std::string::npos) {
                reads.push_back(call);
                continue;
            }
            if (!asked.insert(call).second)
                repeated.push_back(call);
            atBack = atBack || call.rfind("back ", 0) == 0;
            if (atBack && call.rfind("front ", 0) == 0)
                backtracked.push_back(call);
        }
        EXPECT_THAT(reads, UnorderedElementsAreArray(c.reads));
        EXPECT_THAT(repeated, IsEmpty());
        EXPECT_THAT(backtracked, IsEmpty());
        // Every case uses the font's PNG bytes, so the loaded width must match the built-in
        // font's.
        EXPECT_EQ(picture->getPictureWidth(), app.getImage("RovoDiz::SystemFont")->getPictureWidth());
    }
}

} // namespace
