#pragma once

// The comparison window's list as a table model over the comparison: one row per differing field
// or vehicle found in one file only, its texts made from the tables' cells when the view asks,
// so a long list costs its entries and nothing for each text.

#include "editor/compare/blocklist.h"
#include "handling/compare.h"
#include "handling/handlingdata.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <set>
#include <utility>
#include <vector>

namespace editor {

// One entry of the list.
struct compareentry {
    enum kind { field, onlyhere, onlythere } what = field;
    handling::fielddiff diff;
    int row = 0;        // the vehicle of onlyhere (here) or onlythere (there)
    bool added = false; // with a base: the vehicle is new on its side, not removed on the other
    // Whether "Änderungen übernehmen" takes it: a field changed there only, a vehicle added there.
    bool tochange() const {
        return what == field ? diff.state == handling::fieldstate::take : what == onlythere && added;
    }
};

using entrylist = blocklist<compareentry>;

class comparemodel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column { vehicle, caption, here, there, base, choice, columns };

    comparemodel(const handling::handlingdata& here, const handling::handlingdata& there,
                 const handling::handlingdata& base, QObject* parent);

    // The entries to list, whether they were compared over a base, and the conflicts kept as
    // they are here, by row and column.
    void setentries(entrylist next, bool withbase, const std::set<std::pair<int, int>>* kept);
    const entrylist& entries() const { return list; }
    // One entry as a value's edit brings it: listed anew at at, come, or gone.
    void changeentry(int at, const compareentry& e);
    void insertentry(int at, const compareentry& e);
    void removeentry(int at);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The choice of a conflict: 0 keeps here's value, 1 takes there's (chosen).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void chosen(int entry, int choice);

private:
    bool isconflict(int entry) const;

    const handling::handlingdata& mine;
    const handling::handlingdata& theirs;
    const handling::handlingdata& common;
    entrylist list;
    bool withbase = false;
    const std::set<std::pair<int, int>>* kept = nullptr;
};

// The choice of a conflict's row: a combo box of "hier" and "dort" that takes the choice as soon
// as one is picked.
class choicedelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace editor
