// grfpack: builds, lists and extracts packed resource files.
//
//   grfpack build PACK.dat FOLDER          every regular file below FOLDER
//   grfpack list PACK.dat                  "name<TAB>size" per entry
//   grfpack extract PACK.dat DIR [NAME...]  all entries, or the named ones
//
// Entry names are the paths relative to FOLDER with '/' separators, in lower
// case (lookups ignore case, so two files whose names differ only in case
// cannot both be packed), added in byte order so that a build is
// reproducible. Errors are one line on stderr, "grfpack: <what>: <why>", with
// exit status 2 for bad arguments and 1 for everything else.

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/list.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "usage: grfpack build PACK.dat FOLDER | list PACK.dat | extract PACK.dat DIR [NAME...]";

// A failure with the "<what>" part of the error line already chosen.
class ToolError : public std::runtime_error {
public:
    ToolError(const std::string& what, const std::string& why) : std::runtime_error(why), m_what(what) {}
    const std::string& where() const { return m_what; }

private:
    std::string m_what;
};

// Exception texts may hold line feeds; the error stays one line.
std::string oneLine(const std::string& text)
{
    TVK_TRACE();
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string lower(const std::string& text)
{
    TVK_TRACE();
    return TVK::String(text.c_str()).toLower().c_str();
}

// Lower-cased relative name -> path on disk, for every regular file below
// folder except skip (the pack being written, when it lies inside).
std::map<std::string, fs::path> collectFiles(const fs::path& folder, const fs::path& skip)
{
    TVK_TRACE();
    if (!fs::is_directory(folder))
        throw ToolError("build", "'" + folder.string() + "' is not a folder");
    std::map<std::string, fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::error_code ignored;
        if (fs::equivalent(entry.path(), skip, ignored))
            continue;
        const std::string relative = entry.path().lexically_relative(folder).generic_string();
        const std::string name = lower(relative);
        const auto clash = files.find(name);
        if (clash != files.end())
            throw ToolError("build", "'" + clash->second.lexically_relative(folder).generic_string() + "' and '" +
                                         relative + "' have the same name ignoring case");
        files.emplace(name, entry.path());
    }
    return files;
}

// Written to PACK.tmp and renamed when complete, so that a failed build never
// leaves a pack that looks whole.
void build(const std::string& packPath, const std::string& folder)
{
    TVK_TRACE();
    const std::map<std::string, fs::path> files = collectFiles(folder, packPath);
    const std::string tmpPath = packPath + ".tmp";
    try {
        TVK::SmartPtr<TVK::File> out(new TVK::File(tmpPath.c_str(), 2));
        {
            TVK::SmartPtr<TVK::ResourceFileCompiler> compiler(new TVK::ResourceFileCompiler(out));
            compiler->begin();
            for (const auto& file : files) {
                TVK::File source(file.second.string().c_str(), 1);
                compiler->addResource(&source, file.first.c_str());
            }
            compiler->finish();
        }
        out->flush();
        out.reset();
        fs::rename(tmpPath, packPath);
    } catch (...) {
        std::error_code ignored;
        fs::remove(tmpPath, ignored);
        throw;
    }
}

void list(const std::string& packPath)
{
    TVK_TRACE();
    TVK::ResourceFile pack(packPath.c_str());
    TVK::List<TVK::String> names = pack.listResources();
    names.sort();
    // Every entry is inflated and checked first, so that a damaged pack
    // fails instead of listing sizes its data cannot deliver.
    for (int32_t i = 0; i < names.size(); ++i)
        TVK::SmartPtr<TVK::Resource>(pack.getResource(names.at(i)));
    for (int32_t i = 0; i < names.size(); ++i)
        std::printf("%s\t%d\n", names.at(i).c_str(), pack.getEntrySize(names.at(i)));
}

// A name from a damaged or hostile pack must not write outside dir.
bool isSafeName(const std::string& name)
{
    TVK_TRACE();
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void extract(const std::string& packPath, const std::string& dir, const std::vector<std::string>& wanted)
{
    TVK_TRACE();
    TVK::ResourceFile pack(packPath.c_str());
    std::vector<std::string> names;
    if (wanted.empty()) {
        const TVK::List<TVK::String> all = pack.listResources();
        for (int32_t i = 0; i < all.size(); ++i)
            names.push_back(all.at(i).c_str());
    } else {
        for (const std::string& name : wanted) {
            if (!pack.hasResource(name.c_str()))
                throw ToolError("extract", "'" + name + "' is not in '" + packPath + "'");
            names.push_back(lower(name));
        }
    }
    for (const std::string& name : names) {
        if (!isSafeName(name))
            throw ToolError("extract", "entry name '" + name + "' would leave '" + dir + "'");
        const fs::path target = fs::path(dir) / name;
        fs::create_directories(target.parent_path());
        TVK::SmartPtr<TVK::Resource> resource(pack.getResource(name.c_str()));
        TVK::File out(target.string().c_str(), 2);
        if (out.write(resource->getSize(), resource->getData()) != resource->getSize())
            throw ToolError("extract", "can't write '" + target.string() + "'");
        out.flush();
    }
}

int run(const std::vector<std::string>& args)
{
    TVK_TRACE();
    const std::string command = args.empty() ? "" : args[0];
    if (command == "build" && args.size() == 3) {
        build(args[1], args[2]);
    } else if (command == "list" && args.size() == 2) {
        list(args[1]);
    } else if (command == "extract" && args.size() >= 3) {
        extract(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    } else {
        std::fprintf(stderr, "grfpack: %s\n", USAGE);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TVK_TRACE();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string what = args.size() >= 2 ? args[0] + " " + args[1] : "grfpack";
    try {
        return run(args);
    } catch (const ToolError& e) {
        std::fprintf(stderr, "grfpack: %s: %s\n", e.where().c_str(), oneLine(e.what()).c_str());
    } catch (const TVK::Exception& e) {
        std::fprintf(stderr, "grfpack: %s: %s\n", what.c_str(), oneLine(e.getMessage()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grfpack: %s: %s\n", what.c_str(), oneLine(e.what()).c_str());
    }
    return 1;
}
