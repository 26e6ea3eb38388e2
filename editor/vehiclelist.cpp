#include "editor/vehiclelist.h"

#include "editor/document.h"
#include "editor/layout.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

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
    list->clearentries();
    // Each entry carries its row, so namesakes lead to their own rows without counting.
    list->addbytes(doc.carcount(), [this](qsizetype i) {
        const int row = int(i) + 1;
        return toolkit::byteentry{doc.cell(row, handling::col::identifier), row};
    });
    list->setEnabled(true);
}

int vehiclelist::rowat(int index) const {
    const int row = list->entrydata(index);
    return row == toolkit::combobox::nodata ? 0 : row;
}

int vehiclelist::find(const QString& text) const {
    return rowat(list->findentry(text));
}

void vehiclelist::select(int row) {
    const QString id = toolkit::totext(doc.cell(row, handling::col::identifier));
    list->settext(id);
    list->setCurrentIndex(list->findentry(id, row));
}

} // namespace editor
