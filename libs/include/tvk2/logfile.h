#ifndef TVK2_LOGFILE_H
#define TVK2_LOGFILE_H

#include "tvk2/stream.h"
#include "tvk2/str.h"

#include <cstdint>

// TVK::LogFile: an append-only file that is opened ("ab") and closed inside
// every write, so each line reaches the disk at once and nothing is held
// open. Writable only: read, tell and seek throw BadStateException.

namespace TVK {

class LogFile : public Stream {
public:
    explicit LogFile(const String& fileName);

    // The count written; 0 when the file cannot be opened.
    int32_t write(int32_t n, const void* buffer) override;
    int32_t read(int32_t n, void* buffer) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    // 0 when the file cannot be opened.
    int32_t getSize() override;
    // True for MODE_WRITE alone.
    bool hasMode(int32_t m) override;

    String getFileName() const { return m_sFileName; }

private:
    String m_sFileName;
};

} // namespace TVK

#endif
