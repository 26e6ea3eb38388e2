#include "editor/window/gui.h"

#include "editor/check/checkwords.h"
#include "editor/compare/comparewindow.h"
#include "editor/window/flagpanel.h"
#include "editor/window/form.h"
#include "editor/recovery/keeper.h"
#include "editor/document/layout.h"
#include "editor/words/messages.h"
#include "editor/settings/recent.h"
#include "editor/window/vehiclelist.h"
#include "handling/columns.h"
#include "handling/pathname.h"
#include "handling/recovery.h"

#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>

#include <exception>

namespace editor {

namespace {

const char* const firstvehicle = "ADMIRAL";

QString filename(const QString& path) {
    return QFileInfo(path).fileName();
}

bool samefile(const QString& a, const QString& b) {
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void gui::load(const QString& file) {
    setWindowTitle(toolkit::applicationtitle());
    if (!file.isEmpty())
        openpath(file);
    else if (!offerleftcopies())
        menuopenclick();
}

void gui::menuopenclick() {
    if (!maybesave())
        return;
    dialog->setpath(QString());
    dialog->showopen(this);
    const QString path = dialog->path();
    // A cancelled dialog or a failed read leaves the window on the file it holds.
    dialog->setpath(held.path());
    if (!path.isEmpty())
        openpath(path);
}

bool gui::openpath(const QString& path) {
    const handling::fileresult result = held.open(path);
    if (!result.ok) {
        toolkit::showerror(this, readmessage(path, result));
        return false;
    }
    dialog->setpath(path);
    recentfiles->add(path);
    dialog->setfolder(QFileInfo(path).absolutePath());
    showfile();
    offerrecovery();
    return true;
}

void gui::showfile() {
    vehicles->fill();
    currentcar = 0;
    showcaption();
    // Until a vehicle is shown, the title names none.
    titlelabel->clear();
    vehicles->box()->settext(QString::fromLatin1(firstvehicle));
    showvehicle(vehicles->find(QString::fromLatin1(firstvehicle)), true);
    // The first ADMIRAL may be one the game overwrites: the list names its own entry.
    if (currentcar != 0)
        vehicles->select(currentcar);
}

bool gui::offerrecovery() {
    const QString path = held.path();
    handling::recoverycopy copy;
    if (!handling::readrecovery(handling::recoveryfile(path), copy).ok)
        return false;
    // A copy of what the file holds is no unsaved edit.
    if (copy.bytes() == handling::savedbytes(held.table())) {
        handling::removerecovery(path);
        return false;
    }
    const question offer = recoveryquestion(filename(path), copy.written);
    const int answer = toolkit::ask(this, offer.text, offer.buttons);
    copies->leave(answer == 2);
    switch (answer) {
    case 0:
        if (!held.restore(copy.bytes()))
            return false;
        copies->adopt();
        showfile();
        if (copy.stamp != held.stamp())
            toolkit::shownotice(this, restoredoverchange(filename(path)));
        return true;
    case 1:
        handling::removerecovery(path);
        return false;
    default:
        return false;
    }
}

bool gui::offerleftcopies() {
    std::vector<handling::recoverycopy> left = handling::recoverycopies();
    for (auto copy = left.rbegin(); copy != left.rend(); ++copy) {
        if (copy->path.isEmpty() || !handling::stampof(copy->path).exists)
            continue;
        // Opening the file offers its copy; a copy found equal to the file goes unasked.
        if (openpath(copy->path) && held.ismodified())
            return true;
    }
    return false;
}

bool gui::writeto(const QString& path) {
    if (samefile(path, held.path()) && held.changedondisk()) {
        const question overwrite = overwritequestion(filename(held.path()));
        if (toolkit::ask(this, overwrite.text, overwrite.buttons) != 0)
            return false;
    }
    // Only errors the Save would add are asked about: those the file on disk has already are
    // no reason to hold back the user's edits.
    const std::vector<handling::finding> added = handling::newerrors(
        held.storederrors(),
        handling::checkfile(held.table(), handling::checkbasis::saved, handling::checkscope::errors));
    if (!added.empty()) {
        const question unreadable = checksavequestion(filename(path), added.front());
        if (toolkit::ask(this, unreadable.text, unreadable.buttons) != 0)
            return false;
    }
    const document::saveresult saved = held.save(path);
    if (saved.refused.reason != handling::refusal::none) {
        toolkit::showerror(this, refusalmessage(held.table(), saved.refused));
        return false;
    }
    if (!saved.file.ok) {
        // Bytes in place, though not confirmed, make path the file the window holds.
        if (saved.file.after != handling::fileafter::old) {
            dialog->setpath(path);
            showcaption();
        }
        toolkit::showerror(this, writemessage(path, saved.file));
        return false;
    }
    dialog->setpath(path);
    showcaption();
    // The file holds the edits now; a copy left from an earlier session is no use any more,
    // unless the user left it for later: it holds other edits.
    if (!copies->leaves(path))
        handling::removerecovery(path);
    if (saved.file.inplace != handling::inplacereason::none)
        toolkit::shownotice(this, inplacemessage(path, saved.file));
    return true;
}

bool gui::save() {
    const QString path = held.path();
    try {
        return writeto(path);
    } catch (const std::exception&) {
        toolkit::showerror(this, writemessage(path, {}));
        return false;
    }
}

void gui::menusaveclick() {
    save();
}

void gui::menusaveasclick() {
    QString path;
    try {
        dialog->setpath(QString());
        dialog->showsave(this);
        path = dialog->path();
        // Until a save succeeds, the window stays on the file it holds.
        dialog->setpath(held.path());
        if (path.isEmpty())
            return;
        writeto(path);
    } catch (const std::exception&) {
        dialog->setpath(held.path());
        toolkit::showerror(this, writemessage(path, {}));
    }
}

bool gui::maybesave() {
    if (!held.ismodified() || held.path().isEmpty())
        return true;
    const question keep = savequestion(filename(held.path()));
    switch (toolkit::ask(this, keep.text, keep.buttons)) {
    case 0:
        return save();
    case 1:
        copies->discard();
        return true;
    default:
        return false;
    }
}

void gui::closeEvent(QCloseEvent* e) {
    if (maybesave())
        e->accept();
    else
        e->ignore();
}

void gui::update(int carnr) {
    if (carnr < 1 || carnr > held.carcount())
        return;
    showvehicle(carnr, false);
    vehicles->select(carnr);
}

void gui::showvehicle(int row, bool warn) {
    currentcar = row >= 1 && row <= held.carcount() ? row : 0;
    if (currentcar != 0) {
        QString caption = toolkit::totext(held.cell(row, handling::col::identifier));
        const std::string_view vehicleclass = held.cell(row, handling::col::vehicleclass);
        if (vehicleclass != "CAR")
            caption += QStringLiteral(" (") + toolkit::totext(vehicleclass) + QLatin1Char(')');
        titlelabel->setText(caption);
    }
    fields->show(currentcar);
    flags->show(currentcar, warn);
    emit vehicleshown(currentcar);
}

void gui::showcaption() {
    setWindowModified(held.ismodified());
    if (held.path().isEmpty()) {
        setWindowTitle(toolkit::applicationtitle());
        return;
    }
    // "[*]" marks where Qt shows the modified mark; one that a path holds is doubled to stay text.
    QString path = handling::pathshown(held.path());
    path.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - ") + path + QStringLiteral("[*]"));
}

void gui::menucompareclick() {
    dialog->setpath(QString());
    dialog->showopen(this);
    const QString path = dialog->path();
    // The other file is never the one the window holds.
    dialog->setpath(held.path());
    if (!path.isEmpty())
        comparewindow::compareto(this, held, *dialog, path);
}

void gui::menuaboutclick() {
    infowindows::showabout();
}

void gui::showboatinfoclick() {
    infowindows::showboattip();
}

} // namespace editor
