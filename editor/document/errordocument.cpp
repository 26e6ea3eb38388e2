// The document's errors: those of the stored lines, and those a Save would add, looked for in
// the edited lines alone where only values changed.
#include "editor/document/document.h"
#include "editor/document/kindfields.h"

namespace editor {

const std::vector<handling::finding>& document::storederrors() const {
    if (!storedfound) {
        storedfound = handling::checkfile(data, handling::checkbasis::stored, handling::checkscope::errors);
        kindedits.clear();
    }
    return *storedfound;
}

std::vector<handling::finding> document::namesakes() const {
    // A list that stops at its end may leave some out.
    if (!storedfound || (!storedfound->empty() && storedfound->back().rule == handling::findingrule::more))
        return handling::namesakes(data);
    std::vector<handling::finding> found;
    for (const handling::finding& f : *storedfound)
        if (f.rule == handling::findingrule::repeated)
            found.push_back(f);
    return found;
}

void document::lookbeforesave() const {
    if (savefoundat == revision && (savechanges || savefound))
        return;
    savechanges.reset();
    savefound.reset();
    // Edits of values change the findings of their own lines only: those are looked at anew.
    const std::vector<handling::finding>& stored = storederrors();
    if (!identifiersedited) {
        // The edited rows are those of the cells that differ from the file, while no row came or
        // went since; else every row that changed is looked for.
        std::vector<int> rows;
        for (const auto& [cell, text] : savedcells)
            if (!kindofcolumn(cell.second) && (rows.empty() || rows.back() != cell.first))
                rows.push_back(cell.first);
        savechanges = handling::errorchangesof(data, stored, kindedits, addedcars == 0 ? &rows : nullptr);
    }
    if (!savechanges)
        savefound = handling::checkfile(data, handling::checkbasis::saved, handling::checkscope::errors);
    savefoundat = revision;
}

std::vector<handling::finding> document::saveerrors() const {
    lookbeforesave();
    return savechanges ? handling::withchanges(*storedfound, *savechanges) : *savefound;
}

std::vector<handling::finding> document::addederrors() const {
    lookbeforesave();
    return savechanges ? handling::addederrors(*storedfound, *savechanges)
                       : handling::newerrors(*storedfound, *savefound);
}

} // namespace editor
