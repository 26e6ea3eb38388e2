#include "editor/compare/comparewindow.h"

#include "editor/compare/comparekinds.h"
#include "editor/compare/comparelist.h"
#include "editor/compare/comparetexts.h"
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "handling/rowline.h"
#include "toolkit/buttonrows.h"
#include "toolkit/pacer.h"
#include "toolkit/toolkit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace editor {

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new toolkit::commandbutton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

comparewindow::comparewindow(QWidget* editor, document& doc, toolkit::filedialog& dialog)
    : QWidget(editor, Qt::Window), doc(doc), dialog(dialog),
      later(new toolkit::pacer(
          toolkit::followgap, [this] { catchup(); }, this)) {
    setObjectName(QStringLiteral("comparewindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 460);

    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("compareheading"));
    heading->setTextFormat(Qt::PlainText);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("comparestatus"));

    model = new comparemodel(doc.table(), other, base, this);
    connect(model, &comparemodel::chosen, this, [this](int k, int picked) { choose(k, picked); });
    tree = new comparelist(this);
    tree->setObjectName(QStringLiteral("comparelist"));
    tree->setShowGrid(false);
    tree->setWordWrap(false);
    // Tab leaves the list, as it leaves a tree.
    tree->setTabKeyNavigation(false);
    tree->setCornerButtonEnabled(false);
    tree->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tree->horizontalHeader()->setHighlightSections(false);
    tree->horizontalHeader()->setStretchLastSection(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    tree->setModel(model);
    tree->setItemDelegateForColumn(comparemodel::choice, new choicedelegate(tree));
    tree->setAccessibleName(QStringLiteral("Unterschiede"));
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &comparewindow::updatebuttons);
    // F2 or Space on a conflict's row opens its choice; a reader hears what is selected.
    tree->installEventFilter(this);
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (tree->hasFocus())
            sayselection();
    });

    takebutton = button(QStringLiteral("&Übernehmen"), "comparetake", this);
    allbutton = button(QStringLiteral("&Alle übernehmen"), "comparetakeall", this);
    addbutton = button(QStringLiteral("&Fahrzeug hinzufügen"), "compareadd", this);
    basebutton = button(QStringLiteral("&Gemeinsamer Stand…"), "comparebase", this);
    changesbutton = button(QStringLiteral("Ä&nderungen übernehmen"), "comparechanges", this);
    QPushButton* close = button(QStringLiteral("&Schließen"), "compareclose", this);
    connect(takebutton, &QPushButton::clicked, this, &comparewindow::takeclick);
    connect(allbutton, &QPushButton::clicked, this, &comparewindow::takeallclick);
    connect(addbutton, &QPushButton::clicked, this, &comparewindow::addclick);
    connect(basebutton, &QPushButton::clicked, this, &comparewindow::baseclick);
    connect(changesbutton, &QPushButton::clicked, this, &comparewindow::changesclick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    toolkit::makesatellite(this, editor, tree);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tree);
    layout->addWidget(status);
    layout->addLayout(
        toolkit::buttonrows(this, {takebutton, allbutton, addbutton, basebutton, changesbutton}, close));

    // Many cells change at once in one step: the list is made anew once for all of them.
    connect(&doc, &document::cellschanged, this, &comparewindow::note);
    // Rows came or went: the matches hold no more.
    connect(&doc, &document::rowschanged, this, [this] {
        stale = true;
        later->ask();
    });
    // A choice box open when an undo or redo comes stands on an entry the step may change.
    connect(&doc, &document::abouttostep, this, [this] { settleeditor(false); });
    // Saved under another name: the line names the file held.
    connect(&doc, &document::statechanged, this, &comparewindow::showheading);
    // Another file read: the rows the choices were made for are gone.
    connect(&doc, &document::reloaded, this, [this] {
        keep.clear();
        stale = true;
        later->ask();
    });
}

comparewindow::~comparewindow() {
    // The list reads the tables while it is hidden on the way out; it goes before they do.
    delete tree;
}

bool comparewindow::readother(QWidget* parent, const QString& path, handling::handlingdata& into) {
    const handling::fileresult result = document::read(path, into);
    if (!result.ok)
        toolkit::showerror(parent, readmessage(path, result));
    return result.ok;
}

void comparewindow::setother(handling::handlingdata table, const QString& path) {
    other = std::move(table);
    otherpath = path;
    base = handling::handlingdata();
    basepath.clear();
    restart();
}

bool comparewindow::setbase(const QString& path) {
    handling::handlingdata table;
    if (!readother(this, path, table))
        return false;
    base = std::move(table);
    basepath = path;
    restart();
    return true;
}

