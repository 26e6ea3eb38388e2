#include "editor/recovery/keeper.h"

#include "editor/document/document.h"
#include "editor/recovery/copywriter.h"
#include "handling/recovery.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace editor {

namespace {

std::mutex keepersguard;
std::vector<keeper*> keepers;
int signalpipe[2] = {-1, -1}; // to the window's thread
int watchpipe[2] = {-1, -1};  // to the watchdog
std::atomic<bool> answered{false};

// Only this runs in the signal handler: the two threads read the number and do the rest.
void onsignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(signalpipe[0], &byte, 1);
    written = ::write(watchpipe[1], &byte, 1);
}

// Writes every keeper's copy and ends the program, from either thread.
[[noreturn]] void endwithcopies(int number, int wait) {
    {
        const std::lock_guard<std::mutex> hold(keepersguard);
        for (keeper* k : keepers)
            k->settle(wait);
    }
    std::fflush(nullptr);
    ::_exit(128 + number);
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
    {
        const std::lock_guard<std::mutex> hold(keepersguard);
        for (keeper* k : keepers)
            k->keeplast();
    }
    endwithcopies(number, 850);
}

} // namespace

keeper::keeper(document& doc, QObject* parent)
    : QObject(parent), doc(doc),
      writer(std::make_unique<copywriter>([this](const handling::fileresult& result, bool stale) {
          // From the writer's thread: the window hears of it on its own.
          QMetaObject::invokeMethod(
              this,
              [this, result, stale] {
                  if (stale) {
                      // Changed on disk since it was read: the writer gets the table itself.
                      writer->rebase(this->doc.table(), this->doc.path(), this->doc.stamp());
                      writer->write();
                  } else {
                      written(result);
                  }
              },
              Qt::QueuedConnection);
      })),
      tick(new QTimer(this)), deadline(new QTimer(this)) {
    tick->setSingleShot(true);
    tick->setInterval(delay);
    deadline->setSingleShot(true);
    deadline->setInterval(longest);
    connect(tick, &QTimer::timeout, this, &keeper::keepnow);
    connect(deadline, &QTimer::timeout, this, &keeper::keepnow);
    connect(&doc, &document::cellchanged, this, [this](int row, int column) {
        writer->setcell(row, column, std::string(this->doc.cell(row, column)));
        edited();
    });
    connect(&doc, &document::linesput, this, [this](const std::vector<std::pair<int, std::string>>& lines) {
        for (const auto& [row, text] : lines)
            writer->setcell(row, 0, text);
        edited();
    });
    connect(&doc, &document::rowschanged, this, &keeper::rowschanged);
    connect(&doc, &document::reloaded, this, &keeper::rebase);
    connect(&doc, &document::statechanged, this, &keeper::statechanged);
    const std::lock_guard<std::mutex> hold(keepersguard);
    keepers.push_back(this);
}

keeper::~keeper() {
    bool last = false;
    {
        const std::lock_guard<std::mutex> hold(keepersguard);
        keepers.erase(std::remove(keepers.begin(), keepers.end(), this), keepers.end());
        last = keepers.empty();
    }
    if (!heldfor.isEmpty())
        handling::holdpath({});
    // The writer's thread ends with what it was asked to do done.
    writer.reset();
    if (last)
        handling::releaseinstance();
}

void keeper::rebase() {
    // Read or saved, the file holds what the document holds, and the writer reads it from there
    // when a copy is due; restored edits are in no file but the copy's.
    if (doc.ismodified())
        writer->rebase(doc.table(), doc.path(), doc.stamp());
    else
        writer->rebase(doc.path(), doc.stamp());
    basestamp = doc.stamp();
    cars = doc.carcount();
}

void keeper::edited() {
    tick->start();
    if (!deadline->isActive())
        deadline->start();
}

void keeper::rowschanged(int row) {
    // One vehicle came or went, at row.
    if (doc.carcount() > cars) {
        const int slot = doc.table().carline(row);
        writer->insertcar(slot, std::string(doc.table().fileline(slot)));
    } else {
        writer->removecar(row);
    }
    cars = doc.carcount();
    edited();
}

void keeper::statechanged() {
    // Another file held: marked, so that a second program on it can say so.
    if (doc.path() != heldfor) {
        heldfor = doc.path();
        handling::holdpath(heldfor);
    }
    // Written by a Save: the writer's table starts anew from what the file holds now.
    if (doc.stamp() != basestamp)
        rebase();
    // Saved, or another file read: a copy of what is no longer unsaved goes; restored edits are
    // unsaved from the start.
    if (!doc.ismodified() || doc.path() != keptfor) {
        if (!keptfor.isEmpty())
            writer->remove(keptfor);
        keptfor.clear();
    }
    if (!doc.ismodified() && !adopted.isEmpty()) {
        handling::recoverycopy left;
        left.copyfile = adopted;
        handling::removecopy(left);
        adopted.clear();
    }
    unsaved = doc.ismodified() && !doc.path().isEmpty();
    if (doc.ismodified()) {
        edited();
    } else {
        tick->stop();
        deadline->stop();
    }
}

void keeper::keepnow() {
    tick->stop();
    deadline->stop();
    if (doc.path().isEmpty())
        return;
    if (!doc.ismodified()) {
        discard();
        return;
    }
    writer->write();
    keptfor = doc.path();
}

void keeper::keeplast() {
    if (unsaved)
        writer->write();
}

bool keeper::settle(int milliseconds) {
    return writer->settle(milliseconds);
}

void keeper::written(const handling::fileresult& result) {
    const bool ok = result.ok;
    if (ok && !adopted.isEmpty() && keptfor == doc.path()) {
        // The restored edits are in this program's copy now.
        handling::recoverycopy left;
        left.copyfile = adopted;
        handling::removecopy(left);
        adopted.clear();
    }
    if (ok == !failing)
        return;
    failing = !ok;
    if (ok)
        emit copyworks();
    else
        emit copyfailed(result);
}

void keeper::adopt(const QString& copyfile) {
    // This program's own, left by an earlier window: kept up from now on.
    if (copyfile == handling::recoveryfile(doc.path()))
        keptfor = doc.path();
    else
        adopted = copyfile;
}

void keeper::discard() {
    tick->stop();
    deadline->stop();
    if (!keptfor.isEmpty())
        writer->remove(keptfor);
    keptfor.clear();
    if (!adopted.isEmpty()) {
        handling::recoverycopy left;
        left.copyfile = adopted;
        handling::removecopy(left);
        adopted.clear();
    }
}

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
        {
            const std::lock_guard<std::mutex> hold(keepersguard);
            for (keeper* k : keepers)
                k->keepnow();
        }
        endwithcopies(number, 1500);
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
