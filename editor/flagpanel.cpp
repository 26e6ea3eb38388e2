/*
 * Ties the flag check boxes to the one hex text that a car keeps in the document's flags column. A
 * click gathers all the boxes into a new set and writes it to the cell, and the document's
 * cellchanged signal carries a new text back to the boxes. The row in shown steers both
 * directions; while it is 0 the boxes are disabled and nothing is written.
 */
#include "editor/flagpanel.h"

#include "editor/document.h"
#include "editor/layout.h"
#include "handling/columns.h"
#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

namespace editor {

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

flagpanel::flagpanel(document& doc, QWidget* client) : QObject(client), doc(doc) {
    for (const layout::flagrow& row : layout::flaglayout) {
        const handling::flaginfo& info = handling::flagtable[row.index - 1];
        auto* box = new toolkit::checkbox(utf8(info.caption), client);
        box->setObjectName(QStringLiteral("flag(%1)").arg(row.index));
        box->setGeometry(toolkit::pixels(row.left, row.top, row.width, layout::flagheight));
        if (*info.tooltip)
            box->setToolTip(utf8(info.tooltip));
        box->setAccessibleName(utf8(info.caption).trimmed());
        box->setAccessibleDescription(
            utf8(*info.tooltip ? info.tooltip : layout::findframe("Frame9")->caption));
        const int k = row.index;
        // Bound to clicked and not to toggled: setChecked in flagsrefresh raises toggled but not
        // clicked, so showing a car does not write to its cell.
        connect(box, &QAbstractButton::clicked, this, [this, k] { flagsave(k); });
        // A key that does not toggle the box still gives the flags text the boxes' form; Space
        // toggles, and its click is the edit.
        connect(box, &toolkit::checkbox::keypressed, this, [this, k](const QString& text) {
            if (text != QStringLiteral(" "))
                flagsave(k);
        });
        flags[k] = box;
    }
    connect(&doc, &document::cellchanged, this, &flagpanel::cellchanged);
    show(0, false);
}

void flagpanel::show(int row, bool warn) {
    // A row outside 1 to carcount counts as no car.
    shown = row >= 1 && row <= doc.carcount() ? row : 0;
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->setEnabled(shown != 0);
    if (!flagsrefresh() && warn)
        emit invalidtext();
}

bool flagpanel::flagsrefresh() {
    // With no car shown the set is empty yet valid, so the boxes clear without a warning. A text
    // that cannot be converted gives no set: the boxes clear too, but the result is false.
    const std::optional<handling::flagset> set =
        shown == 0 ? handling::flagset(0) : handling::hextoflags(doc.cell(shown, handling::col::flags));
    // flag(k) is bit k - 1, so flag(5) stands for hex 10.
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->setChecked(set && (*set & (handling::flagset(1) << (k - 1))));
    return set.has_value();
}

void flagpanel::flagsave(int clicked) {
    if (shown == 0)
        return;
    // The set is built from the boxes alone, not from the old text; clicked only gives the edit
    // its name.
    handling::flagset set = 0;
    for (int k = 1; k <= handling::flagcount; ++k)
        if (flags[k]->isChecked())
            set |= handling::flagset(1) << (k - 1);
    doc.setcell(shown, handling::col::flags, handling::flagstohex(set), false,
                utf8(handling::flagtable[clicked - 1].caption).trimmed());
}

void flagpanel::warnifinvalid() {
    if (shown != 0 && !handling::hextoflags(doc.cell(shown, handling::col::flags)))
        emit invalidtext();
}

void flagpanel::cellchanged(int row, int column) {
    if (row == shown && column == handling::col::flags)
        flagsrefresh();
}

} // namespace editor
