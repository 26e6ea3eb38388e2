#include "editor/table/tablewindow.h"

#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/table/tableedit.h"
#include "editor/table/tablesort.h"
#include "editor/table/vehicletable.h"
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "toolkit/accessible.h"
#include "toolkit/keymenu.h"
#include "toolkit/toolkit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

namespace editor {

namespace {

// The class choice: every vehicle, or the vehicles of one class.
struct classrow {
    const char* caption;
    const char* code;
};
constexpr classrow classtable[] = {
    {"Alle Klassen", ""},        {"Autos", "CAR"},         {"Zweiräder", "BIKE"},
    {"Wasserfahrzeuge", "BOAT"}, {"Luftfahrzeuge", "FLY"},
};

} // namespace

tablewindow::tablewindow(QWidget* editor, document& doc)
    : QWidget(editor, Qt::Window), editor(editor), doc(doc), model(new vehicletable(doc, this)),
      rows(new tablesort(*model, this)), table(new QTableView(this)) {
    setObjectName(QStringLiteral("tablewindow"));
    const auto title = [this] {
        setWindowTitle(toolkit::satellitetitle(QStringLiteral("Alle Fahrzeuge"), this->doc.path()));
        setWindowModified(this->doc.ismodified());
    };
    title();
    connect(&doc, &document::statechanged, this, title);
    // As the info windows: closed when the editor window is.
    editor->installEventFilter(this);

    table->setObjectName(QStringLiteral("table"));
    table->setAccessibleName(QStringLiteral("Alle Fahrzeuge"));
    table->setModel(rows);
    table->setItemDelegate(new celldelegate(table));
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setWordWrap(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(true);
    // Unsorted, the file's order; a third click on a header goes back to it.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);

    buildfilter();
    buildvalues();
    buildactions();

    auto* layout = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    auto* filterlabel = new QLabel(QStringLiteral("&Fahrzeug enthält:"), this);
    filterlabel->setBuddy(filter);
    auto* classlabel = new QLabel(QStringLiteral("&Klasse:"), this);
    classlabel->setBuddy(classes);
    strip->addWidget(filterlabel);
    strip->addWidget(filter, 1);
    strip->addWidget(classlabel);
    strip->addWidget(classes);
    auto* valueslabel = new QLabel(QStringLiteral("&Werte:"), this);
    valueslabel->setBuddy(values);
    strip->addWidget(valueslabel);
    strip->addWidget(values);
    layout->addLayout(strip);
    layout->addWidget(table, 1);

    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A kind line's row stands for the vehicle of its identifier.
                const int shown = rows->rowof(current);
                const int row =
                    model->kind() && shown != 0 ? this->doc.carofkind(*model->kind(), shown) : shown;
                if (!filtering && row != 0 && row != formrow)
                    emit rowchosen(row);
            });
    // Typing left in a cell editor is dropped before an undo or redo: committed while the step
    // shows its cell, it would be pushed into the stack that runs the step.
    connect(&doc, &document::abouttostep, this, [this] { settleeditor(false); });
    // After a vehicle line came or went the model starts anew: find the form's vehicle again.
    connect(&doc, &document::rowschanged, this, [this] { showrow(formrow); });
    // An undo or redo brings its cell into sight; the editor shows its vehicle first.
    connect(&doc, &document::stepped, this, [this](int row, int column) {
        // A step in the rows of another set shows that set.
        if (const auto kind = kindofcolumn(column); kind != model->kind())
            values->setCurrentIndex(values->findData(kind ? static_cast<int>(*kind) : -1));
        const QModelIndex at = rows->indexof(row, column);
        if (at.isValid())
            table->scrollTo(at);
    });
    toolkit::makesatellite(this, editor, table);
    // After Enter the focus is back on the cell: a reader hears it with its new value, not the
    // table as a whole.
    connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { QTimer::singleShot(0, this, &tablewindow::saycurrent); });
    restoresettings();
}

tablewindow::~tablewindow() {
    if (isVisible())
        keepsettings();
}

