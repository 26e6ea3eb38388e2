#include "editor/gui.h"

#include "editor/recent.h"

#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QFileInfo>

#include <exception>

namespace editor {

namespace {

const char* const firstvehicle = "ADMIRAL";

QString readfailure(const QString& path) {
    return QStringLiteral("Fehler beim lesen von ") + path + QLatin1Char('.');
}

QString writefailure(const QString& path) {
    return QStringLiteral("Fehler beim schreiben von ") + path + QLatin1Char('.');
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
    dialog->setpath(QString());
    dialog->showopen(this);
    const QString path = dialog->path();
    if (path.isEmpty())
        return;
    openpath(path);
}

void gui::openpath(const QString& path) {
    dialog->setpath(path);
    if (!handling::loadfile(data, path, *this)) {
        // Nothing was read and nothing changed. The path goes, as after a cancelled Open, so that
        // a later Save cannot overwrite the file that could not be read.
        toolkit::showerror(this, readfailure(path));
        dialog->setpath(QString());
        return;
    }
    recentfiles->add(path);
    dialog->setfolder(QFileInfo(path).absolutePath());
    currentcar = 0;
    cardropdown->setEnabled(true);
    setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - ") + path);
    cardropdown->settext(QString::fromLatin1(firstvehicle));
    if (const int carnr = data.findcar(cardropdown->bytes()))
        update(carnr);
}

void gui::menusaveclick() {
    const QString path = dialog->path();
    try {
        flagsave();
        edited();
        // savefile reports its own failures.
        handling::savefile(data, path, *this);
    } catch (const std::exception&) {
        toolkit::showerror(this, writefailure(path));
    }
}

void gui::menusaveasclick() {
    // Writes the table as it stands, without taking the shown values over first.
    try {
        dialog->setpath(QString());
        dialog->showsave(this);
        const QString path = dialog->path();
        if (path.isEmpty())
            return;
        handling::savefile(data, path, *this);
        setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - ") + path);
    } catch (const std::exception&) {
        toolkit::showerror(this, writefailure(dialog->path()));
    }
}

void gui::cardropdownclick() {
    edited();
    if (const int carnr = data.findcar(cardropdown->bytes()))
        update(carnr);
}

void gui::menuaboutclick() {
    infowindows::showabout();
}

void gui::showboatinfoclick() {
    infowindows::showboattip();
}

} // namespace editor
