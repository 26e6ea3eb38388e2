#include "editor/vehiclelist.h"

#include "editor/document.h"
#include "editor/layout.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemView>

namespace editor {

vehiclelist::vehiclelist(document& doc, QWidget* client)
    : QObject(client), doc(doc), list(new toolkit::combobox(client)) {
    const layout::box& at = layout::cardropdown;
    list->setObjectName(QStringLiteral("cardropdown"));
    toolkit::place(list, at.left, at.top, at.width, at.height);
    list->setsorted(true);
    list->setchoosesonenter(true);
    list->settext(QString::fromUtf8(layout::cardropdowntext));
    list->setEnabled(false);
    list->setAccessibleName(QStringLiteral("Fahrzeug"));
    list->view()->setAccessibleName(list->accessibleName()); // the open list
    connect(list, &toolkit::combobox::chosen, this, [this](int index) {
        if (const int row = rowat(index))
            emit chosen(row);
    });
}

void vehiclelist::fill() {
    QStringList names;
    names.reserve(doc.carcount());
    for (int row = 1; row <= doc.carcount(); ++row)
        names.append(toolkit::totext(doc.cell(row, handling::col::identifier)));
    list->clearentries();
    list->additems(std::move(names));
    list->setEnabled(true);
}

int vehiclelist::rowat(int index) const {
    // The list is sorted, so namesakes stand together: the n-th of them is the n-th row of that
    // identifier.
    const QString chosen = list->itemText(index);
    int repeat = 0;
    for (int i = index - 1; i >= 0 && list->itemText(i) == chosen; --i)
        ++repeat;
    const std::string id = toolkit::tobytes(chosen);
    int row = doc.table().findcar(id);
    for (; row != 0 && repeat > 0; --repeat)
        row = doc.table().findcarafter(id, row);
    return row;
}

int vehiclelist::find(const QString& text) const {
    return doc.table().findcar(toolkit::tobytes(text));
}

void vehiclelist::select(int row) {
    const std::string id(doc.cell(row, handling::col::identifier));
    int repeat = 0;
    for (int r = doc.table().findcar(id); r != 0 && r != row; r = doc.table().findcarafter(id, r))
        ++repeat;
    list->settext(toolkit::totext(id));
    if (list->currentIndex() >= 0)
        list->setCurrentIndex(list->currentIndex() + repeat);
}

} // namespace editor
