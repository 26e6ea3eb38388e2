/*
 * Replaces the row geometry of a QTableView by arithmetic: the bar down holds the number of the
 * top row, and a row stands at its distance from that row times one common height. Painting, hit
 * testing, selection, the cursor and scrolling all work from these two numbers, while the columns
 * come from the horizontal header. When rows come or go, the bar's range is set anew and the
 * viewport repaints if the change reaches the rows in sight. The bar must therefore count rows at
 * all times, also after the table has laid itself out.
 */
#include "editor/compare/comparelist.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <tuple>

namespace editor {

namespace {

// The vertical header of a list without one: it keeps no section for a row, so rows coming and
// going cost it nothing. It still says the rows' height.
class norows : public QHeaderView {
public:
    explicit norows(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    // Without a model the header has no sections, so whatever the table works out from them is
    // empty and has to be replaced in comparelist.
    void setModel(QAbstractItemModel* model) override { (void)model; }
    // Nor the list's selection, which works on a model it does not hold.
    void setSelectionModel(QItemSelectionModel* selection) override { (void)selection; }
};

// The bar down repaints when what it shows changes: one row more of several hundred thousand
// moves its handle by no pixel, and painting a bar costs more than the rest of a key typed.
class rowbar : public QScrollBar {
public:
    explicit rowbar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    // Holds back the bar's own reaction, not the change: the slider has its new value or range by
    // now and still sends its signals, so the list scrolls as usual. A hidden bar is passed on, as
    // nothing painted stands for what shown holds.
    void sliderChange(SliderChange change) override {
        if (change == SliderRangeChange || change == SliderValueChange) {
            const auto now = looks();
            if (now == shown && isVisible())
                return;
            shown = now;
        }
        QScrollBar::sliderChange(change);
    }
    // A paint can have other causes, such as a new size, so what is painted now is noted here too.
    void paintEvent(QPaintEvent* e) override {
        shown = looks();
        QScrollBar::paintEvent(e);
    }

private:
    // The handle's place, and whether the bar stands at either end (its arrows say so).
    std::tuple<QRect, bool, bool> looks() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }
    std::tuple<QRect, bool, bool> shown;
};

} // namespace

comparelist::comparelist(QWidget* parent) : QTableView(parent) {
    // Both replacements come before the settings below, which go to the header and bar then in
    // place.
    setVerticalScrollBar(new rowbar(this));
    setVerticalHeader(new norows(this));
    verticalHeader()->hide();
    // This one size is the height of all rows: rowheight() reads it back.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // By item, the bar's value is a row number, which toprow() relies on.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
}

void comparelist::setModel(QAbstractItemModel* next) {
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(next);
    if (!next)
        return;
    // Connected after the table's own slots, and Qt calls slots in the order of their connection:
    // rowsmoved() finds the view's own handling done.
    connect(next, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) { rowsmoved(first); });
    connect(next, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { rowsmoved(first); });
    // A reset or a new layout lays the view out anew as any view does.
}

// At least 1, since the other methods divide by it.
int comparelist::rowheight() const {
    return std::max(1, verticalHeader()->defaultSectionSize());
}

int comparelist::rows() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int comparelist::toprow() const {
    return verticalScrollBar()->value();
}

// A row cut off at the bottom is not counted: 210 pixels at a height of 20 give 10. Where such a
// row matters, callers go one further.
int comparelist::pagerows() const {
    return std::max(1, viewport()->height() / rowheight());
}

// The bar comes first, because a shorter range can move the top row. With top row 100 and 10 whole
// rows, 110 may still show in part, so a change at 110 repaints and one at 111 does not.
void comparelist::rowsmoved(int first) {
    setrowbar();
    // Rows behind the last shown moved out of sight: only the scroll bar says so.
    if (first <= toprow() + pagerows())
        viewport()->update();
}

