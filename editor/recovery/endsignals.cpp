#include "editor/recovery/keeper.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace editor {

namespace {

int signalpipe[2] = {-1, -1};

// Only this runs in the signal handler: the event loop reads the number and does the rest.
void onsignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalpipe[0], &byte, 1);
}

} // namespace

void keeper::endonsignals() {
    if (signalpipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalpipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalpipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (::read(signalpipe[1], &number, 1) != 1)
            return;
        // Nothing is asked: the copies hold the edits for the next start. Ended here, not by
        // leaving the event loop: a signal during a dialog's own loop (the open dialog at start-up,
        // a question) would only close that dialog, and the program would go on.
        keepall();
        std::fflush(nullptr);
        ::_exit(128 + number);
    });
    struct sigaction action = {};
    action.sa_handler = onsignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
}

} // namespace editor
