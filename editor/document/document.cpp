#include "editor/document/document.h"

#include "editor/document/commands.h"

#include "editor/document/fields.h"
#include "editor/document/kindfields.h"
#include "handling/codepage.h"
#include "handling/columns.h"
#include "handling/load.h"
#include "handling/rowline.h"

#include <QUndoStack>

#include <algorithm>

namespace editor {

namespace {

// Counts a running step for as long as it lives.
struct running {
    int& count;
    explicit running(int& count) : count(count) { ++count; }
    ~running() { --count; }
    running(const running&) = delete;
    running& operator=(const running&) = delete;
};

} // namespace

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

handling::fileresult document::open(const QString& path) {
    storedfound.reset();
    kindlines.reset();
    ++revision;
    // Taken before the read: a write by another program during it shows as a change.
    const handling::filestamp stamp = handling::stampof(path);
    const handling::fileresult result = read(path, data);
    if (!result.ok)
        return result;
    heldpath = path;
    heldstamp = stamp;
    steps->clear();
    savedcells.clear();
    identifiersedited = false;
    restored = false;
    addedcars = 0;
    emit reloaded();
    emit statechanged();
    return result;
}

bool document::restore(std::string_view bytes) {
    storedfound.reset();
    kindlines.reset();
    ++revision;
    if (!handling::loadbytes(data, bytes))
        return false;
    steps->clear();
    savedcells.clear();
    identifiersedited = false;
    addedcars = 0;
    restored = true;
    emit reloaded();
    emit statechanged();
    return true;
}

document::saveresult document::save(const QString& path) {
    // What the look before this Save found in the lines it writes is what the stored lines hold
    // once it is done.
    std::optional<std::vector<handling::finding>> written;
    if (savefoundat == revision && savechanges && storedfound)
        written = handling::withchanges(std::move(*storedfound), std::move(*savechanges));
    else if (savefoundat == revision && savefound)
        written = std::move(savefound);
    storedfound.reset();
    savechanges.reset();
    savefound.reset();
    ++revision;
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
    storedfound = std::move(written);
    kindedits.clear();
    identifiersedited = false;
    emit statechanged();
    return outcome;
}

void document::undo() {
    // Nothing to undo leaves an open editor as it is.
    if (refuses("undo") || !steps->canUndo())
        return;
    emit abouttostep();
    const running step(busy);
    steps->undo();
}

void document::redo() {
    if (refuses("redo") || !steps->canRedo())
        return;
    emit abouttostep();
    const running step(busy);
    steps->redo();
}

bool document::refuses(const char* what) const {
    if (busy == 0)
        return false;
    // A view that writes while it follows a step would push into the stack that runs it: the
    // step it replaces could be the one running.
    qWarning("document: %s refused while an undo step runs", what);
    return true;
}

void document::setcell(int row, int column, std::string_view text, bool merges, const QString& name) {
    if (refuses("edit"))
        return;
    if (row < 1 || row > rowcount(column) || cell(row, column) == text || !fits(row, column, text))
        return;
    auto* step = new cellstep(*this, row, column, std::string(cell(row, column)), std::string(text), merges);
    const int id = kindofcolumn(column) ? kindidentifier(column) : handling::col::identifier;
    step->setText((name.isEmpty() ? fieldname(column) : name) + QStringLiteral(" von ") +
                  handling::decodebytes(cell(row, id)));
    steps->push(step);
}

std::vector<std::size_t> document::setcells(const std::vector<celledit>& edits, const QString& name) {
    std::vector<std::size_t> noplace;
    if (refuses("edit"))
        return noplace;
    // Each kind line as the edits before leave it, by its identifier column and row: the steps
    // put their tokens in the same order.
    std::map<std::pair<int, int>, std::string> kindlines;
    std::vector<const celledit*> changing;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const celledit& edit = edits[i];
        if (edit.row < 1 || edit.row > rowcount(edit.column) || cell(edit.row, edit.column) == edit.text)
            continue;
        if (const auto kind = kindofcolumn(edit.column)) {
            const auto key = std::make_pair(kindidentifier(edit.column), edit.row);
            auto line = kindlines.find(key);
            if (line == kindlines.end())
                line = kindlines.emplace(key, data.fileline(kindslot(*kind, edit.row))).first;
            auto put = handling::puttoken(line->second, kindvalue(edit.column) + 1, edit.text);
            if (!put) {
                noplace.push_back(i);
                continue;
            }
            line->second = std::move(*put);
        }
        changing.push_back(&edit);
    }
    if (changing.empty())
        return noplace;
    auto* step = new manystep(*this, name);
    for (const celledit* edit : changing)
        new cellstep(*this, edit->row, edit->column, std::string(cell(edit->row, edit->column)), edit->text,
                     false, step);
    steps->push(step);
    return noplace;
}

