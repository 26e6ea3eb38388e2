#pragma once

// The table window's order and filter over the vehicle table: a column's numbers by value, its
// texts without regard to case, equals in the file's order either way; rows whose identifier
// contains a text, of one vehicle class or all.
// Its own row map, not QSortFilterProxyModel's: that one sorts by comparisons, so a sort of ten
// times the rows took twelve times as long; this one sorts by keys in time linear in the rows.

#include <QAbstractProxyModel>

#include <string>
#include <vector>

namespace editor {

class vehicletable;

class tablesort : public QAbstractProxyModel {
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

    // Column -1: the file's order. The order stays through edits, filters and a new file.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyindex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceindex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // What a row sorts by in a column: its number, or its text folded to one case (a code's
    // words) in texts; made once per column, not for every comparison, and small, so that a
    // sort of many rows finds them in the cache.
    struct sortkey {
        double value = 0;
        int text = -1; // the index of its text, -1 for a number
    };
    // A row's key; its text, if it has one, goes into texts at text (at the end for -1).
    sortkey keyof(int row, int column, int text = -1);
    // The keys of a document column, made anew where they are not of it.
    void makekeys(int column);
    // The document's column sorted by, 0 for the file's order.
    int sortedby() const;
    // Whether table row a stands before table row b in the order, sorted by the keys made.
    bool before(int a, int b) const;
    // The table rows given, in the file's order, put into the order.
    void order(std::vector<int>& rows);
    bool accepts(int tablerow) const;

    // Places from shown, from proxy row first on.
    void replace(std::size_t first = 0);
    // Every row anew: the filter and the order.
    void rebuild();
    // The rows shown as the filter has them now, each change told to the views.
    void refilter();
    void remove(const std::vector<int>& proxyrows);
    void insert(std::vector<int> tablerows);
    // Runs change between the views' layout signals, the persistent indexes kept on their rows.
    template <typename change> void relayout(change apply);
    void changed(const QModelIndex& topleft, const QModelIndex& bottomright, const QList<int>& roles);

    vehicletable& table;
    std::vector<int> shown; // the table row of each row
    std::vector<int> place; // the row of each table row, -1 where the filter hides it
    int sortcolumn = -1;
    Qt::SortOrder sortorder = Qt::AscendingOrder;
    std::vector<sortkey> keys; // by the table's row
    std::vector<std::string> texts;
    int keyed = 0;              // the document's column of keys, 0 for none
    std::string identifierpart; // folded to one case
    std::string classcode;
};

} // namespace editor