// Rows out of sight get a rectangle too, outside the viewport: row 7 under top row 10 at a height
// of 20 starts at -60. A hidden column or an index of another model gets an empty one.
QRect comparelist::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        isColumnHidden(index.column()))
        return {};
    const QHeaderView* columns = horizontalHeader();
    return {columns->sectionViewportPosition(index.column()), (index.row() - toprow()) * rowheight(),
            columns->sectionSize(index.column()), rowheight()};
}

QModelIndex comparelist::indexAt(const QPoint& point) const {
    // Division rounds towards zero, so a point at -5 would otherwise hit the top row.
    if (point.y() < 0)
        return {};
    const int row = toprow() + point.y() / rowheight();
    const int column = horizontalHeader()->logicalIndexAt(point.x());
    if (row >= rows() || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

// Targets may lie outside the range, as the bar clamps them: centring row 3 on a page of 10 asks
// for -2 and gets 0. To make row 115 visible under top row 100, the top becomes 106 and 115 is the
// last whole row.
void comparelist::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model())
        return;
    const int row = index.row(), top = toprow(), page = pagerows();
    int to = top;
    switch (hint) {
    case EnsureVisible:
        to = row < top ? row : row >= top + page ? row - page + 1 : top;
        break;
    case PositionAtTop:
        to = row;
        break;
    case PositionAtBottom:
        to = row - page + 1;
        break;
    case PositionAtCenter:
        to = row - page / 2;
        break;
    }
    verticalScrollBar()->setValue(to);
    // Across, the cell whole in sight where it fits.
    const QRect cell = visualRect(index);
    QScrollBar* across = horizontalScrollBar();
    // A cell wider than the viewport is aligned at its left edge: from 50 to 400 in a width of 300
    // it moves by 50, not by 101 or so, which would hide its start.
    if (cell.isValid() && cell.left() < 0)
        across->setValue(across->value() + cell.left());
    else if (cell.isValid() && cell.right() > viewport()->width())
        across->setValue(across->value() + std::min(cell.left(), cell.right() - viewport()->width()));
}

// Works on the visual position of the column, since logical numbers need not follow the order on
// screen. The modifiers change nothing, and without a current cell the cursor starts in the first
// row.
QModelIndex comparelist::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    (void)modifiers;
    const int count = rows();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    const QHeaderView* columns = horizontalHeader();
    int row = current.isValid() ? current.row() : 0;
    int visual = current.isValid() ? columns->visualIndex(current.column()) : 0;
    // Passes over hidden columns and stays where it is if none is shown in that direction.
    const auto stepcolumn = [&](int by) {
        for (int v = visual + by; v >= 0 && v < columns->count(); v += by)
            if (!columns->isSectionHidden(columns->logicalIndex(v)))
                return v;
        return visual;
    };
    if (!current.isValid()) {
        row = 0;
    } else {
        // Next and previous step by rows, and Home and End keep the column.
        switch (action) {
        case MoveUp:
        case MovePrevious:
            row -= 1;
            break;
        case MoveDown:
        case MoveNext:
            row += 1;
            break;
        case MovePageUp:
            row -= pagerows();
            break;
        case MovePageDown:
            row += pagerows();
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = count - 1;
            break;
        case MoveLeft:
            visual = stepcolumn(-1);
            break;
        case MoveRight:
            visual = stepcolumn(1);
            break;
        }
    }
    // Steps past either end stop at the first or last row; count is at least 1 here, so the bounds
    // are in order.
    row = std::clamp(row, 0, count - 1);
    return model()->index(row, std::max(0, columns->logicalIndex(visual)), rootIndex());
}

int comparelist::verticalOffset() const {
    return toprow() * rowheight();
}

// Selects whole rows, whatever columns the rectangle covers. With top row 100 and a height of 20,
// a rectangle from 30 to 65 gives rows 101 to 103.
void comparelist::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    const QRect area = rect.normalized();
    const int count = rows();
    const int first = std::max(0, toprow() + area.top() / rowheight());
    const int last = std::min(count - 1, toprow() + area.bottom() / rowheight());
    QItemSelection chosen;
    if (first <= last && model()->columnCount(rootIndex()) > 0)
        chosen.select(model()->index(first, 0, rootIndex()),
                      model()->index(last, model()->columnCount(rootIndex()) - 1, rootIndex()));
    // An empty choice is passed on as well, so that flags asking to clear still take effect.
    selectionModel()->select(chosen, flags);
}

