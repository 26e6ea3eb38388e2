#pragma once

// The errors a Save would give, from the errors of the lines as stored and a look at the lines
// the edits change alone. Included by the editor and tests.

#include "handling/check.h"
#include "handling/handlingdata.h"

#include <optional>
#include <vector>

namespace handling {

// What checkfile(data, checkbasis::saved, checkscope::errors) finds, from stored, the errors of
// the lines as the line store held them (checkbasis::stored), and a new look at the lines that
// differ from those: the edited rows' lines and the slots in changed (lines set in place since
// stored was found). For edits of values only: the caller knows that no identifier, first byte
// or end of a line changed and no line came or went since stored was found. nullopt where the
// lines' own look cannot tell (lone CRs, glued lines, a capped list, many lines changed), for
// the whole check to answer.
std::optional<std::vector<finding>>
saveerrorsfrom(const handlingdata& data, const std::vector<finding>& stored, std::vector<int> changed);

} // namespace handling