void tablewindow::buildfilter() {
    filter = new QLineEdit(this);
    filter->setObjectName(QStringLiteral("tablefilter"));
    filter->setPlaceholderText(QStringLiteral("Kennung enthält …"));
    filter->setClearButtonEnabled(true);
    // The clear button says what it does, to a reader as to the mouse.
    for (QAction* clear : filter->actions()) {
        clear->setText(QStringLiteral("Filter leeren"));
        clear->setToolTip(clear->text());
    }
    for (QToolButton* button : filter->findChildren<QToolButton*>())
        button->setAccessibleName(QStringLiteral("Filter leeren"));
    connect(filter, &QLineEdit::textChanged, this,
            [this](const QString& text) { refilter([&] { rows->setidentifierfilter(text); }); });
    classes = new QComboBox(this);
    classes->setObjectName(QStringLiteral("tableclass"));
    classes->setAccessibleName(QStringLiteral("Klasse"));
    classes->view()->setAccessibleName(QStringLiteral("Klasse"));
    for (const classrow& row : classtable)
        classes->addItem(QString::fromUtf8(row.caption), QString::fromLatin1(row.code));
    connect(classes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        refilter([&] { rows->setclassfilter(classes->itemData(index).toString()); });
    });
}

template <typename change> void tablewindow::refilter(change set) {
    // A hidden current row passes the current index on to another row; the form stays on the
    // vehicle it shows.
    filtering = true;
    set();
    filtering = false;
    showrow(formrow);
}

void tablewindow::buildactions() {
    struct actionrow {
        const char* name;
        const char* caption;
        QKeySequence::StandardKey key;
        void (tablewindow::*handler)();
    };
    // Copy and paste belong to the table: while a cell is edited its box has them.
    const actionrow inview[] = {
        {"tablecopy", "&Kopieren", QKeySequence::Copy, &tablewindow::copy},
        {"tablepaste", "&Einfügen", QKeySequence::Paste, &tablewindow::paste},
    };
    for (const actionrow& row : inview) {
        auto* action = new QAction(QString::fromUtf8(row.caption), table);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcuts(row.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, row.handler);
        table->addAction(action);
    }
    buildsortmenu();
    // Undo and redo walk the same steps as the editor's Bearbeiten menu, and say each step.
    for (const bool undo : {true, false}) {
        auto* action = new QAction(this);
        action->setShortcuts(undo ? QKeySequence::Undo : QKeySequence::Redo);
        connect(action, &QAction::triggered, this, [this, undo] {
            const QString step = undo ? doc.undostack()->undoText() : doc.undostack()->redoText();
            if (undo)
                doc.undo();
            else
                doc.redo();
            toolkit::announce(table, stepmessage(undo, step));
        });
        addAction(action);
    }
}

void tablewindow::settleeditor(bool commit) {
    toolkit::settleeditor(*table, commit);
}

