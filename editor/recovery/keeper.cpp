#include "editor/recovery/keeper.h"

#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/recovery/copywriter.h"
#include "handling/filestamp.h"
#include "handling/recovery.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace editor {

namespace {

std::mutex keepersguard;
std::vector<keeper*> keepers;
} // namespace

keeper::keeper(document& doc, QObject* parent)
    : QObject(parent), doc(doc),
      writer(std::make_unique<copywriter>(
          [this](const handling::fileresult& result, bool stale, const handling::filestamp& base) {
              // From the writer's thread: the window hears of it on its own.
              QMetaObject::invokeMethod(
                  this,
                  [this, result, stale, base] {
                      if (!stale) {
                          written(result);
                          return;
                      }
                      // Saved meanwhile, or undone to the file: nothing unsaved to copy.
                      if (!this->doc.ismodified())
                          return;
                      // Changed on disk since it was read: the writer takes the lines as they
                      // stand; a file saved meanwhile is the writer's already.
                      if (base == this->doc.stamp()) {
                          writer->rebase(this->doc.table(), this->doc.path(), this->doc.stamp(), false);
                          heldbase = true;
                      }
                      keepnow();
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
        // A bike, boat or aircraft value lives in its line, which goes over whole.
        if (const auto kind = kindofcolumn(column)) {
            const int slot = this->doc.kindslot(*kind, row);
            writer->setline(slot, std::string(this->doc.table().fileline(slot)));
        } else {
            writer->setcell(row, column, std::string(this->doc.cell(row, column)));
        }
    });
    // Once a step: a take of every value restarted the timer for each of its cells.
    connect(&doc, &document::cellschanged, this, &keeper::edited);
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
    writer->rebase(doc.table(), doc.path(), doc.stamp(), !doc.ismodified());
    heldbase = doc.ismodified();
    basestamp = doc.stamp();
    cars = doc.carcount();
}

void keeper::edited() {
    tick->start();
    if (!deadline->isActive())
        deadline->start();
}

void keeper::rowschanged(int row) {
    // A bike, boat or aircraft line came or went: rare enough to hand the lines over whole.
    if (doc.carcount() == cars) {
        writer->rebase(doc.table(), doc.path(), doc.stamp(), false);
        heldbase = true;
        edited();
        return;
    }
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

void keeper::keepatend() {
    // No answer of the writer's is waited for any more: a file changed on disk since the
    // writer's base was read is found here, and the lines as they stand go over first.
    if (doc.ismodified() && !doc.path().isEmpty() && !heldbase &&
        handling::stampof(doc.path()) != basestamp) {
        writer->rebase(doc.table(), doc.path(), doc.stamp(), false);
        heldbase = true;
    }
    keepnow();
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

void keeper::keepall(bool fromwindow) {
    const std::lock_guard<std::mutex> hold(keepersguard);
    for (keeper* k : keepers) {
        if (fromwindow)
            k->keepatend();
        else
            k->keeplast();
    }
}

void keeper::endwithcopies(int code, int wait) {
    {
        const std::lock_guard<std::mutex> hold(keepersguard);
        for (keeper* k : keepers)
            k->settle(wait);
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace editor
