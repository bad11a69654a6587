// Drives the real grfpack binary (GRFPACK_PATH) on folders in a temp dir.

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef GRFPACK_PATH
#error "GRFPACK_PATH must name the grfpack binary"
#endif

namespace fs = std::filesystem;

namespace {

// Reads a whole file as bytes; a file that cannot be opened yields an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // Creates missing parent folders first, so tests can write nested paths in one call.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string randomBytes(size_t n, uint32_t seed)
{
    // A fixed seed gives the same bytes on each run, so a failure repeats.
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(gen());
    return out;
}

// Holds the tool's exit code, or -1 if it did not exit normally, plus everything it wrote to
// stdout and stderr.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class GrfpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a counter together give each test its own folder, even when several
        // test processes share the temp dir.
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("tvk-grfpack-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Removal errors are swallowed so that a leftover file cannot fail a test after it ran.
        fs::remove_all(m_dir, ignored);
    }

    std::string at(const std::string& name) const { return (m_dir / name).string(); }

    // Runs the binary through the shell with each argument in single quotes. Its two outputs go to
    // files in the test folder, which are read back once it exits.
    ToolRun grfpack(const std::vector<std::string>& args) const
    {
        std::string command = "'" GRFPACK_PATH "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        // Each run overwrites the previous run's output files, so a result never mixes two runs.
        command += " >'" + at("stdout") + "' 2>'" + at("stderr") + "'";
        const int rc = std::system(command.c_str());
        return ToolRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(at("stdout")), readFile(at("stderr"))};
    }

    fs::path m_dir;
};

} // namespace

TEST_F(GrfpackTest, BuildListAndExtractAgreeWithTheFolder)
{
    // Relative name on disk -> bytes; the pack holds the names in lower case.
    const std::map<std::string, std::string> files = {
        {"empty", ""},
        {"Top.TXT", "x"},
        {"gfx/a65535.bin", randomBytes(65535, 1)},
        {"gfx/Icons/Big.bin", randomBytes(200 * 1024, 2)},
        {"sounds/b65536.bin", randomBytes(65536, 3)},
        {"sounds/deep/c65537.bin", randomBytes(65537, 4)},
    };
    // Holds the names lowered the way the pack stores them. std::map keeps them sorted, which is
    // the order the loop below compares with the sorted listing.
    std::map<std::string, std::string> byName;
    // The folder includes an empty file, sizes just below, at and above 65536, and one file of 200
    // KiB, spread over nested folders.
    for (const auto& f : files) {
        writeFile(m_dir / "src" / f.first, f.second);
        byName[TVK::String(f.first.c_str()).toLower().c_str()] = f.second;
    }

    const ToolRun built = grfpack({"build", at("p.dat"), at("src")});
    ASSERT_EQ(0, built.status) << built.err;
    EXPECT_EQ("", built.err);
    // A successful build leaves no temporary file beside the pack.
    EXPECT_FALSE(fs::exists(at("p.dat.tmp")));

    TVK::ResourceFile pack(at("p.dat").c_str());
    TVK::List<TVK::String> names = pack.listResources();
    names.sort();
    std::string expectedList;
    int32_t i = 0;
    for (const auto& f : byName) {
        ASSERT_LT(i, names.size());
        EXPECT_EQ(TVK::String(f.first.c_str()), names.at(i++));
        // Each entry is read back through the library reader, not the tool, and compared byte for
        // byte.
        TVK::SmartPtr<TVK::Resource> r(pack.getResource(f.first.c_str()));
        EXPECT_TRUE(f.second == std::string(reinterpret_cast<const char*>(r->getData()), r->getSize())) << f.first;
        // The list command prints the name, a tab and the size on each line, in this same order.
        expectedList += f.first + "\t" + std::to_string(f.second.size()) + "\n";
    }
    EXPECT_EQ(static_cast<int32_t>(byName.size()), names.size());

    const ToolRun listed = grfpack({"list", at("p.dat")});
    EXPECT_EQ(0, listed.status) << listed.err;
    EXPECT_EQ(expectedList, listed.out);

    const ToolRun extracted = grfpack({"extract", at("p.dat"), at("all")});
    ASSERT_EQ(0, extracted.status) << extracted.err;
    size_t count = 0;
    // Walks everything extracted. Each file must be a known name with the same bytes, and the file
    // count must match.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(at("all"))) {
        if (!e.is_regular_file())
            continue;
        ++count;
        const std::string name = e.path().lexically_relative(at("all")).generic_string();
        ASSERT_EQ(1u, byName.count(name)) << name;
        EXPECT_TRUE(byName[name] == readFile(e.path())) << name;
    }
    EXPECT_EQ(byName.size(), count);

    // Names given to extract match ignoring case and are written under their stored lower-case
    // names. Names not asked for, like "empty", are not written.
    const ToolRun some = grfpack({"extract", at("p.dat"), at("some"), "GFX/icons/BIG.bin", "top.txt"});
    ASSERT_EQ(0, some.status) << some.err;
    EXPECT_TRUE(byName["gfx/icons/big.bin"] == readFile(at("some/gfx/icons/big.bin")));
    EXPECT_EQ("x", readFile(at("some/top.txt")));
    EXPECT_FALSE(fs::exists(at("some/empty")));

    // The same folder makes the same pack, byte for byte.
    ASSERT_EQ(0, grfpack({"build", at("q.dat"), at("src")}).status);
    EXPECT_TRUE(readFile(at("p.dat")) == readFile(at("q.dat")));
}

