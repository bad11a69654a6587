/*
 * Scratch-file helpers for tests. TempFolder makes a unique folder from a mkdtemp pattern under
 * TMPDIR, falling back to /tmp when TMPDIR is unset or empty, and deletes the whole tree on
 * destruction. ScopedEnv sets or unsets one environment variable and puts back its earlier state
 * when it goes. Two functions read or write a file's bytes in one piece.
 */
#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

TempFolder::TempFolder()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rovodiz-test-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("TempFolder: cannot make a temporary folder");
    m_sPath = buffer.data();
}

TempFolder::~TempFolder()
{
    // Errors are discarded so the destructor never throws, even if files in the folder cannot be
    // removed.
    std::error_code ignored;
    std::filesystem::remove_all(m_sPath, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_sName(name), m_bHadOld(false)
{
    // The old value is copied now, because the following setenv or unsetenv may overwrite the
    // storage getenv points to.
    if (const char* old = getenv(name)) {
        m_sOld = old;
        m_bHadOld = true;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_bHadOld)
        setenv(m_sName.c_str(), m_sOld.c_str(), 1);
    else
        unsetenv(m_sName.c_str());
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checking the stream after writing catches both a file that failed to open and a short write.
    if (!out)
        throw std::runtime_error("writeFileBytes: cannot write " + path);
}