void comparewindow::restart() {
    keep.clear();
    fitcolumns = true;
    // The rows chosen were another comparison's.
    tree->clearSelection();
    refresh();
}

bool comparewindow::behind() const {
    return later->due();
}

QString comparewindow::othername() const {
    return QFileInfo(otherpath).fileName();
}

void comparewindow::refresh() {
    later->done();
    stale = false;
    changed.clear();
    const bool three = !basepath.isEmpty();
    handling::comparison found = handling::comparetables(doc.table(), other, three ? &base : nullptr);
    counts = countsof(found);
    tochange = std::count_if(found.fields.begin(), found.fields.end(), [](const handling::fielddiff& d) {
        return d.state == handling::fieldstate::take;
    });
    for (bool added : found.newthere)
        tochange += added;
    match = std::move(found.match);
    basematch = std::move(found.basematch);
    // The bike, boat and aircraft lines, listed behind everything else.
    handling::comparison kindfound;
    std::vector<entry> kinds = kindentries(doc.table(), other, three ? &base : nullptr, kindfound);
    kindcounts = countsof(kindfound);
    kindlisted = static_cast<int>(kinds.size());
    for (const entry& e : kinds)
        tochange += e.tochange();
    entrylist next;
    // Conflicts first; then the open file's order, a vehicle only here at its place; then the
    // vehicles only there, in that file's order.
    for (const handling::fielddiff& d : found.fields)
        if (d.state == handling::fieldstate::conflict)
            next.push_back({entry::field, d, 0});
    const auto vehicle = [&](entry::kind what, const std::vector<int>& rows, const std::vector<bool>& added,
                             std::size_t k) {
        next.push_back({what, {}, rows[k], three && added[k]});
    };
    std::size_t alone = 0;
    for (const handling::fielddiff& d : found.fields) {
        for (; alone < found.onlyhere.size() && found.onlyhere[alone] < d.here; ++alone)
            vehicle(entry::onlyhere, found.onlyhere, found.newhere, alone);
        if (d.state != handling::fieldstate::conflict)
            next.push_back({entry::field, d, 0});
    }
    for (; alone < found.onlyhere.size(); ++alone)
        vehicle(entry::onlyhere, found.onlyhere, found.newhere, alone);
    for (std::size_t k = 0; k < found.onlythere.size(); ++k)
        vehicle(entry::onlythere, found.onlythere, found.newthere, k);
    for (const entry& e : kinds)
        next.push_back(e);

    // The selection stays on the same fields and vehicles where they are still listed.
    const auto key = [](const entry& e) {
        return std::make_tuple(int(e.what), e.what == entry::field ? e.diff.here : e.row, e.diff.column);
    };
    std::set<std::tuple<int, int, int>> chosen;
    for (const entry* e : selected())
        chosen.insert(key(*e));

    model->setentries(std::move(next), three, &keep);
    tree->setColumnHidden(comparemodel::base, !three);
    tree->setColumnHidden(comparemodel::choice, !three);
    QItemSelection again;
    const entrylist& now = model->entries();
    for (int k = 0; k < static_cast<int>(now.size()); ++k) {
        if (!chosen.count(key(now[static_cast<std::size_t>(k)])))
            continue;
        int last = k;
        while (last + 1 < static_cast<int>(now.size()) &&
               chosen.count(key(now[static_cast<std::size_t>(last) + 1])))
            ++last;
        again.select(model->index(k, 0), model->index(last, comparemodel::columns - 1));
        k = last;
    }
    tree->selectionModel()->select(again, QItemSelectionModel::Select);
    // The widths fit a new comparison only, so they do not jump while the user takes values.
    if (fitcolumns)
        for (int c = 0; c < comparemodel::columns; ++c)
            tree->resizeColumnToContents(c);
    fitcolumns = false;

    showheading();
    status->setText(comparestatus(withkinds(counts, kindcounts)));
    updatebuttons();
}

void comparewindow::showheading() {
    setWindowTitle(toolkit::satellitetitle(QStringLiteral("Vergleich mit ") + othername(), doc.path()));
    // The names in the line, the whole paths in its tooltip.
    const auto name = [](const QString& path) {
        return path.isEmpty() ? QStringLiteral("(keine Datei)") : QFileInfo(path).fileName();
    };
    QString title = QStringLiteral("Hier: %1 – Dort: %2").arg(name(doc.path()), name(otherpath));
    QString paths = QStringLiteral("Hier: %1\nDort: %2")
                        .arg(doc.path().isEmpty() ? name(QString()) : doc.path(), otherpath);
    if (!basepath.isEmpty()) {
        title += QStringLiteral(" – Gemeinsamer Stand: ") + name(basepath);
        paths += QStringLiteral("\nGemeinsamer Stand: ") + basepath;
    }
    heading->setToolTip(paths);
    heading->setText(title);
}