TEST_F(GrfpackTest, PackWrittenInsideTheFolderIsNotPackedAgain)
{
    writeFile(m_dir / "src/a.txt", "a");
    ASSERT_EQ(0, grfpack({"build", at("src/pack.dat"), at("src")}).status);
    ASSERT_EQ(0, grfpack({"build", at("src/pack.dat"), at("src")}).status);
    EXPECT_EQ("a.txt\t1\n", grfpack({"list", at("src/pack.dat")}).out);
}

TEST_F(GrfpackTest, BadArgumentsAndDamagedPacksFailWithOneLine)
{
    writeFile(m_dir / "src/a.txt", "hello");
    ASSERT_EQ(0, grfpack({"build", at("good.dat"), at("src")}).status);
    const std::string good = readFile(at("good.dat"));
    // Header, the resource (13 bytes from offset 12), then 5 bytes of the index.
    ASSERT_GT(good.size(), 30u);
    writeFile(m_dir / "cut.dat", good.substr(0, 30));
    // One bit of the resource's deflate data: only its checksum can tell.
    std::string flipped = good;
    // Offset 16 lies inside the resource's bytes (12 to 24), so the header and index still read.
    flipped[16] ^= 0x04;
    writeFile(m_dir / "flipped.dat", flipped);
    const std::string damagedEntry = ": pack '" + at("flipped.dat") + "' entry 'a.txt': ZStream::read : damaged";
    writeFile(m_dir / "text.txt", "not a pack");

    // Builds the expected text for a pack whose index fails to read.
    const auto corrupt = [&](const char* name) {
        return ": pack '" + at(name) + "': ResourceFile::ResourceFile : index is corrupt";
    };
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;   // the line starts with this
    } cases[] = {
        {{}, 2, "grfpack: usage: "},
        {{"build", at("x.dat")}, 2, "grfpack: usage: "},
        {{"unpack", at("good.dat")}, 2, "grfpack: usage: "},
        {{"list"}, 2, "grfpack: usage: "},
        {{"list", at("good.dat"), "more"}, 2, "grfpack: usage: "},
        {{"list", at("missing.dat")}, 1, "grfpack: list " + at("missing.dat") + ": File::File : "},
        {{"list", at("cut.dat")}, 1, "grfpack: list " + at("cut.dat") + corrupt("cut.dat")},
        {{"list", at("text.txt")}, 1, "grfpack: list " + at("text.txt") + ": pack '" + at("text.txt") + "': ResourceFile::ResourceFile : bad header"},
        {{"extract", at("cut.dat"), at("out")}, 1, "grfpack: extract " + at("cut.dat") + corrupt("cut.dat")},
        {{"list", at("flipped.dat")}, 1, "grfpack: list " + at("flipped.dat") + damagedEntry},
        {{"extract", at("flipped.dat"), at("out")}, 1, "grfpack: extract " + at("flipped.dat") + damagedEntry},
        {{"extract", at("good.dat"), at("out"), "b.txt"}, 1, "grfpack: extract: 'b.txt' is not in "},
        {{"build", at("x.dat"), at("missing")}, 1, "grfpack: build: '" + at("missing") + "' is not a folder"},
        {{"build", at("nofolder/x.dat"), at("src")}, 1, "grfpack: build " + at("nofolder/x.dat") + ": File::File : "},
    };
    // Usage errors give status 2 and other failures give 1. Each case must write one stderr line
    // starting with the expected text and nothing to stdout.
    for (const auto& c : cases) {
        const ToolRun run = grfpack(c.args);
        const std::string what = c.args.empty() ? "(no arguments)" : c.args[0] + " ...";
        EXPECT_EQ(c.status, run.status) << what << ": " << run.err;
        // rfind from position 0 returns 0 only when the output starts with the prefix.
        EXPECT_EQ(0u, run.err.rfind(c.err, 0)) << what << ": " << run.err;
        // The first newline must be the last character, so the error is exactly one line.
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << what << ": not one line: " << run.err;
        EXPECT_EQ("", run.out) << what;
    }
    // None of the failed commands left an output pack, a temporary file or a partly extracted
    // file.
    EXPECT_FALSE(fs::exists(at("x.dat")));
    EXPECT_FALSE(fs::exists(at("x.dat.tmp")));
    EXPECT_FALSE(fs::exists(at("out/a.txt")));
}

