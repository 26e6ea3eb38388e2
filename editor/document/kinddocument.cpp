// The document's bike, boat and aircraft lines: their rows, their cells, a line added.
#include "editor/document/commands.h"
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "handling/columns.h"

#include <QUndoStack>

#include <algorithm>

namespace editor {

std::string_view document::cell(int row, int column) const {
    const auto kind = kindofcolumn(column);
    // A vehicle column goes straight to the table. For a kind column the token index is one above
    // the column's k: the identifier, k 0, is token 1, and bike value 5, column 69, is token 6.
    // fits counts the same way.
    if (!kind)
        return data.cell(row, column);
    const int slot = kindslot(*kind, row);
    return slot == 0 ? std::string_view() : handling::linetoken(data.fileline(slot), kindvalue(column) + 1);
}

const std::vector<int>& document::kindslots(handling::linekind kind) const {
    // One search fills the slots of all kinds. The reference returned points into that cache, so
    // it must not be held across a change that drops kindlines.
    if (!kindlines)
        kindlines = handling::allkindslots(data);
    return (*kindlines)[handling::kindindex(kind)];
}

int document::kindcount(handling::linekind kind) const {
    return static_cast<int>(kindslots(kind).size());
}

int document::kindslot(handling::linekind kind, int row) const {
    const std::vector<int>& held = kindslots(kind);
    return row >= 1 && row <= static_cast<int>(held.size()) ? held[static_cast<std::size_t>(row - 1)] : 0;
}

int document::kindrowofslot(handling::linekind kind, int slot) const {
    const std::vector<int>& held = kindslots(kind);
    // Needs the slots in ascending order. With slots 210, 211 and 215, slot 211 gives row 2, while
    // 213 lands on 215, is not equal and gives 0.
    const auto at = std::lower_bound(held.begin(), held.end(), slot);
    return at != held.end() && *at == slot ? static_cast<int>(at - held.begin()) + 1 : 0;
}

document::unsaved document::unsavedcount() const {
    unsaved count;
    for (const auto& [cell, was] : savedcells)
        if (kindofcolumn(cell.second))
            ++count.values;
        else if (cell.second != 0)
            ++count.fields;
    count.added = addedcars;
    return count;
}

bool document::fits(int row, int column, std::string_view text) const {
    const auto kind = kindofcolumn(column);
    // A trial run: puttoken builds the changed line, and only whether it succeeded is used.
    return !kind ||
           handling::puttoken(data.fileline(kindslot(*kind, row)), kindvalue(column) + 1, text).has_value();
}

int document::rowcount(int column) const {
    const auto kind = kindofcolumn(column);
    return kind ? kindcount(*kind) : data.carcount();
}

int document::kindrowof(handling::linekind kind, int car) const {
    if (car < 1 || car > data.carcount())
        return 0;
    const std::string_view id = data.cell(car, handling::col::identifier);
    const int column = kindcolumn(kind, 0);
    // Goes through the rows from the top, so of several lines with one identifier the first
    // answers.
    for (int row = 1; row <= kindcount(kind); ++row)
        if (cell(row, column) == id)
            return row;
    return 0;
}

std::optional<handling::linekind> document::kindwithline(int car) const {
    for (handling::linekind kind : handling::linekinds)
        if (kindrowof(kind, car) != 0)
            return kind;
    return std::nullopt;
}

int document::carofkind(handling::linekind kind, int row) const {
    const std::string_view id = cell(row, kindcolumn(kind, 0));
    // A row without a line has an empty identifier, which is not looked up.
    return id.empty() ? 0 : data.findcar(id);
}

bool document::addkindline(const std::string& line, const QString& name) {
    const auto kind = handling::kindofline(line);
    if (refuses("edit") || !kind)
        return false;
    const int count = kindcount(*kind);
    // With the kind's last line at slot 215 the new one gets 216; without one it goes behind the
    // last line of the file.
    const int slot = count > 0 ? kindslot(*kind, count) + 1 : data.linecount() + 1;
    auto* step = new kindlinestep(*this, slot, line);
    step->setText(name);
    // push runs the step's redo at once and takes ownership of the step, so its text is set
    // before.
    steps->push(step);
    return true;
}

} // namespace editor
