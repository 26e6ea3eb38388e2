#include "editor/document/document.h"

#include "editor/document/fields.h"
#include "handling/codepage.h"
#include "handling/columns.h"
#include "handling/load.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace editor {

// One edit of one cell: the text before and after. The first redo is the edit itself, which the
// views have already shown; later ones, and undo, bring the cell into sight.
class cellstep : public QUndoCommand {
public:
    cellstep(document& doc, int row, int column, std::string before, std::string after, bool merges,
             QUndoCommand* parent = nullptr)
        : QUndoCommand(parent), doc(doc), row(row), column(column), before(std::move(before)),
          after(std::move(after)), merges(merges) {}

    int id() const override { return merges ? column : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const cellstep*>(other);
        if (!next->merges || next->row != row || next->column != column)
            return false;
        after = next->after;
        setObsolete(after == before);
        return true;
    }
    void undo() override { doc.putcell(row, column, before, true); }
    void redo() override {
        doc.putcell(row, column, after, !first);
        first = false;
    }

private:
    document& doc;
    int row;
    int column;
    std::string before;
    std::string after;
    bool merges;
    bool first = true;
};

// A vehicle added: its line and the slot it goes into. The row it becomes stays the same for
// every redo, since later steps come off the stack first.
class carstep : public QUndoCommand {
public:
    carstep(document& doc, int slot, std::string line) : doc(doc), slot(slot), line(std::move(line)) {}
    void undo() override { doc.dropcar(row); }
    void redo() override {
        row = doc.putcar(slot, line);
        if (!first)
            emit doc.stepped(row, handling::col::identifier);
        first = false;
    }
    int car() const { return row; }

private:
    document& doc;
    int slot;
    std::string line;
    int row = 0;
    bool first = true;
};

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
