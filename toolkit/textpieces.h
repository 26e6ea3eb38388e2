#pragma once

#include <QAccessible>
#include <QString>

namespace toolkit {

enum class textside { at, before, after };

// What a one-line text interface answers for a boundary type at offset, the piece before it or
// the piece after it, with the piece's start and end: characters and words as
// QTextBoundaryFinder cuts them, a line, a sentence or a paragraph the whole text. At the end of
// the text the last piece but for characters; -1 stands for the end, an offset outside the text
// gives nothing at -1.
QString boundarytext(const QString& text, int offset, QAccessible::TextBoundaryType type, textside where,
                     int* start, int* end);

} // namespace toolkit
