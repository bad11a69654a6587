#ifndef TVK2_FILE_H
#define TVK2_FILE_H

#include "tvk2/stream.h"
#include "tvk2/str.h"

#include <cstdint>
#include <cstdio>

// TVK::File: a buffered stdio file opened in binary mode for the object's
// whole life (no close or reopen; the destructor closes it). Mode 1 reads
// ("rb"; the file must be an existing regular file), 2 writes ("wb", created
// or emptied), 3 reads and writes ("r+b", a missing file is created empty
// first). Construction failures throw FileAccessException.

namespace TVK {

class File : public Stream {
public:
    File(const String& path, int32_t mode);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int32_t read(int32_t n, void* buffer) override;
    int32_t write(int32_t n, const void* buffer) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    // Throws FileAccessException for a file larger than 2 GiB.
    int32_t getSize() override;
    bool hasMode(int32_t m) override;
    int32_t bytesLeft() override;
    String getName() override { return m_sPath; }
    String getErrorText() override;

    // Formats with String::vformat (at most 4095 bytes) and writes the bytes.
    virtual int32_t printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // At most 4095 bytes up to and including the next line feed; the line end
    // (LF, or CR LF) stays in the result, a longer line comes in pieces. At the
    // end of the file: "" with eof() true. Not thread-safe: one shared buffer.
    virtual String readLine();
    // True once a read met the end of the file.
    virtual bool eof();

    // Pushes buffered bytes to the system; throws FileAccessException when it
    // cannot (a full disk), so writers of important files learn of it before
    // they replace the old copy.
    void flush();

    const String& getPath() const { return m_sPath; }

    // True only for an existing regular file: a directory is not a file.
    static bool exists(const String& path);
    // Deletes the file when exists() is true for it.
    static void remove(const String& path);

private:
    std::FILE* m_pHandle;
    int32_t m_nMode;
    int m_nError;   // errno of the last failed read, write or flush
    String m_sPath;
};

} // namespace TVK

#endif
