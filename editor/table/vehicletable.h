#pragma once

// Every vehicle of the document as one table row, in the file's order, for the table window.
// The model reads the document's cells each time a view asks and keeps none of them; each edit
// is an edit of the document.

#include "handling/handlingdata.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <string_view>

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

// Why a text cannot go into a cell.
enum class cellrefusal { none, readonly, codepage, toolong, nochoice, notabs };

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
    // false, for a text the cell cannot take (see bytesfor).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The document's row of an index of this model, 0 for an invalid one; and back.
    static int rowof(const QModelIndex& index) { return index.isValid() ? index.row() + 1 : 0; }
    QModelIndex indexof(int row, int doccolumn) const { return index(row - 1, tablecolumn(doccolumn)); }

    const document& doc() const { return held; }

    // The text a cell shows and is copied as: a code as the word of its combo box (an unknown
    // code as it stands), every other cell as it stands.
    static QString shown(int doccolumn, std::string_view cell);
    // The bytes a shown or typed text puts into a cell that holds cell now, with the form's
    // rules: a code box takes its words and its codes, ABS "0" and "1", the flags text at most its
    // typing limit, every text only characters of the file's code page; the identifier is not
    // edited here. What the cell shows already is taken as it stands.
    struct bytesresult {
        std::string bytes;
        cellrefusal refused = cellrefusal::none;
    };
    static bytesresult bytesfor(int doccolumn, const QString& text, std::string_view cell);

    // Whether the column's values are numbers, which sort by value; whether its cells are codes
    // shown as words.
    static bool numeric(int doccolumn);
    static bool coded(int doccolumn);
    // The range hint of a field's text box, empty where it has none.
    static QString hint(int doccolumn);
    // The typing limit of the column's box, 0 for none.
    static int typinglimit(int doccolumn);

private:
    void cellchanged(int row, int column);

    document& held;
};

} // namespace editor
