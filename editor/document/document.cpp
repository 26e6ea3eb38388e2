#include "editor/document/document.h"

#include "editor/document/commands.h"

#include "editor/document/fields.h"
#include "handling/codepage.h"
#include "handling/columns.h"
#include "handling/load.h"
#include "handling/rowline.h"

#include <QUndoStack>

namespace editor {

document::document(QObject* parent) : QObject(parent), steps(new QUndoStack(this)) {}

document::~document() {
    // The stack goes with the document's children; its last signals must not reach views.
    steps->disconnect();
}

bool document::changedondisk() const {
    if (heldpath.isEmpty())
        return false;
    const handling::filestamp now = handling::stampof(heldpath);
    return now.exists && now != heldstamp;
}

handling::fileresult document::read(const QString& path, handling::handlingdata& into) {
    handling::fileresult result;
    handling::loadfile(into, path, result);
    return result;
}

const std::vector<handling::finding>& document::storederrors() const {
    if (!storedfound)
        storedfound = handling::checkfile(data, handling::checkbasis::stored, handling::checkscope::errors);
    return *storedfound;
}

handling::fileresult document::open(const QString& path) {
    storedfound.reset();
    // Taken before the read: a write by another program during it shows as a change.
    const handling::filestamp stamp = handling::stampof(path);
    const handling::fileresult result = read(path, data);
    if (!result.ok)
        return result;
    heldpath = path;
    heldstamp = stamp;
    steps->clear();
    savedcells.clear();
    restored = false;
    addedcars = 0;
    emit reloaded();
    emit statechanged();
    return result;
}

bool document::restore(std::string_view bytes) {
    storedfound.reset();
    if (!handling::loadbytes(data, bytes))
        return false;
    steps->clear();
    savedcells.clear();
    addedcars = 0;
    restored = true;
    emit reloaded();
    emit statechanged();
    return true;
}

document::saveresult document::save(const QString& path) {
    storedfound.reset();
    saveresult outcome;
    if (!handling::savefile(data, path, outcome.file, outcome.refused)) {
        // Bytes in place whose last sync or close failed are the file now, and its stamp is
        // ours; the edits stay unsaved, so that a Save can confirm them.
        if (outcome.file.after != handling::fileafter::old) {
            heldpath = path;
            heldstamp = handling::stampof(path);
            emit statechanged();
        }
        return outcome;
    }
    heldpath = path;
    heldstamp = handling::stampof(path);
    steps->setClean();
    savedcells.clear();
    restored = false;
    addedcars = 0;
    emit statechanged();
    return outcome;
}

void document::setcell(int row, int column, std::string_view text, bool merges, const QString& name) {
    if (row < 1 || row > data.carcount() || data.cell(row, column) == text)
        return;
    auto* step =
        new cellstep(*this, row, column, std::string(data.cell(row, column)), std::string(text), merges);
    step->setText((name.isEmpty() ? fieldname(column) : name) + QStringLiteral(" von ") +
                  handling::decodebytes(data.cell(row, handling::col::identifier)));
    steps->push(step);
}

void document::setcells(const std::vector<celledit>& edits, const QString& name) {
    std::vector<const celledit*> changing;
    for (const celledit& edit : edits)
        if (edit.row >= 1 && edit.row <= data.carcount() && data.cell(edit.row, edit.column) != edit.text)
            changing.push_back(&edit);
    if (changing.empty())
        return;
    auto* step = new QUndoCommand(name);
    for (const celledit* edit : changing)
        new cellstep(*this, edit->row, edit->column, std::string(data.cell(edit->row, edit->column)),
                     edit->text, false, step);
    steps->push(step);
}

int document::addcar(const std::string& line, const QString& name) {
    if (!handling::isvehicleline(line))
        return 0;
    const int count = data.carcount();
    const int slot = count > 0 ? data.carline(count) + 1 : data.linecount() + 1;
    auto* step = new carstep(*this, slot, line);
    step->setText(name);
    steps->push(step);
    return step->car();
}

void document::aligncolumns(const QString& name) {
    std::vector<linestep::line> lines;
    for (int row = 1; row <= data.carcount(); ++row) {
        std::string aligned = handling::rebuiltline(data, row);
        if (aligned != data.cell(row, 0))
            lines.push_back({row, std::string(data.cell(row, 0)), std::move(aligned)});
    }
    if (lines.empty())
        return;
    auto* step = new linestep(*this, std::move(lines));
    step->setText(name);
    steps->push(step);
}

void document::putlines(const std::vector<std::pair<int, std::string>>& lines) {
    const bool wasmodified = ismodified();
    for (const auto& [row, text] : lines) {
        // A line counts as a cell of its own for the modified state: back at its saved text, it
        // is no change.
        const auto key = std::make_pair(row, 0);
        const auto saved = savedcells.find(key);
        if (saved == savedcells.end())
            savedcells.emplace(key, std::string(data.cell(row, 0)));
        else if (saved->second == text)
            savedcells.erase(saved);
        data.setcell(row, 0, text);
    }
    storedfound.reset();
    if (ismodified() != wasmodified)
        emit statechanged();
}

int document::putcar(int slot, const std::string& line) {
    const bool wasmodified = ismodified();
    const int row = data.insertcar(slot, line);
    if (row == 0)
        return 0;
    storedfound.reset();
    ++addedcars;
    emit rowschanged(row);
    if (ismodified() != wasmodified)
        emit statechanged();
    return row;
}

void document::dropcar(int row) {
    if (row < 1 || row > data.carcount())
        return;
    const bool wasmodified = ismodified();
    data.removecar(row);
    storedfound.reset();
    --addedcars;
    emit rowschanged(row);
    if (ismodified() != wasmodified)
        emit statechanged();
}

void document::putcell(int row, int column, std::string_view text, bool revisit) {
    const bool wasmodified = ismodified();
    const auto key = std::make_pair(row, column);
    const auto saved = savedcells.find(key);
    if (saved == savedcells.end())
        savedcells.emplace(key, std::string(data.cell(row, column)));
    else if (saved->second == text)
        savedcells.erase(saved);
    data.setcell(row, column, text);
    emit cellchanged(row, column);
    if (revisit)
        emit stepped(row, column);
    if (ismodified() != wasmodified)
        emit statechanged();
}

} // namespace editor
