// A preload library that makes system calls of a save fail, for the fault-injection table:
//   QUORVEL_INJECT=call:ERRNO:nth:where[,...]   the nth call of call (open, openat, tmpfile for an
//                                         openat with O_TMPFILE, fstat, fchown, fchmod, listxattr,
//                                         getxattr, fsetxattr, pwrite, fsync, ftruncate, fallocate,
//                                         linkat, renameat, unlinkat, unlink, close) on a path in
//                                         the folder QUORVEL_INJECT_FILE ("file") or
//                                         QUORVEL_INJECT_COPY ("copy") fails with ERRNO; SHORT
//                                         makes a pwrite write half its bytes instead
// Only calls after quorvelinjectarm() count, so the helper's reading of the source does not.
// A close that fails still closes, as on Linux; every other failed call does nothing.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Replaces file calls with wrappers that can fail a chosen call, in a process that has this
// library loaded ahead of libc. Until the arming function has parsed the plans from the
// environment, the wrappers pass straight through. After that a wrapper gives failure() its own
// name and a way to find its path. failure() counts the matching calls in the shared plans, and
// the wrapper then either sets errno and returns -1 or goes on to the next definition of the call.
// Plans that never had their turn are reported at exit.
struct errorname {
    const char* name;
    int value;
};
// ENOTSUP and EOPNOTSUPP are the same number on Linux; with both listed, a plan may use either
// name.
constexpr errorname errors[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},         {"EACCES", EACCES}, {"EPERM", EPERM},
    {"EXDEV", EXDEV},   {"EINTR", EINTR},   {"ENOTSUP", ENOTSUP},       {"EEXIST", EEXIST}, {"EROFS", EROFS},
    {"ENOENT", ENOENT}, {"ENOMEM", ENOMEM}, {"EOPNOTSUPP", EOPNOTSUPP},
};

// Negative because errno values are positive and 0 means no fault, so a test for error > 0 leaves
// short writes out.
constexpr int shortwrite = -1;

struct plan {
    std::string call, folder;
    int error = 0;
    int nth = 0;
    // Goes on rising after the plan's turn has passed, so a plan fires once at most. It is raised
    // before it is compared, so nth counts from 1.
    int seen = 0;
};

struct plans {
    bool armed = false;
    int count = 0;
    plan each[4];
};

// Built on first use, so a wrapper called while other libraries are still starting up finds a
// valid, unarmed state.
plans& current() {
    static plans p;
    return p;
}

std::string pathof(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    // readlink adds no closing zero, so the returned length sets the end. A file without a name
    // shows as a path in its folder with " (deleted)" after it, which inside() still matches. A
    // failed lookup gives an empty path, which matches no folder.
    return size > 0 ? std::string(target, std::size_t(size)) : std::string();
}

std::string atpath(int dirfd, const char* name) {
    if (name && name[0] == '/')
        return name;
    char cwd[4096];
    const std::string dir = dirfd != AT_FDCWD ? pathof(dirfd) : getcwd(cwd, sizeof cwd) ? cwd : "";
    // Joined as text only: neither ".." nor symbolic links are resolved before the folder is
    // compared.
    return dir + "/" + (name ? name : "");
}

