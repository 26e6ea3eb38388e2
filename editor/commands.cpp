#include "editor/gui.h"

#include "editor/layout.h"
#include "editor/messages.h"
#include "editor/recent.h"
#include "editor/undo.h"

#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUndoStack>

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
    if (file.isEmpty())
        menuopenclick();
    else
        openpath(file);
}

void gui::menuopenclick() {
    if (!maybesave())
        return;
    dialog->setpath(QString());
    dialog->showopen(this);
    const QString path = dialog->path();
    // A cancelled dialog or a failed read leaves the window on the file it holds.
    dialog->setpath(heldpath);
    if (!path.isEmpty())
        openpath(path);
}

bool gui::openpath(const QString& path) {
    // Taken before the read: a write by another program during it shows as a change.
    const handling::filestamp stamp = handling::stampof(path);
    handling::fileresult result;
    if (!handling::loadfile(data, path, *this, result)) {
        toolkit::showerror(this, readmessage(path, result));
        return false;
    }
    heldpath = path;
    heldstamp = stamp;
    dialog->setpath(path);
    steps->clear();
    recentfiles->add(path);
    dialog->setfolder(QFileInfo(path).absolutePath());
    currentcar = 0;
    flagsedited = false;
    cardropdown->setEnabled(true);
    setmodified(false);
    showcaption();
    // Until a vehicle is shown, the title names none.
    titlelabel->clear();
    cardropdown->settext(QString::fromLatin1(firstvehicle));
    if (const int carnr = data.findcar(cardropdown->bytes()))
        update(carnr);
    return true;
}

void gui::takeover() {
    // A flag box the user changed gives the text its canonical form first; a text nobody
    // changed through a box stays as it is.
    flushflags(flagsedited);
    edited();
}

bool gui::writeto(const QString& path) {
    if (samefile(path, heldpath)) {
        const handling::filestamp now = handling::stampof(heldpath);
        if (now.exists && now != heldstamp) {
            const question overwrite = overwritequestion(filename(heldpath));
            if (toolkit::ask(this, overwrite.text, overwrite.buttons) != 0)
                return false;
        }
    }
    // savefile reports its own failures.
    if (!handling::savefile(data, path, *this))
        return false;
    heldpath = path;
    heldstamp = handling::stampof(path);
    dialog->setpath(path);
    steps->setClean();
    setmodified(false);
    showcaption();
    return true;
}

bool gui::save() {
    const QString path = heldpath;
    try {
        takeover();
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
        dialog->setpath(heldpath);
        if (path.isEmpty())
            return;
        takeover();
        writeto(path);
    } catch (const std::exception&) {
        dialog->setpath(heldpath);
        toolkit::showerror(this, writemessage(path, {}));
    }
}

void gui::cardropdownclick(int index) {
    flushflags();
    edited();
    // The list is sorted, so repeated identifiers stand together: the n-th of them is the n-th
    // row of that identifier.
    const QString chosen = cardropdown->itemText(index);
    int repeat = 0;
    for (int i = index - 1; i >= 0 && cardropdown->itemText(i) == chosen; --i)
        ++repeat;
    const std::string id = toolkit::tobytes(chosen);
    int carnr = data.findcar(id);
    for (; carnr != 0 && repeat > 0; --repeat)
        carnr = data.findcarafter(id, carnr);
    if (carnr != 0)
        update(carnr);
}

bool gui::maybesave() {
    if (!isWindowModified())
        return true;
    const question keep = savequestion(filename(heldpath));
    switch (toolkit::ask(this, keep.text, keep.buttons)) {
    case 0:
        return save();
    case 1:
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

namespace {

const layout::fieldrow& fieldrowof(int column) {
    for (const layout::fieldrow& row : layout::fieldtable)
        if (row.column == column)
            return row;
    return layout::fieldtable[0]; // every caller passes a field's column
}

} // namespace

QString gui::controltext(int c) const {
    return (this->*kindof(fieldrowof(c)).value)(c);
}

void gui::syncsteps() {
    for (const layout::fieldrow& row : layout::fieldtable)
        stepbase[row.column] = (this->*kindof(row).value)(row.column);
}

void gui::useredit(int c) {
    if (refreshing != 0)
        return;
    const QString before = stepbase[c], after = controltext(c);
    if (after == before)
        return;
    stepbase[c] = after;
    const QString name = stepnames[c] + QStringLiteral(" von ") + toolkit::totext(data.cell(currentcar, 1));
    steps->push(
        new fieldstep([this](int row, int column, const QString& value) { applystep(row, column, value); },
                      currentcar, c, before, after, name, fieldrowof(c).control != layout::kind::check));
}

void gui::closeflagstep() {
    if (!flagstepopen)
        return;
    flagstepopen = false;
    const int c = handling::flagscolumn;
    const QString before = stepbase[c], after = controltext(c);
    stepbase[c] = after;
    if (after == before)
        return;
    const QString name = flagstepname + QStringLiteral(" von ") + toolkit::totext(data.cell(currentcar, 1));
    steps->push(
        new fieldstep([this](int row, int column, const QString& value) { applystep(row, column, value); },
                      currentcar, c, before, after, name, false));
}

void gui::applystep(int row, int column, const QString& value) {
    if (row != currentcar)
        showvehicle(row);
    ++refreshing;
    (this->*kindof(fieldrowof(column)).setvalue)(column, value);
    --refreshing;
    if (column == handling::flagscolumn)
        flagsedited = false; // the text is the step's, not the boxes'
    stepbase[column] = controltext(column);
}

void gui::showvehicle(int row) {
    flushflags();
    edited();
    update(row);
    // The list names the vehicle, on its own entry among namesakes.
    const std::string id(data.cell(row, 1));
    int repeat = 0;
    for (int r = data.findcar(id); r != 0 && r != row; r = data.findcarafter(id, r))
        ++repeat;
    cardropdown->settext(toolkit::totext(id));
    if (cardropdown->currentIndex() >= 0)
        cardropdown->setCurrentIndex(cardropdown->currentIndex() + repeat);
}

void gui::setmodified(bool modified) {
    // Without a file there is nothing to save the edits into.
    setWindowModified(modified && !heldpath.isEmpty());
}

void gui::showcaption() {
    if (heldpath.isEmpty()) {
        setWindowTitle(toolkit::applicationtitle());
        return;
    }
    // "[*]" marks where Qt shows the modified mark; one that a path holds is doubled to stay text.
    QString path = heldpath;
    path.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - ") + path + QStringLiteral("[*]"));
}

void gui::menuaboutclick() {
    infowindows::showabout();
}

void gui::showboatinfoclick() {
    infowindows::showboattip();
}

} // namespace editor
