#include "handling/fileio.h"

#include "handling/filestamp.h"
#include "handling/recovery.h"
#include "handling/windows/winfiles.h"

#include <QRandomGenerator>

#include <vector>

namespace handling {

namespace {

// done: the replace ended, with result; otherwise it cannot keep the file, for reason.
struct attempt {
    bool done = true;
    inplacereason reason = inplacereason::none;
    fileresult result;
};

std::wstring temporaryname(const std::wstring& folder) {
    return folder + L"\\.quorvel-" +
           QString::number(QRandomGenerator::global()->generate(), 36).toStdWString();
}

// The attributes a new file can be given (SetFileAttributesW takes no others).
constexpr DWORD givable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                          FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// ReplaceFileW fails so where the file system has no such call; the user cannot mend that.
bool unsupported(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED;
}

// A new file beside the old one under a short temporary name, flushed, then put in the old one's
// place: ReplaceFileW keeps the old file's attributes, ACLs and alternate streams. Where the
// file system cannot, or the old file has left its name already, the new one is moved there
// with the old one's attributes. A file another program holds open fails the write, with both
// files as they were.
attempt replaceatomically(const std::wstring& target, const bytemaker& make, const DWORD* old) {
    const auto fail = [&](DWORD error) {
        return attempt{true, inplacereason::none, failure(error, direction::writing, target)};
    };
    std::wstring temporary;
    handle file;
    for (int tries = 0; !file.valid() && tries < 16; ++tries) {
        temporary = temporaryname(widefolder(target));
        file.reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        // A folder that refuses new files beside an existing one still lets it be written in place.
        if (old && error == ERROR_ACCESS_DENIED)
            return {false, inplacereason::folder, {}};
        return fail(error);
    }
    const std::wstring backup = temporaryname(widefolder(target)) + L".old";
    const auto replace = [&]() -> attempt {
        // A maker that cannot make its bytes fails the write as cancelled.
        DWORD writeerror = 0;
        const bool made = make([&](std::string_view part) {
            std::size_t done = 0;
            if (writeerror == 0 && !writeall(file.get(), part, done))
                writeerror = ::GetLastError();
            return writeerror == 0;
        });
        if (writeerror != 0 || !made)
            return fail(writeerror != 0 ? writeerror : ERROR_CANCELLED);
        if (!::FlushFileBuffers(file.get()) || !file.close())
            return fail(::GetLastError());
        if (old)
            ::SetFileAttributesW(temporary.c_str(), *old & givable);
        const auto move = [&] {
            return ::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? attempt{}
                       : fail(::GetLastError());
        };
        if (!old)
            return move();
        // The old file goes to a name of ours on the way, which is removed after: without one,
        // Wine leaves a temporary file of its own behind when the replace fails.
        if (::ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr))
            return {};
        const DWORD error = ::GetLastError();
        if (unsupported(error))
            return move();
        // The old file has its backup name already, the new one still its temporary name: the
        // new one is moved in, or else the old one back.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            attempt moved = move();
            if (!moved.result.ok)
                ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
            return moved;
        }
        return fail(error);
    };
    attempt tried = replace();
    file.close();
    const auto remove = [&](const std::wstring& name) {
        if (!::DeleteFileW(name.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND &&
            tried.result.leftover.isEmpty())
            tried.result.leftover = QString::fromStdWString(name);
    };
    if (!tried.result.ok)
        remove(temporary);
    if (old)
        remove(backup);
    return tried;
}

// The complete content over the old file's bytes, after a recovery copy of it: written, cut to
// its length and flushed, so a kill leaves it old, new, or damaged beside a complete copy.
fileresult writeinplace(const QString& held, const std::wstring& target, std::string_view bytes,
                        inplacereason reason) {
    const auto fail = [&](DWORD error) {
        fileresult result = failure(error, direction::writing, target);
        result.inplace = reason;
        return result;
    };
    handle file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return fail(::GetLastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return notregular(direction::writing);
    if (const fileresult copied = copybeforeinplace(held, bytes, reason); !copied.ok)
        return copied;
    const auto damaged = [&](DWORD error, fileafter after) {
        fileresult result = fail(error);
        result.after = after;
        result.recoverycopy = recoveryfile(held);
        return result;
    };
    std::size_t done = 0;
    // The copy stays after any failure: it may be the only place the edits are kept on disk.
    if (!writeall(file.get(), bytes, done))
        return done != 0 ? damaged(::GetLastError(), fileafter::damaged) : fail(::GetLastError());
    if (!::SetEndOfFile(file.get()))
        return damaged(::GetLastError(), fileafter::damaged);
    if (!::FlushFileBuffers(file.get()) || !file.close())
        return damaged(::GetLastError(), fileafter::unconfirmed);
    removerecovery(held);
    fileresult result;
    result.inplace = reason;
    return result;
}

// What a link or junction names, as a wide path; the path itself for any other file.
std::wstring resolved(const std::wstring& path, DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const handle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t buffer[32768];
    const DWORD length =
        file.valid() ? ::GetFinalPathNameByHandleW(file.get(), buffer, 32768, FILE_NAME_NORMALIZED) : 0;
    return length > 0 && length < 32768 ? std::wstring(buffer, length) : path;
}

} // namespace

fileresult writefilebytes(const QString& path, std::string_view bytes) {
    if (path.isEmpty()) {
        fileresult result = failure(ERROR_PATH_NOT_FOUND, direction::writing, {});
        result.cause = filecause::noname;
        return result;
    }
    std::wstring target = widepath(path);
    DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return failure(error, direction::writing, target);
        return replaceatomically(target, inorder({bytes}), nullptr).result;
    }
    // A link stays a link: what it points at is written.
    target = resolved(target, attributes);
    attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return failure(::GetLastError(), direction::writing, target);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return refusal(filecause::isfolder, direction::writing);
    // A read-only file is not replaced, though the folder would allow it.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return failure(ERROR_ACCESS_DENIED, direction::writing, target);
    BY_HANDLE_FILE_INFORMATION info{};
    {
        const handle file(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info))
            return failure(::GetLastError(), direction::writing, target);
        if (::GetFileType(file.get()) != FILE_TYPE_DISK)
            return notregular(direction::writing);
    }
    // A new file would take the place of only one of the old one's names.
    inplacereason reason = inplacereason::hardlinks;
    QString leftover;
    if (info.nNumberOfLinks <= 1) {
        attempt tried = replaceatomically(target, inorder({bytes}), &attributes);
        if (tried.done)
            return tried.result;
        reason = tried.reason;
        leftover = tried.result.leftover;
    }
    return afterinplace(writeinplace(path, target, bytes, reason), leftover);
}

fileresult writeownfile(const QString& path, std::initializer_list<std::string_view> parts, int) {
    return replaceatomically(widepath(path), inorder(parts), nullptr).result;
}

fileresult writeownfile(const QString& path, const bytemaker& make, int) {
    return replaceatomically(widepath(path), make, nullptr).result;
}

} // namespace handling
