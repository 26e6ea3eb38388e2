#pragma once

// The table window's order and filter over the vehicle table: a column's numbers by value, its
// texts without regard to case, equals in the file's order either way; rows whose identifier
// contains a text, of one vehicle class or all.

#include <QSortFilterProxyModel>

#include <string>
#include <vector>

namespace editor {

class vehicletable;

class tablesort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit tablesort(vehicletable& table, QObject* parent = nullptr);

    // Rows whose identifier contains text, without regard to case; all for an empty text.
    void setidentifierfilter(const QString& text);
    // Rows of vehicle class code ("BIKE"); all for an empty code.
    void setclassfilter(const QString& code);

    // The document's row of a row of this model, 0 for none; and the index of the document's
    // row in a column, invalid while the filter hides it.
    int rowof(const QModelIndex& index) const;
    QModelIndex indexof(int row, int doccolumn) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourcerow, const QModelIndex& sourceparent) const override;

private:
    // What a row sorts by in a column: its number, or its text folded to one case (a code's
    // words) in texts; made once per sort, not for every comparison, and small, so that a sort
    // of many rows finds them in the cache.
    struct sortkey {
        double value = 0;
        int text = -1; // the index of its text, -1 for a number
    };
    // A row's key; its text, if it has one, goes into texts at text (at the end for -1).
    sortkey keyof(int row, int column, int text = -1) const;
    // Makes a changed row's key anew; runs before the sort sees the change.
    void rekey(const QModelIndex& topleft, const QModelIndex& bottomright);

    vehicletable& table;
    mutable std::vector<sortkey> keys; // by the table's row
    mutable std::vector<std::string> texts;
    mutable int keyed = 0;      // the document's column of keys, 0 for none
    std::string identifierpart; // folded to one case
    std::string classcode;
};

} // namespace editor
