/*
 * Compares the lines of one kind after another and gathers the findings twice: as entries in the
 * order they are listed, and appended to found, which keeps what it held.
 */
#include "editor/compare/comparekinds.h"

#include "editor/document/kindfields.h"
#include "handling/kindlines.h"

namespace editor {

std::vector<compareentry> kindentries(const handling::handlingdata& here, const handling::handlingdata& there,
                                      const handling::handlingdata* base, handling::comparison& found) {
    std::vector<compareentry> entries;
    for (handling::linekind kind : handling::linekinds) {
        handling::comparison each = handling::comparekinds(here, there, base, kind);
        for (handling::fielddiff d : each.fields) {
            // Changed before d is copied twice, so found and the entry name the same field and the
            // kind can be told from the column.
            d.column = kindcolumn(kind, d.column);
            found.fields.push_back(d);
            entries.push_back({compareentry::field, d, 0});
        }
        handling::fielddiff line;
        line.column = kindcolumn(kind, 0);
        // Without a base no line counts as new, and newhere and newthere are not read.
        for (std::size_t k = 0; k < each.onlyhere.size(); ++k)
            entries.push_back({compareentry::onlyhere, line, each.onlyhere[k], base && each.newhere[k]});
        for (std::size_t k = 0; k < each.onlythere.size(); ++k)
            entries.push_back({compareentry::onlythere, line, each.onlythere[k], base && each.newthere[k]});
        found.onlyhere.insert(found.onlyhere.end(), each.onlyhere.begin(), each.onlyhere.end());
        found.onlythere.insert(found.onlythere.end(), each.onlythere.begin(), each.onlythere.end());
    }
    return entries;
}

} // namespace editor
