// The table window's sets of rows: the vehicles, or the lines of one kind, each with its own
// widths as the settings keep them, and the current row that stands for the vehicle the form
// shows.
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/settings/settings.h"
#include "editor/table/tablesort.h"
#include "editor/table/tablewindow.h"
#include "editor/table/vehicletable.h"
#include "editor/words/messages.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>

namespace editor {

void tablewindow::buildvalues() {
    values = new QComboBox(this);
    values->setObjectName(QStringLiteral("tablevalues"));
    values->setAccessibleName(QStringLiteral("Werte"));
    values->addItem(QStringLiteral("Fahrzeuge"), -1);
    for (handling::linekind kind :
         {handling::linekind::bike, handling::linekind::boat, handling::linekind::aircraft})
        values->addItem(kindplural(kind), static_cast<int>(kind));
    connect(values, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { showset(values->itemData(index).toInt()); });
}

void tablewindow::showkind(handling::linekind kind) {
    values->setCurrentIndex(values->findData(static_cast<int>(kind)));
}

namespace {

static_assert(keptlayout::kindsets == handling::linekindcount);

QList<int> widthsof(const QHeaderView* header) {
    QList<int> widths;
    for (int c = 0; c < header->count(); ++c)
        widths.append(header->sectionSize(c));
    return widths;
}

// Kept widths, else as wide as the caption: the header alone, no cell is measured.
void setwidths(QHeaderView* header, const QList<int>& widths) {
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, c < widths.size() && widths[c] > 0 ? widths[c] : header->sectionSizeHint(c));
}

} // namespace

void tablewindow::restoresettings() {
    // Without a settings file to read, the table opens as the first time.
    const keptlayout kept = tablelayout();
    resize(kept.size);
    QHeaderView* header = table->horizontalHeader();
    setwidths(header, kept.widths);
    kindwidths = kept.kindwidths;
    if (kept.sortcolumn >= 0 && kept.sortcolumn < header->count())
        table->sortByColumn(kept.sortcolumn, kept.sortorder);
}

void tablewindow::keepsettings() const {
    keptlayout layout;
    layout.size = size();
    const QHeaderView* header = table->horizontalHeader();
    layout.kindwidths = kindwidths;
    if (model->kind()) {
        layout.widths = vehiclewidths;
        layout.sortcolumn = vehiclesort;
        layout.sortorder = vehicleorder;
        layout.kindwidths[handling::kindindex(*model->kind())] = widthsof(header);
    } else {
        layout.widths = widthsof(header);
        layout.sortcolumn = header->sortIndicatorSection();
        layout.sortorder = header->sortIndicatorOrder();
    }
    settablelayout(layout);
}

void tablewindow::showset(int kind) {
    QHeaderView* header = table->horizontalHeader();
    if (!model->kind()) {
        vehiclewidths = widthsof(header);
        vehiclesort = header->sortIndicatorSection();
        vehicleorder = header->sortIndicatorOrder();
    } else {
        kindwidths[handling::kindindex(*model->kind())] = widthsof(header);
    }
    filtering = true;
    header->setSortIndicator(-1, Qt::AscendingOrder);
    model->setkind(kind < 0 ? std::nullopt : std::optional(static_cast<handling::linekind>(kind)));
    // A kind line has no class: the class choice is for vehicles.
    classes->setEnabled(kind < 0);
    setwidths(header, kind < 0 ? vehiclewidths
                               : kindwidths[handling::kindindex(static_cast<handling::linekind>(kind))]);
    if (kind < 0 && vehiclesort >= 0)
        table->sortByColumn(vehiclesort, vehicleorder);
    filtering = false;
    showrow(formrow);
}

void tablewindow::saynoplace(int row, int column, int count, bool rest) {
    const QString message = pastenoplacemessage(count, toolkit::totext(doc.cell(row, kindidentifier(column))),
                                                valuecaption(column), rest);
    if (!status) {
        status = new QStatusBar(this);
        status->setObjectName(QStringLiteral("tablestatus"));
        layout()->addWidget(status);
        status->show();
    }
    status->showMessage(message);
    toolkit::announce(table, message);
}

void tablewindow::showcell(int row, int column) {
    const auto kind = kindofcolumn(column);
    if (!kind)
        return;
    showkind(*kind);
    if (!rows->indexof(row, column).isValid() && !filter->text().isEmpty())
        filter->clear();
    const QModelIndex at = rows->indexof(row, column);
    if (!at.isValid())
        return;
    table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    table->scrollTo(at);
    table->setFocus(Qt::OtherFocusReason);
}

void tablewindow::showrow(int row) {
    formrow = row;
    // Of a kind, the line of the vehicle's identifier; a later line of the same identifier the
    // user is on stands for it as well.
    const int current = rows->rowof(table->currentIndex());
    const int shown = model->kind() ? doc.kindrowof(*model->kind(), row) : row;
    const bool namesake =
        model->kind() && current != 0 && row != 0 && doc.carofkind(*model->kind(), current) == row;
    if ((current == shown && shown != 0) || namesake)
        return;
    const int column = table->currentIndex().isValid()
                           ? table->currentIndex().data(vehicletable::columnrole).toInt()
                           : model->columnof(0);
    const QModelIndex at = rows->indexof(shown, column);
    if (!at.isValid()) {
        // The filter hides the vehicle shown: no row stands for another one.
        filtering = true;
        table->selectionModel()->clear();
        filtering = false;
        return;
    }
    table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    table->scrollTo(at);
}

} // namespace editor