void tablewindow::copy() {
    const QString text = copiedblock(*table->selectionModel());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void tablewindow::paste() {
    if (status)
        status->clearMessage(); // it spoke of the paste before
    const pasteplan plan = planpaste(*rows, *table->selectionModel(), QApplication::clipboard()->text());
    if (plan.outside) {
        toolkit::showerror(this, pasteoutsidemessage(plan.blockrows, plan.blockcolumns));
        return;
    }
    if (!plan.ok()) {
        const int id = kindofcolumn(plan.column) ? kindidentifier(plan.column) : handling::col::identifier;
        toolkit::showerror(this, pastemessage(toolkit::totext(doc.cell(plan.row, id)), plan.column,
                                              plan.value, plan.refused));
        return;
    }
    const auto covered = plan.edits.size();
    if (covered == 0)
        return;
    const std::vector<std::size_t> noplace =
        doc.setcells(plan.edits, QStringLiteral("Einfügen: ") + counted(qsizetype(covered), "Wert", "Werte"));
    if (!noplace.empty()) {
        const document::celledit& first = plan.edits[noplace.front()];
        saynoplace(first.row, first.column, static_cast<int>(noplace.size()), noplace.size() < covered);
    }
}

void tablewindow::hideEvent(QHideEvent* e) {
    if (!e->spontaneous()) {
        // Closed with a cell editor open: what it holds is the user's edit.
        settleeditor(true);
        keepsettings();
    }
    QWidget::hideEvent(e);
}

bool tablewindow::eventFilter(QObject* watched, QEvent* e) {
    // A close hides the editor window; a minimized one gets a spontaneous hide only.
    if (watched == editor && e->type() == QEvent::Hide && !e->spontaneous())
        close();
    else if (e->type() == QEvent::ContextMenu)
        menubykey = static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
    return QWidget::eventFilter(watched, e);
}

void tablewindow::buildsortmenu() {
    menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tablemenu"));
    const struct {
        const char* name;
        const char* caption; // %1 the column's caption
        QKeySequence key;
        Qt::SortOrder order;
        bool sorted;
    } sorts[] = {
        {"tablesortup", "&Aufsteigend nach „%1“ sortieren", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
         Qt::AscendingOrder, true},
        {"tablesortdown", "A&bsteigend nach „%1“ sortieren",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), Qt::DescendingOrder, true},
        {"tableunsorted", "&Reihenfolge der Datei", QKeySequence(), Qt::AscendingOrder, false},
    };
    menu->addActions(table->actions());
    menu->addSeparator();
    for (const auto& row : sorts) {
        auto* action = new QAction(QString::fromUtf8(row.caption), menu);
        action->setObjectName(QLatin1String(row.name));
        if (row.sorted)
            action->setData(QString::fromUtf8(row.caption));
        connect(action, &QAction::triggered, this,
                [this, order = row.order, sorted = row.sorted] { sortby(sorted ? menucolumn : -1, order); });
        if (row.key.isEmpty()) {
            menu->addAction(action);
            continue;
        }
        // The menu shows the key, which works on the current column without the menu.
        action->setShortcut(row.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        auto* key = new QAction(table);
        key->setShortcut(row.key);
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QAction::triggered, this, [this, order = row.order] {
            if (table->hasFocus() && table->currentIndex().isValid())
                sortby(table->currentIndex().column(), order);
        });
        table->addAction(key);
        menu->addAction(action);
    }
    // The menu of the current column from Shift+F10 and the menu key, of a header's column from
    // a click on it.
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QAction::triggered, this, [this] {
        const QRect cell = table->visualRect(table->currentIndex());
        showmenu(table->currentIndex().column(),
                 table->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint()), true);
    });
    table->addAction(open);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    connect(table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        showmenu(table->currentIndex().column(), table->viewport()->mapToGlobal(at), menubykey);
    });
    QHeaderView* header = table->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        showmenu(header->logicalIndexAt(at), header->viewport()->mapToGlobal(at), false);
    });
}

void tablewindow::showmenu(int column, const QPoint& at, bool bykey) {
    setmenucolumn(column);
    if (bykey)
        toolkit::popupfromkeys(menu, at);
    else
        menu->popup(at);
}

void tablewindow::setmenucolumn(int column) {
    menucolumn = column >= 0 ? column : table->currentIndex().column();
    const QString caption = model->headerData(menucolumn, Qt::Horizontal, Qt::DisplayRole).toString();
    for (QAction* action : menu->actions())
        if (action->data().isValid())
            action->setText(action->data().toString().arg(caption));
}

void tablewindow::sortby(int column, Qt::SortOrder order) {
    QHeaderView* header = table->horizontalHeader();
    if (column < 0) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        toolkit::announce(table, QStringLiteral("Reihenfolge der Datei"));
    } else {
        table->sortByColumn(column, order);
        toolkit::announce(table, QStringLiteral("Sortiert nach %1, %2")
                                     .arg(model->headerData(column, Qt::Horizontal).toString(),
                                          order == Qt::AscendingOrder ? QStringLiteral("aufsteigend")
                                                                      : QStringLiteral("absteigend")));
    }
    table->scrollTo(table->currentIndex());
}

void tablewindow::saycurrent() {
    const QModelIndex current = table->currentIndex();
    if (!current.isValid() || !table->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QAccessibleInterface* cell = view && view->tableInterface()
                                     ? view->tableInterface()->cellAt(current.row(), current.column())
                                     : nullptr;
    if (!cell)
        return;
    QAccessibleEvent renamed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent focus(table, QAccessible::Focus);
    focus.setChild(view->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}

} // namespace editor