std::vector<const comparewindow::entry*> comparewindow::selected() const {
    // In the list's order.
    std::vector<int> rows;
    const entrylist& all = model->entries();
    for (const QModelIndex& index : tree->selectionModel()->selectedRows())
        if (index.row() < static_cast<int>(all.size()))
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<const entry*> which;
    which.reserve(rows.size());
    for (const int row : rows)
        which.push_back(&all[static_cast<std::size_t>(row)]);
    return which;
}

void comparewindow::take(const std::vector<const entry*>& which) {
    std::vector<document::celledit> edits;
    for (const entry* e : which) {
        if (e->what != entry::field)
            continue;
        // A kind line's entry names its slot; the document counts the kind's lines.
        const auto kind = kindofcolumn(e->diff.column);
        const int row = kind ? doc.kindrowofslot(*kind, e->diff.here) : e->diff.here;
        edits.push_back({row, e->diff.column, std::string(entrycell(other, e->diff.there, e->diff.column))});
    }
    if (edits.empty())
        return;
    doc.setcells(edits, takename(static_cast<int>(edits.size()), othername()));
}

void comparewindow::takeclick() {
    // What was typed a moment ago is listed before the list is acted on.
    catchup();
    take(selected());
    catchup();
    backtolist();
}

void comparewindow::takeallclick() {
    catchup();
    std::vector<const entry*> all;
    for (const entry& e : model->entries())
        all.push_back(&e);
    take(all);
    catchup();
    backtolist();
}

void comparewindow::changesclick() {
    catchup();
    std::vector<const entry*> changes;
    for (const entry& e : model->entries())
        if (e.tochange())
            changes.push_back(&e);
    apply(changes);
    catchup();
    backtolist();
}

void comparewindow::settleeditor(bool commit) {
    toolkit::settleeditor(*tree, commit);
}

// Runs inside the choice box's own signal: the list it lies in follows only later.
void comparewindow::choose(int at, int choice) {
    const entry& e = model->entries()[static_cast<std::size_t>(at)];
    if (choice == 1) {
        keep.erase({e.diff.here, e.diff.column});
        take({&e});
    } else {
        // Kept as it is: it stays listed, no longer in bold.
        keep.insert({e.diff.here, e.diff.column});
        model->changeentry(at, e);
    }
}

void comparewindow::addclick() {
    catchup();
    std::vector<const entry*> vehicles;
    for (const entry* e : selected())
        if (e->what == entry::onlythere)
            vehicles.push_back(e);
    apply(vehicles);
    catchup();
    backtolist();
}

void comparewindow::apply(const std::vector<const entry*>& which) {
    int values = 0;
    std::vector<int> rows;
    std::vector<int> kindlines; // the slots of bike, boat and aircraft lines there has alone
    const entry* added = nullptr;
    for (const entry* e : which) {
        values += e->what == entry::field;
        if (e->what == entry::onlythere) {
            (kindofcolumn(e->diff.column) ? kindlines : rows).push_back(e->row);
            added = e;
        }
    }
    if (!added) {
        take(which);
        return;
    }
    const QString from = othername();
    const auto lines = static_cast<int>(rows.size() + kindlines.size());
    const QString name =
        lines == 1 && values == 0
            ? addname(toolkit::totext(entrycell(other, added->row, entryidentifier(added->diff.column))),
                      from)
            : changename(values, lines, from);
    // Values and vehicles together are one step.
    QUndoStack* steps = doc.undostack();
    steps->beginMacro(name);
    take(which);
    for (int row : rows)
        doc.addcar(handling::rebuiltline(other, row), name);
    for (int slot : kindlines)
        doc.addkindline(std::string(other.fileline(slot)), name);
    steps->endMacro();
}

void comparewindow::baseclick() {
    const QString path = dialog.askopen(this, QStringLiteral("Gemeinsamer Stand"));
    // Over a base the list is another: the focus goes to it.
    if (!path.isEmpty() && setbase(path))
        backtolist();
}

void comparewindow::updatebuttons() {
    bool fields = false, vehicles = false;
    for (const entry* e : selected()) {
        fields = fields || e->what == entry::field;
        vehicles = vehicles || e->what == entry::onlythere;
    }
    takebutton->setEnabled(fields);
    addbutton->setEnabled(vehicles);
    allbutton->setEnabled(counts.fields > 0);
    changesbutton->setEnabled(tochange > 0);
}

} // namespace editor
