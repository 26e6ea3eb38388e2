#pragma once

// The comparison's entries of the bike, boat and aircraft lines, listed behind the vehicles'.

#include "editor/compare/comparemodel.h"
#include "editor/compare/comparetexts.h"
#include "handling/compare.h"
#include "handling/handlingdata.h"

#include <vector>

namespace editor {

// Each kind's values that differ and its lines found in one file only, kind by kind, as
// handling::comparekinds finds them: rows are the lines' slots, columns kind columns (a line
// alone has its kind's identifier column). Their numbers are added to found, for the status line.
std::vector<compareentry> kindentries(const handling::handlingdata& here, const handling::handlingdata& there,
                                      const handling::handlingdata* base, handling::comparison& found);

// Both counts together, for the status line.
inline comparecounts withkinds(const comparecounts& vehicles, const comparecounts& kinds) {
    return {vehicles.fields + kinds.fields, vehicles.conflicts + kinds.conflicts,
            vehicles.onlyhere + kinds.onlyhere, vehicles.onlythere + kinds.onlythere};
}

} // namespace editor
