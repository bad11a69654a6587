#ifndef TESTSUPPORT_TEMPFOLDER_H
#define TESTSUPPORT_TEMPFOLDER_H

#include <string>

// A fresh folder under $TMPDIR (else /tmp), removed with all it holds on
// destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    const std::string& path() const { return m_sPath; }
    // path() + "/" + name.
    std::string file(const std::string& name) const { return m_sPath + "/" + name; }

private:
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string m_sPath;
};

// Sets (or, with a null value, unsets) an environment variable for a scope
// and restores what it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    std::string m_sName;
    std::string m_sOld;
    bool m_bHadOld;
};

// The whole file; "" when it cannot be read.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

#endif
