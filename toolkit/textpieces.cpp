#include "toolkit/textpieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace toolkit {

namespace {

// Where a text is cut into pieces of a boundary type: 0, the end, and between them every
// character or word boundary; a line, a sentence or a paragraph is the whole text, which is one
// line. Qt's own textAtOffset loops for ever at the end of a text, where QTextBoundaryFinder has
// no next boundary, so every boundary is answered here.
QList<int> cutsof(const QString& text, QAccessible::TextBoundaryType type) {
    const int size = static_cast<int>(text.size());
    QList<int> cuts{0};
    if (type == QAccessible::CharBoundary || type == QAccessible::WordBoundary) {
        const bool words = type == QAccessible::WordBoundary;
        QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < size; at = finder.toNextBoundary())
            if (!words || finder.boundaryReasons() &
                              (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
                cuts.append(static_cast<int>(at));
    }
    if (size > 0)
        cuts.append(size);
    return cuts;
}

// The piece of text at offset: the one it starts or stands in; at the end the last piece, but
// for characters, where there is none.
std::pair<int, int> pieceat(const QList<int>& cuts, int offset, QAccessible::TextBoundaryType type) {
    const int size = cuts.last();
    if (offset >= size)
        return type == QAccessible::CharBoundary || cuts.size() < 2 ? std::pair(size, size)
                                                                    : std::pair(cuts[cuts.size() - 2], size);
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), offset);
    return {*(after - 1), *after};
}

} // namespace

QString boundarytext(const QString& text, int offset, QAccessible::TextBoundaryType type, textside where,
                     int* start, int* end) {
    const int size = static_cast<int>(text.size());
    if (offset == -1)
        offset = size;
    *start = *end = -1;
    if (offset < 0 || offset > size)
        return QString();
    const QList<int> cuts = cutsof(text, type);
    std::pair<int, int> piece = pieceat(cuts, offset, type);
    if (where == textside::before) {
        const auto first = std::lower_bound(cuts.begin(), cuts.end(), piece.first);
        piece = first == cuts.begin() ? std::pair(0, 0) : std::pair(*(first - 1), piece.first);
    } else if (where == textside::after) {
        const auto last = std::upper_bound(cuts.begin(), cuts.end(), piece.second);
        piece = last == cuts.end() ? std::pair(size, size) : std::pair(piece.second, *last);
    }
    *start = piece.first;
    *end = piece.second;
    return text.mid(piece.first, piece.second - piece.first);
}

} // namespace toolkit
