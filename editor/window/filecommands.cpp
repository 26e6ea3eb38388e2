#include "editor/window/filecommands.h"

#include "editor/check/checkwords.h"
#include "editor/document/document.h"
#include "editor/recovery/keeper.h"
#include "editor/settings/recent.h"
#include "editor/words/messages.h"
#include "handling/compare.h"
#include "handling/kindlines.h"
#include "handling/load.h"
#include "handling/recovery.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#include <exception>

namespace editor {

namespace {

QString filename(const QString& path) {
    return QFileInfo(path).fileName();
}

bool samefile(const QString& a, const QString& b) {
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

filecommands::filecommands(document& doc, QWidget* window)
    : QObject(window), held(doc), window(window), files(new toolkit::filedialog(this)),
      copies(new keeper(doc, this)) {
    files->setObjectName(QStringLiteral("dialog"));
    files->setfolder(recentmenu::lastfolder());
    connect(copies, &keeper::copyfailed, this, [this](const handling::fileresult& why) {
        emit copystate(nocopymessage(handling::recoveryfolder(), why));
    });
    connect(copies, &keeper::copyworks, this, [this] { emit copystate(copyagainmessage()); });
    // The dialog's path is the file held, also after a Save whose bytes are in place unconfirmed.
    connect(&held, &document::statechanged, this, [this] { files->setpath(held.path()); });
    // The session ends: asked where the session manager lets us, else the copy keeps the edits.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            copies->keepnow();
            return;
        }
        const bool mayend = maybesave();
        manager.release();
        if (!mayend)
            manager.cancel();
    });
}

void filecommands::start(const QString& file) {
    if (!file.isEmpty())
        open(file);
    else if (!offerleftcopies())
        openclick();
}

void filecommands::openclick() {
    if (!maybesave())
        return;
    // A cancelled dialog or a failed read leaves the window on the file it holds.
    const QString path = files->askopen(window);
    if (!path.isEmpty())
        open(path);
}

bool filecommands::open(const QString& path) {
    // Two windows on one file: the later Save overwrites the other's edits.
    if (handling::heldelsewhere(path)) {
        const question twice = heldelsewherequestion(filename(path));
        if (toolkit::ask(window, twice.text, twice.buttons) != 0)
            return false;
    }
    const handling::fileresult result = held.open(path);
    if (!result.ok) {
        toolkit::showerror(window, readmessage(path, result));
        return false;
    }
    files->setfolder(QFileInfo(path).absolutePath());
    emit opened(path);
    offerrecovery();
    return true;
}

bool filecommands::offerrecovery() {
    const QString path = held.path();
    // Copies of programs that run on are theirs; those left behind are offered, newest first.
    const std::vector<handling::recoverycopy> left = handling::leftcopies(path);
    if (left.empty())
        return false;
    const std::string ondisk = handling::savedbytes(held.table());
    for (const handling::recoverycopy& header : left) {
        handling::recoverycopy copy;
        if (!handling::readrecovery(header.copyfile, copy).ok)
            continue;
        // A copy of what the file holds is no unsaved edit.
        if (copy.bytes() == ondisk) {
            handling::removecopy(copy);
            continue;
        }
        // Saved since the copy was written: taken, it would undo that Save's edits too.
        const bool older = copy.stamp != held.stamp() && QFileInfo(path).lastModified() > copy.written;
        handling::handlingdata kept;
        int differing = 0, values = 0;
        if (older && handling::loadbytes(kept, copy.bytes())) {
            differing = int(handling::comparetables(held.table(), kept).fields.size());
            for (const handling::linekind kind : handling::linekinds)
                values += int(handling::comparekinds(held.table(), kept, nullptr, kind).fields.size());
        }
        const question offer = older ? olderrecoveryquestion(filename(path), copy.written, differing, values)
                                     : recoveryquestion(filename(path), copy.written);
        const int answer = toolkit::ask(window, offer.text, offer.buttons);
        if (answer == 0) {
            if (!held.restore(copy.bytes()))
                return false;
            copies->adopt(copy.copyfile);
            if (copy.stamp != held.stamp())
                toolkit::shownotice(window, restoredoverchange(filename(path)));
            return true;
        }
        // Shown in the comparison, whose values can be taken one by one; the copy stays.
        if (answer == 3)
            emit showchanges(kept, copyname(copy.written));
        // Verwerfen drops this copy; Später leaves it as it is, for the next start.
        if (answer == 1)
            handling::removecopy(copy);
    }
    return false;
}

bool filecommands::offerleftcopies() {
    std::vector<handling::recoverycopy> left = handling::recoverycopies();
    QStringList tried;
    for (auto copy = left.rbegin(); copy != left.rend(); ++copy) {
        if (copy->path.isEmpty() || tried.contains(copy->path) || !handling::stampof(copy->path).exists ||
            (!copy->instance.isEmpty() && copy->instance != handling::thisinstance() &&
             handling::instanceruns(copy->instance)))
            continue;
        tried.append(copy->path);
        // Opening the file offers its copies; a copy found equal to the file goes unasked.
        if (open(copy->path) && held.ismodified())
            return true;
    }
    return false;
}

bool filecommands::writeto(const QString& path) {
    if (samefile(path, held.path()) && held.changedondisk()) {
        const question overwrite = overwritequestion(filename(held.path()));
        if (toolkit::ask(window, overwrite.text, overwrite.buttons) != 0)
            return false;
    }
    // Only errors the Save would add are asked about: those the file on disk has already are
    // no reason to hold back the user's edits.
    const std::vector<handling::finding> added = held.addederrors();
    if (!added.empty()) {
        const question unreadable = checksavequestion(filename(path), added.front());
        if (toolkit::ask(window, unreadable.text, unreadable.buttons) != 0)
            return false;
    }
    const document::saveresult saved = held.save(path);
    if (saved.refused.reason != handling::refusal::none) {
        toolkit::showerror(window, refusalmessage(held.table(), saved.refused));
        return false;
    }
    if (!saved.file.ok) {
        toolkit::showerror(window, writemessage(path, saved.file));
        return false;
    }
    if (saved.file.inplace != handling::inplacereason::none)
        toolkit::shownotice(window, inplacemessage(path, saved.file));
    toolkit::announce(window, savedmessage(filename(path)));
    return true;
}

bool filecommands::save() {
    const QString path = held.path();
    try {
        return writeto(path);
    } catch (const std::exception&) {
        toolkit::showerror(window, writemessage(path, {}));
        return false;
    }
}

void filecommands::saveasclick() {
    QString path;
    try {
        // Until a save succeeds, the window stays on the file it holds.
        path = files->asksave(window);
        if (!path.isEmpty())
            writeto(path);
    } catch (const std::exception&) {
        toolkit::showerror(window, writemessage(path, {}));
    }
}

bool filecommands::maybesave() {
    if (!held.ismodified() || held.path().isEmpty())
        return true;
    const document::unsaved count = held.unsavedcount();
    const question keep = savequestion(filename(held.path()), count.fields, count.values, count.added);
    switch (toolkit::ask(window, keep.text, keep.buttons)) {
    case 0:
        return save();
    case 1:
        copies->discard();
        return true;
    default:
        return false;
    }
}

} // namespace editor
