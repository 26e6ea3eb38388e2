#pragma once

// The comparison's list: a table whose rows, all of one height, are placed by arithmetic. Qt's
// table keeps a record of every row in its vertical header and walks all of them whenever one
// comes or goes (a tree lays them all out again), while a value typed into a field makes or
// mends one entry of several hundred thousand. Columns, selection, editing, the keys and what a
// screen reader hears are the table's own.

#include <QTableView>

namespace editor {

class comparelist : public QTableView {
    Q_OBJECT
public:
    explicit comparelist(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    int sizeHintForColumn(int column) const override;
    int sizeHintForRow(int row) const override;

private:
    int rowheight() const;
    int rows() const;
    int toprow() const;
    // Rows the viewport shows whole, at least one.
    int pagerows() const;
    // The bar down, one step a row.
    void setrowbar();
    // Rows from first on came or went: the rows shown repaint only where they moved.
    void rowsmoved(int first);
};

} // namespace editor
