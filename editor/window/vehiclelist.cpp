#include "editor/window/vehiclelist.h"

#include "editor/document/document.h"
#include "editor/document/layout.h"
#include "editor/words/messages.h"
#include "handling/check.h"
#include "handling/columns.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

#include <map>
#include <new>
#include <string>
#include <string_view>

namespace editor {

vehiclelist::vehiclelist(document& doc, QWidget* client)
    : QObject(client), doc(doc), list(new toolkit::combobox(client)) {
    const layout::box& at = layout::cardropdown;
    list->setObjectName(QStringLiteral("cardropdown"));
    toolkit::place(list, at.left, at.top, at.width, at.height);
    list->setsorted(true);
    list->setchoosesonenter(true);
    list->setcompletes(true);
    connect(list, &toolkit::combobox::nomatch, this,
            [this](const QString& typed) { toolkit::announce(list, nomatchmessage(typed)); });
    list->settext(QString::fromUtf8(layout::cardropdowntext));
    list->setEnabled(false);
    list->setAccessibleName(QStringLiteral("Fahrzeug"));
    list->setlistname(list->accessibleName());
    connect(list, &toolkit::combobox::chosen, this, [this](int index) {
        if (const int row = rowat(index))
            emit chosen(row);
    });
    // Before the window's own handlers, which look vehicles up in the list.
    connect(&doc, &document::reloaded, this, &vehiclelist::fill);
    connect(&doc, &document::rowschanged, this, &vehiclelist::fill);
    connect(list, &toolkit::combobox::opening, this, &vehiclelist::fitpopup);
}

void vehiclelist::fill() {
    overwritten.clear();
    try {
        for (const handling::finding& found : doc.namesakes())
            overwritten.insert(found.row, found.line);
    } catch (const std::bad_alloc&) {
        // The marks only tell; without them every entry still leads to its own row.
        overwritten.clear();
    }
    // The marked entries' bytes, alive until the list has taken them.
    std::map<int, std::string> marked;
    for (auto line = overwritten.cbegin(); line != overwritten.cend(); ++line)
        marked[line.key()] = toolkit::tobytes(entrytext(line.key()));
    list->clearentries();
    // Each entry carries its row, so namesakes lead to their own rows without counting.
    list->addbytes(doc.carcount(), [&](qsizetype i) {
        const int row = int(i) + 1;
        const auto mark = marked.find(row);
        return toolkit::byteentry{mark == marked.end() ? doc.cell(row, handling::col::identifier)
                                                       : std::string_view(mark->second),
                                  row};
    });
    list->setEnabled(true);
    // Measured when the list opens: the open list is made then, not at every Open.
    fitted = false;
}

void vehiclelist::fitpopup() {
    if (fitted)
        return;
    fitted = true;
    // The long entries are the marked ones; of the others the longest identifier is enough.
    QAbstractItemView* const view = list->openlist();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    std::size_t longest = 0;
    int longrow = 0;
    for (int row = 1; row <= doc.carcount(); ++row)
        if (const std::size_t size = doc.cell(row, handling::col::identifier).size(); size > longest) {
            longest = size;
            longrow = row;
        }
    if (longrow > 0)
        widest = metrics.horizontalAdvance(entrytext(longrow));
    for (auto line = overwritten.cbegin(); line != overwritten.cend(); ++line)
        widest = std::max(widest, metrics.horizontalAdvance(entrytext(line.key())));
    const int margins = 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16 +
                        view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setMinimumWidth(widest > 0 ? widest + margins : 0);
}

int vehiclelist::rowat(int index) const {
    const int row = list->entrydata(index);
    return row == toolkit::combobox::nodata ? 0 : row;
}

QString vehiclelist::entrytext(int row) const {
    const QString id = toolkit::totext(doc.cell(row, handling::col::identifier));
    const auto line = overwritten.constFind(row);
    return line == overwritten.cend()
               ? id
               : QStringLiteral("%1 (Zeile %2, vom Spiel überschrieben)").arg(id).arg(*line);
}

int vehiclelist::find(const QString& text) const {
    // By the table, not the list: the first of namesakes may be a marked entry.
    return doc.table().findcar(toolkit::tobytes(text));
}

void vehiclelist::select(int row) {
    const QString text = entrytext(row);
    list->settext(text);
    list->setCurrentIndex(list->findentry(text, row));
}

} // namespace editor
