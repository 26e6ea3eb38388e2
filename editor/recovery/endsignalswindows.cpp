#include "editor/recovery/keeper.h"

#include <QCoreApplication>
#include <QMetaObject>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace editor {

namespace {

// The code the program ends with, as a POSIX shell would show the signal that stands for the
// event: 130 for Ctrl+C, 129 for a closed console, 143 for log-off and shut-down.
int exitcode(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return 130;
    case CTRL_CLOSE_EVENT:
        return 129;
    default:
        return 143;
    }
}

// Runs on a thread of its own that Windows starts for the event: the copies are written on the
// program's own thread, from whatever loop runs there, and this thread waits for the end, since
// returning from a close event ends the program at once.
BOOL WINAPI onconsole(DWORD event) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return FALSE;
    const int code = exitcode(event);
    QMetaObject::invokeMethod(
        app,
        [code] {
            keeper::keepall(true);
            keeper::endwithcopies(code, 1500);
        },
        Qt::BlockingQueuedConnection);
    return TRUE;
}

} // namespace

void keeper::endonsignals() {
    static bool installed = false;
    if (!installed)
        installed = ::SetConsoleCtrlHandler(onconsole, TRUE) != 0;
}

} // namespace editor
