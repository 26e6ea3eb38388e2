#include "editor/startup/console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace editor {

namespace {

// A window program has no console of its own: where its output goes nowhere, it goes to the
// console of the shell that started it.
void attachconsole() {
    const bool nowhere = !::GetStdHandle(STD_OUTPUT_HANDLE) && !::GetStdHandle(STD_ERROR_HANDLE);
    if (!nowhere || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

} // namespace

// UTF-8 with the console set to it, and no carriage returns added: the same bytes as on Linux,
// in a console, a pipe or a file.
QByteArray consolebytes(const QString& text) {
    static const bool prepared = [] {
        attachconsole();
        ::SetConsoleOutputCP(CP_UTF8);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        return true;
    }();
    (void)prepared;
    return text.toUtf8();
}

} // namespace editor
