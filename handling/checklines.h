#pragma once

// The check of one of the game's lines, and the list its findings go to. Included by the check
// only.

#include "handling/check.h"
#include "handling/gamelines.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace handling {

// Findings in order up to maxfindings; those after are counted.
struct collector {
    std::vector<finding> list;
    long long more = 0;
    bool moreerror = false;
    int moreline = 0;

    void add(finding&& f) {
        if (list.size() < maxfindings) {
            list.push_back(std::move(f));
            return;
        }
        if (more++ == 0)
            moreline = f.line;
        moreerror = moreerror || f.kind == findingkind::error;
    }
    void addmore(const collector& other) {
        if (other.more == 0)
            return;
        if (more == 0)
            moreline = other.moreline;
        more += other.more;
        moreerror = moreerror || other.moreerror;
    }
};

// A finding of rule at line, with its kind.
finding makefinding(int line, int row, findingrule rule);

// The findings of read's line index, in the order of their columns.
void checkgameline(const gamelines& read, int index, checkscope scope, collector& found);
// The same for one line g on its own: lastline is the first line of the last vehicle line of
// g's slot (a namesake's), before the vehicle line before a line of blanks (nullptr for none).
void checkline(const gameline& g, int lastline, const gameline* before, checkscope scope, collector& found);

} // namespace handling