TEST_F(GrfpackTest, NamesDifferingOnlyInCaseAreRefusedAndLeaveNoPack)
{
    // Lookups ignore case: the reader would silently keep only one of them.
    writeFile(m_dir / "src/Sub/A.txt", "upper");
    writeFile(m_dir / "src/sub/a.txt", "lower");
    // Both files lower to the same pack name, sub/a.txt.
    const ToolRun run = grfpack({"build", at("p.dat"), at("src")});
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("have the same name ignoring case")) << run.err;
    // The refusal leaves nothing behind: no pack and no temporary file.
    EXPECT_FALSE(fs::exists(at("p.dat")));
    EXPECT_FALSE(fs::exists(at("p.dat.tmp")));
}

TEST_F(GrfpackTest, ExtractRefusesNamesThatLeaveTheFolder)
{
    // The names cover a parent step, an absolute path, a climb out after a folder, and an empty
    // path part.
    for (const char* name : {"../escape.txt", "/tmp/escape.txt", "a/../../escape.txt", "a//b"}) {
        {
            TVK::SmartPtr<TVK::Stream> out(new TVK::File(at("evil.dat").c_str(), 2));
            TVK::SmartPtr<TVK::ResourceFileCompiler> compiler(new TVK::ResourceFileCompiler(out));
            compiler->begin();
            TVK::MemStream source("evil", 4);
            compiler->addResource(&source, name);
            compiler->finish();
        }
        // Extracting into out/inner means a name that climbs out lands in out/escape.txt, which is
        // checked below along with the test folder itself.
        const ToolRun run = grfpack({"extract", at("evil.dat"), at("out/inner")});
        EXPECT_EQ(1, run.status) << name;
        EXPECT_NE(std::string::npos, run.err.find("would leave")) << name << ": " << run.err;
        EXPECT_FALSE(fs::exists(at("out/escape.txt"))) << name;
        EXPECT_FALSE(fs::exists(at("escape.txt"))) << name;
    }
}
