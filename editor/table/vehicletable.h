#pragma once

// Every vehicle of the document as one table row, in the file's order, for the table window.
// The model reads the document's cells each time a view asks and keeps none of them; each edit
// is an edit of the document.

#include "editor/document/fields.h"
#include "handling/handlingdata.h"

#include <QAbstractTableModel>

#include <utility>
#include <vector>

namespace editor {

class document;

// The table's columns: the identifier, then the 32 fields in the order of the file. Table
// column c shows the document's column c + 1; the handling::col names serve for both through
// these two.
constexpr int tablecolumncount = handling::fieldcount;
constexpr int tablecolumn(int doccolumn) {
    return doccolumn - 1;
}
constexpr int doccolumn(int tablecolumn) {
    return tablecolumn + 1;
}

class vehicletable : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell's range mark says (toolkit::rangewords), empty where it has none.
    static constexpr int markrole = Qt::UserRole + 1;

    explicit vehicletable(document& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // One undo step per cell, named as the form names it ("Gewicht von ADMIRAL"). Refused, with
    // false, for a text the cell cannot take (see editor::bytesfor).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The document's row of an index of this model, 0 for an invalid one; and back.
    static int rowof(const QModelIndex& index) { return index.isValid() ? index.row() + 1 : 0; }
    QModelIndex indexof(int row, int doccolumn) const { return index(row - 1, tablecolumn(doccolumn)); }

    const document& doc() const { return held; }

private:
    void cellschanged(const std::vector<std::pair<int, int>>& cells);

    document& held;
};

} // namespace editor
