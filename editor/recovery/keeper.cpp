#include "editor/recovery/keeper.h"

#include "editor/document/document.h"
#include "handling/recovery.h"
#include "handling/save.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace editor {

namespace {

std::vector<keeper*> keepers;
int signalpipe[2] = {-1, -1};

// Only this runs in the signal handler: the event loop reads the number and does the rest.
void onsignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalpipe[0], &byte, 1);
}

} // namespace

keeper::keeper(document& doc, QObject* parent) : QObject(parent), doc(doc), tick(new QTimer(this)) {
    tick->setSingleShot(true);
    tick->setInterval(delay);
    connect(tick, &QTimer::timeout, this, &keeper::keepnow);
    connect(&doc, &document::cellchanged, this, [this] { tick->start(); });
    connect(&doc, &document::rowschanged, this, [this] { tick->start(); });
    connect(&doc, &document::statechanged, this, &keeper::statechanged);
    keepers.push_back(this);
}

keeper::~keeper() {
    keepers.erase(std::remove(keepers.begin(), keepers.end(), this), keepers.end());
}

void keeper::statechanged() {
    // Saved, or another file read: a copy of what is no longer unsaved goes; restored edits are
    // unsaved from the start.
    if (!doc.ismodified() || doc.path() != keptfor) {
        if (!keptfor.isEmpty())
            handling::removerecovery(keptfor);
        keptfor.clear();
    }
    if (doc.ismodified())
        tick->start();
    else
        tick->stop();
}

void keeper::keepnow() {
    tick->stop();
    if (doc.path().isEmpty() || doc.path() == leftfor)
        return;
    if (!doc.ismodified()) {
        discard();
        return;
    }
    // A copy that cannot be written leaves the edits where they are, in the window.
    if (handling::writerecovery(doc.path(), doc.stamp(), handling::savedbytes(doc.table())).ok)
        keptfor = doc.path();
}

void keeper::adopt() {
    keptfor = doc.path();
    leftfor.clear();
}

void keeper::leave(bool on) {
    leftfor = on ? doc.path() : QString();
}

void keeper::discard() {
    tick->stop();
    if (!keptfor.isEmpty())
        handling::removerecovery(keptfor);
    keptfor.clear();
}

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
        for (keeper* k : keepers)
            k->keepnow();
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