int document::addcar(const std::string& line, const QString& name) {
    if (refuses("edit") || !handling::isvehicleline(line))
        return 0;
    const int count = data.carcount();
    const int slot = count > 0 ? data.carline(count) + 1 : data.linecount() + 1;
    auto* step = new carstep(*this, slot, line);
    step->setText(name);
    steps->push(step);
    return step->car();
}

void document::aligncolumns(const QString& name) {
    if (refuses("edit"))
        return;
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
    const running step(busy);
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
    ++revision;
    emit linesput(lines);
    if (ismodified() != wasmodified)
        emit statechanged();
}

void document::putkindline(int slot, const std::string& line) {
    const running step(busy);
    const bool wasmodified = ismodified();
    if (line.empty()) {
        data.removeline(slot);
        --addedcars;
    } else if (data.insertline(slot, line)) {
        ++addedcars;
    } else {
        return;
    }
    storedfound.reset();
    kindlines.reset();
    ++revision;
    // No vehicle row moved, but every view of a kind's rows starts anew.
    emit rowschanged(data.carcount() + 1);
    if (ismodified() != wasmodified)
        emit statechanged();
}

int document::putcar(int slot, const std::string& line, bool revisit) {
    const running step(busy);
    const bool wasmodified = ismodified();
    const int row = data.insertcar(slot, line);
    if (row == 0)
        return 0;
    storedfound.reset();
    kindlines.reset();
    ++revision;
    ++addedcars;
    emit rowschanged(row);
    if (revisit)
        emit stepped(row, handling::col::identifier);
    if (ismodified() != wasmodified)
        emit statechanged();
    return row;
}

void document::dropcar(int row) {
    if (row < 1 || row > data.carcount())
        return;
    const running step(busy);
    const bool wasmodified = ismodified();
    data.removecar(row);
    storedfound.reset();
    kindlines.reset();
    ++revision;
    --addedcars;
    emit rowschanged(row);
    if (ismodified() != wasmodified)
        emit statechanged();
}

void document::putcell(int row, int column, std::string_view text, bool revisit) {
    const running step(busy);
    const bool wasmodified = ismodified();
    const auto key = std::make_pair(row, column);
    const auto saved = savedcells.find(key);
    if (saved == savedcells.end())
        savedcells.emplace(key, std::string(cell(row, column)));
    else if (saved->second == text)
        savedcells.erase(saved);
    if (const auto kind = kindofcolumn(column)) {
        // The line keeps every byte but the token's; the writer writes it as the store holds it.
        const int slot = kindslot(*kind, row);
        if (const auto line = handling::puttoken(data.fileline(slot), kindvalue(column) + 1, text))
            data.setfileline(slot, *line);
        kindedits.push_back(slot);
        identifiersedited = identifiersedited || kindvalue(column) == 0;
    } else {
        data.setcell(row, column, text);
        identifiersedited = identifiersedited || column == handling::col::identifier;
    }
    ++revision;
    emit cellchanged(row, column);
    if (many) {
        manycells.emplace_back(row, column);
        return;
    }
    emit cellschanged({{row, column}});
    if (revisit)
        emit stepped(row, column);
    if (ismodified() != wasmodified)
        emit statechanged();
}

void document::beginmany() {
    many = true;
    modifiedbefore = ismodified();
    manycells.clear();
}

void document::endmany(bool revisit) {
    many = false;
    std::vector<std::pair<int, int>> cells;
    cells.swap(manycells);
    if (cells.empty())
        return;
    emit cellschanged(cells);
    // An undo walks the cells backwards: the first of the step is the first in the file.
    if (revisit) {
        const std::pair<int, int> first = *std::min_element(cells.begin(), cells.end());
        emit stepped(first.first, first.second);
    }
    if (ismodified() != modifiedbefore)
        emit statechanged();
}

} // namespace editor
