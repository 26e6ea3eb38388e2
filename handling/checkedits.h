#pragma once

// The errors a Save would give, from the errors of the lines as stored and a look at the lines
// the edits change alone. Included by the editor and tests.

#include "handling/check.h"
#include "handling/handlingdata.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace handling {

// What a Save changes in the errors of the lines as stored.
struct errorchanges {
    // Each changed line the list shows, in the order of the lines, with all its findings.
    std::vector<std::pair<int, std::vector<finding>>> lines;
    std::size_t size = 0; // the bytes a Save writes
    long long listed = 0; // findings the list shows more (or fewer) than before
    long long beyond = 0; // findings a capped list counts past its end
};

// How a Save would change stored, the errors of the lines as the line store held them
// (checkfile(data, checkbasis::stored, checkscope::errors)), from a look at the lines that differ
// from those alone: the edited rows' lines and the slots in changed (lines set in place since
// stored was found). For edits of values only: the caller knows that no identifier, first byte
// or end of a line changed and no line came or went since stored was found. nullopt where the
// lines' own look cannot tell (lone CRs, glued lines, a capped list that would shrink, many
// lines changed), for the whole check to answer.
// rows, where given, are the edited vehicle rows, so that the others need no look.
std::optional<errorchanges> errorchangesof(const handlingdata& data, const std::vector<finding>& stored,
                                           std::vector<int> changed, const std::vector<int>* rows = nullptr);

// What checkfile(data, checkbasis::saved, checkscope::errors) finds: stored with the changes put
// in, in place where a line keeps its number of findings.
std::vector<finding> withchanges(std::vector<finding> stored, errorchanges changes);

// newerrors(stored, withchanges(stored, changes)), without the whole list where it can.
std::vector<finding> addederrors(const std::vector<finding>& stored, const errorchanges& changes);

} // namespace handling
