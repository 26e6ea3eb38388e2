/*
 * Fills a sorted list with one entry per document row and translates between entries and rows both
 * ways. Rows that the file check reports as repeated get their line number in the text, which
 * makes it unique, and markedrows leads from it to the row. The remaining entries show the bare
 * identifier, so rowat() and select() tell namesakes apart by counting unmarked rows in table
 * order. Both rely on the marks of the last fill().
 */
#include "editor/vehiclelist.h"

#include "editor/document.h"
#include "editor/layout.h"
#include "handling/check.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

#include <new>

namespace editor {

vehiclelist::vehiclelist(document& doc, QWidget* client)
    : QObject(client), doc(doc), list(new toolkit::combobox(client)) {
    const layout::box& at = layout::cardropdown;
    list->setObjectName(QStringLiteral("cardropdown"));
    list->setGeometry(toolkit::pixels(at.left, at.top, at.width, at.height));
    list->setsorted(true);
    list->setchoosesonenter(true);
    list->settext(QString::fromUtf8(layout::cardropdowntext));
    list->setEnabled(false);
    list->setAccessibleName(QStringLiteral("Fahrzeug"));
    connect(list, &toolkit::combobox::chosen, this, [this](int index) {
        if (const int row = rowat(index))
            emit chosen(row);
    });
}

void vehiclelist::fill() {
    // The marks must be renewed before the names are built, because entrytext() words each entry
    // by overwritten.
    overwritten.clear();
    markedrows.clear();
    try {
        for (const handling::finding& found : handling::checkfile(doc.table()))
            if (found.rule == handling::findingrule::repeated)
                overwritten.insert(found.row, found.line);
    } catch (const std::bad_alloc&) {
        // The marks only tell; without them every entry still leads to its own row.
        overwritten.clear();
    }
    QStringList names;
    names.reserve(doc.carcount());
    for (int row = 1; row <= doc.carcount(); ++row) {
        names.append(entrytext(row));
        if (overwritten.contains(row))
            markedrows.insert(names.back(), row);
    }
    list->clearentries();
    list->additems(std::move(names));
    list->setEnabled(true);
}

QString vehiclelist::entrytext(int row) const {
    const QString id = toolkit::totext(doc.cell(row, handling::col::identifier));
    const auto line = overwritten.constFind(row);
    return line == overwritten.cend()
               ? id
               : QStringLiteral("%1 (Zeile %2, vom Spiel überschrieben)").arg(id).arg(*line);
}

// Gives the n-th unmarked row of id, n counted from 0, or 0 when they run out. With rows 3, 8 and
// 12 sharing an identifier and 3 marked, n = 1 passes 3 uncounted, uses up the count on 8 and
// returns 12.
int vehiclelist::unmarkedrow(const std::string& id, int n) const {
    int row = doc.table().findcar(id);
    for (; row != 0; row = doc.table().findcarafter(id, row))
        if (!overwritten.contains(row) && n-- == 0)
            break;
    return row;
}

int vehiclelist::rowat(int index) const {
    const QString chosen = list->itemText(index);
    if (const auto marked = markedrows.constFind(chosen); marked != markedrows.cend())
        return *marked;
    // The list is sorted, so namesakes stand together: the n-th of them is the n-th row of that
    // identifier that bears no mark.
    int repeat = 0;
    for (int i = index - 1; i >= 0 && list->itemText(i) == chosen; --i)
        ++repeat;
    return unmarkedrow(toolkit::tobytes(chosen), repeat);
}

// The marks play no part here, so a bare identifier can lead to a marked row.
int vehiclelist::find(const QString& text) const {
    return doc.table().findcar(toolkit::tobytes(text));
}

void vehiclelist::select(int row) {
    const std::string id(doc.cell(row, handling::col::identifier));
    // A marked entry is the only one of its text; among the others, count the namesakes before.
    int repeat = 0;
    if (!overwritten.contains(row))
        for (int r = doc.table().findcar(id); r != 0 && r != row; r = doc.table().findcarafter(id, r))
            repeat += overwritten.contains(r) ? 0 : 1;
    list->settext(entrytext(row));
    // Counts on settext having landed on the first of equal entries; repeat then steps to the
    // row's own.
    if (list->currentIndex() >= 0)
        list->setCurrentIndex(list->currentIndex() + repeat);
}

} // namespace editor
