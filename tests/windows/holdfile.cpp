// Opens the file named on the command line with no sharing, says so on standard output, and
// holds it until standard input ends. With --lock first, it shares the file and locks its first
// byte instead, as a running Quorvel holds its lock.

#include <cstdio>
#include <cwchar>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    const bool lock = argc == 3 && std::wcscmp(argv[1], L"--lock") == 0;
    if (argc != 2 && !lock)
        return 2;
    const DWORD share = lock ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    const HANDLE file = ::CreateFileW(argv[argc - 1], GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                      lock ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    OVERLAPPED at{};
    if (lock && !::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    ::CloseHandle(file);
    return 0;
}
