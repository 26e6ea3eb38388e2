#pragma once

// What the Windows file reader, writer and recovery copies share below fileio.h: paths as the
// wide-character API takes them, a handle that closes itself and a failed call as a fileresult.
// Included by their sources only.

#include "handling/fileio.h"

#include <QString>

#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace handling {

enum class direction { reading, writing };

// The absolute path in UTF-16 with the \\?\ prefix, so that paths beyond MAX_PATH work.
std::wstring widepath(const QString& path);
// The folder a wide path lies in.
std::wstring widefolder(const std::wstring& path);

// The result of a call that failed with error on path; the cause for the user is Windows' own
// text, in the user's language.
fileresult failure(DWORD error, direction way, const std::wstring& path);
// A cause of ours, not the system's: a folder, or a device, where a file was wanted.
fileresult refusal(filecause cause, direction way);
fileresult notregular(direction way);

// Closes on every way out.
class handle {
public:
    explicit handle(HANDLE h = INVALID_HANDLE_VALUE) : h(h) {}
    ~handle() {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    HANDLE get() const { return h; }
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
    void reset(HANDLE other) {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        h = other;
    }
    // Closing a file written is where some file systems report a failed write.
    bool close() {
        const bool closed = h == INVALID_HANDLE_VALUE || ::CloseHandle(h) != 0;
        h = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h;
};

// Opens the regular file at path for reading, sharing it with every other reader and writer.
fileresult openforreading(const std::wstring& name, handle& file, std::size_t& size);

// Writes all of bytes at the handle's position; false with the last error set when it fails.
bool writeall(HANDLE file, std::string_view bytes, std::size_t& done);

} // namespace handling