// Ranges are cut to the rows in sight, so selecting everything costs one rectangle a range, not
// one a row.
QRegion comparelist::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int top = toprow(), bottom = top + pagerows() + 1;
    for (const QItemSelectionRange& range : selection) {
        const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
        if (first <= last)
            region +=
                QRect(0, (first - top) * rowheight(), viewport()->width(), (last - first + 1) * rowheight());
    }
    return region;
}

void comparelist::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    const int height = rowheight(), top = toprow(), count = rows();
    const QRect area = e->rect();
    // Only the rows the exposed area touches are painted: from 45 to 79 at a height of 20, the
    // third and fourth in sight. Without rows last is -1 and the loop does not touch the model.
    const int first = top + std::max(0, area.top() / height);
    const int last = std::min(count - 1, top + area.bottom() / height);
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    const QHeaderView* columns = horizontalHeader();
    const QItemSelectionModel* chosen = selectionModel();
    for (int row = first; row <= last; ++row) {
        const int y = (row - top) * height;
        for (int visual = 0; visual < columns->count(); ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            const int x = columns->sectionViewportPosition(column), width = columns->sectionSize(column);
            if (x + width <= area.left() || x > area.right())
                continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            // A fresh copy for the cell, so that no state set below carries over to the next.
            QStyleOptionViewItem option = base;
            option.rect = QRect(x, y, width, height);
            if (chosen && chosen->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (index == current && hasFocus())
                option.state |= QStyle::State_HasFocus;
            if (!(index.flags() & Qt::ItemIsEnabled))
                option.state &= ~QStyle::State_Enabled;
            if (alternatingRowColors() && row % 2 == 1)
                option.features |= QStyleOptionViewItem::Alternate;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
}

void comparelist::updateGeometries() {
    QScrollBar* down = verticalScrollBar();
    // Read first: the table finds no sections in the vertical header and would shrink the bar's
    // range, and with it the value that is the top row.
    const int top = down->value(), least = down->minimum(), most = down->maximum(), page = down->pageStep();
    {
        // The table lays out the headers and the bar across; its own bar down counts no rows,
        // so it is put back as it was before it is set for the rows.
        const QSignalBlocker quiet(down);
        QTableView::updateGeometries();
        // The range goes before the value, which is clamped to it.
        down->setRange(least, most);
        down->setPageStep(page);
        down->setValue(top);
    }
    setrowbar();
}

void comparelist::setrowbar() {
    QScrollBar* down = verticalScrollBar();
    down->setSingleStep(1);
    down->setPageStep(pagerows());
    // The last top row still fills the page: 1000 rows with 10 whole ones in sight give 0 to 990.
    // A value beyond the new range is pulled in by the bar.
    down->setRange(0, std::max(0, rows() - pagerows()));
}

// Down, dy comes in rows and is turned into pixels: from row 100 to 103 it is -3, at a height of
// 20 then -60. The table's own version would look to the sections of the vertical header.
void comparelist::scrollContentsBy(int dx, int dy) {
    if (dx != 0)
        QTableView::scrollContentsBy(dx, 0);
    // The bar down counts rows.
    if (dy != 0)
        QAbstractItemView::scrollContentsBy(0, dy * rowheight());
}

// Measures the rows in sight, the cut one included, so fitting a column does not depend on the
// length of the list. Without a model or rows the result is -1.
int comparelist::sizeHintForColumn(int column) const {
    if (!model())
        return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The rows in sight, as the table measures them.
    int widest = -1;
    const int last = std::min(rows() - 1, toprow() + pagerows());
    for (int row = toprow(); row <= last; ++row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return widest;
}

int comparelist::sizeHintForRow(int row) const {
    (void)row;
    return rowheight();
}

} // namespace editor