// The prefix must end at a slash: folder /tmp/a takes /tmp/a/x but not /tmp/ab/x. The folder
// itself matches too, so a call on its own descriptor counts. The folder must be given without a
// closing slash, or nothing below it would match.
bool inside(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The error this call is to fail with (shortwrite for a short pwrite), or 0. The path is only
// looked up for a call a plan names.
template <typename P> int failure(const char* call, P path) {
    plans& all = current();
    if (!all.armed)
        return 0;
    // Every plan for the call counts it, the first whose turn it is fails it.
    int error = 0;
    for (int k = 0; k < all.count; ++k) {
        plan& p = all.each[k];
        // The order of the tests matters: the path is looked up only once the name fits, and the
        // count rises before error is checked, so a later plan counts a call that an earlier one
        // fails. With pwrite:EIO:1:file and pwrite:ENOSPC:2:file, the first pwrite fails with EIO
        // and brings both counts to 1; the second brings them to 2 and fails with ENOSPC.
        if (p.call == call && inside(path(), p.folder) && ++p.seen == p.nth && error == 0)
            error = p.error;
    }
    return error;
}

// A short write gives false here and leaves errno alone, so SHORT on a call other than pwrite is
// counted but changes nothing.
template <typename P> bool fails(const char* call, P path) {
    const int error = failure(call, path);
    if (error > 0)
        errno = error;
    return error > 0;
}

// RTLD_NEXT searches the libraries after this one; calling the function by its plain name would
// enter the wrapper again without end.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// A plan whose call never came is said on stderr: the row would test nothing.
__attribute__((destructor)) void quorvelinjectcheck() {
    const plans& all = current();
    for (int k = 0; k < all.count; ++k)
        if (all.each[k].seen < all.each[k].nth)
            std::fprintf(stderr, "quorvelinject: unused %s\n", all.each[k].call.c_str());
}

void quorvelinjectarm() {
    plans& all = current();
    const char* faults = std::getenv("QUORVEL_INJECT");
    // For "fsync:EIO:1:file,close:EIO:2:copy" the first pass sets used to 16, and the comma there
    // makes the step 17, to the "c" of close.
    for (int used = 0; faults && *faults && all.count < 4; faults += used + (faults[used] == ',')) {
        plan& p = all.each[all.count++];
        char call[32] = {}, error[32] = {}, where[16] = {};
        // %n stores the length read but is not counted in the result, so a full entry gives 4.
        if (std::sscanf(faults, "%31[^:]:%31[^:]:%d:%15[^,]%n", call, error, &p.nth, where, &used) != 4)
            std::abort();
        p.call = call;
        p.error = std::strcmp(error, "SHORT") == 0 ? shortwrite : 0;
        for (const errorname& e : errors)
            if (std::strcmp(e.name, error) == 0)
                p.error = e.value;
        const char* folder =
            std::getenv(std::strcmp(where, "copy") == 0 ? "QUORVEL_INJECT_COPY" : "QUORVEL_INJECT_FILE");
        // An unknown error name has left 0, which failure() would take as no fault.
        if (p.error == 0 || !folder)
            std::abort();
        p.folder = folder;
    }
    all.armed = true;
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (fails("open", [&] { return atpath(AT_FDCWD, path); }))
        return -1;
    return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; otherwise a plain
    // folder open would count as tmpfile.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (fails(unnamed ? "tmpfile" : "openat", [&] { return atpath(dirfd, path); }))
        return -1;
    return real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
}

int fstat(int fd, struct stat* info) {
    if (fails("fstat", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, struct stat*)>("fstat")(fd, info);
}

int fchown(int fd, uid_t owner, gid_t group) {
    if (fails("fchown", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
    if (fails("fchmod", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

ssize_t listxattr(const char* path, char* list, size_t size) {
    if (fails("listxattr", [&] { return atpath(AT_FDCWD, path); }))
        return -1;
    return real<ssize_t (*)(const char*, char*, size_t)>("listxattr")(path, list, size);
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
    if (fails("getxattr", [&] { return atpath(AT_FDCWD, path); }))
        return -1;
    return real<ssize_t (*)(const char*, const char*, void*, size_t)>("getxattr")(path, name, value, size);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    if (fails("fsetxattr", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value, size,
                                                                                  flags);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
    const int error = failure("pwrite", [&] { return pathof(fd); });
    if (error > 0) {
        errno = error;
        return -1;
    }
    // 4096 bytes become 2048 and 5 become 2. A single byte is written whole, since half of it
    // would be a write of 0.
    if (error == shortwrite && size > 1)
        size /= 2;
    return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, bytes, size, at);
}

int fsync(int fd) {
    if (fails("fsync", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int)>("fsync")(fd);
}

int ftruncate(int fd, off_t size) {
    if (fails("ftruncate", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, off_t)>("ftruncate")(fd, size);
}

int fallocate(int fd, int mode, off_t at, off_t size) {
    if (fails("fallocate", [&] { return pathof(fd); }))
        return -1;
    return real<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, at, size);
}

int linkat(int olddir, const char* oldpath, int newdir, const char* newpath, int flags) {
    // Judged by the new name, not the old one.
    if (fails("linkat", [&] { return atpath(newdir, newpath); }))
        return -1;
    return real<int (*)(int, const char*, int, const char*, int)>("linkat")(olddir, oldpath, newdir, newpath,
                                                                            flags);
}

int renameat(int olddir, const char* oldpath, int newdir, const char* newpath) {
    if (fails("renameat", [&] { return atpath(newdir, newpath); }))
        return -1;
    return real<int (*)(int, const char*, int, const char*)>("renameat")(olddir, oldpath, newdir, newpath);
}

int unlinkat(int dir, const char* path, int flags) {
    if (fails("unlinkat", [&] { return atpath(dir, path); }))
        return -1;
    return real<int (*)(int, const char*, int)>("unlinkat")(dir, path, flags);
}

int unlink(const char* path) {
    if (fails("unlink", [&] { return atpath(AT_FDCWD, path); }))
        return -1;
    return real<int (*)(const char*)>("unlink")(path);
}

int close(int fd) {
    // Asked before the real close, because afterwards /proc no longer has a path for the
    // descriptor.
    const int error = failure("close", [&] { return pathof(fd); });
    const int result = real<int (*)(int)>("close")(fd);
    if (error > 0) {
        // Set after the real close, which could change errno itself.
        errno = error;
        return -1;
    }
    return result;
}

} // extern "C"
