#include "editor/recovery/keeper.h"

#include "editor/document/document.h"
#include "handling/recovery.h"
#include "handling/save.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace editor {

namespace {

std::vector<keeper*> keepers;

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

void keeper::keepall() {
    for (keeper* k : keepers)
        k->keepnow();
}

} // namespace editor
