#include "editor/recovery/keeper.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace editor {

namespace {

int signalpipe[2] = {-1, -1}; // to the window's thread
int watchpipe[2] = {-1, -1};  // to the watchdog
std::atomic<bool> answered{false};

// Only this runs in the signal handler: the two threads read the number and do the rest.
void onsignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(signalpipe[0], &byte, 1);
    written = ::write(watchpipe[1], &byte, 1);
}

// The watchdog: when the window's thread does not answer a signal within a second, what the
// writer holds is written from here, and the program ends within two seconds of the signal.
void watch() {
    unsigned char number = 0;
    while (::read(watchpipe[0], &number, 1) != 1) {
    }
    const auto start = std::chrono::steady_clock::now();
    while (!answered && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (answered) {
        // The window's thread ends it; should it hang in the write, this thread still does.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        ::_exit(128 + number);
    }
    keeper::keepall(false);
    keeper::endwithcopies(128 + number, 850);
}

} // namespace

void keeper::endonsignals() {
    if (signalpipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalpipe) != 0 ||
        ::pipe2(watchpipe, O_CLOEXEC) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalpipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (::read(signalpipe[1], &number, 1) != 1)
            return;
        answered = true;
        // Nothing is asked: the copies hold the edits for the next start. Ended here, not by
        // leaving the event loop: a signal during a dialog's own loop (the open dialog at start-up,
        // a question) would only close that dialog, and the program would go on.
        keepall(true);
        endwithcopies(128 + number, 1500);
    });
    std::thread(watch).detach();
    struct sigaction action = {};
    action.sa_handler = onsignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
}

} // namespace editor
