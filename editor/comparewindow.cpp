/*
 * Lists how the document's table differs from a second file and writes the chosen differences back
 * into the document. compareto reads that file, finds or makes the window and passes the table to
 * setother; setbase adds a base; both end in refresh, which compares the tables and builds the
 * list anew. The entries in shown and the rows of the tree stand in the same order, so the
 * selection and the choice boxes find their entry by index. Edits go through the document, whose
 * signals start a timer that runs refresh again. An empty basepath means there is no base.
 */
#include "editor/comparewindow.h"

#include "editor/comparetexts.h"
#include "editor/document.h"
#include "editor/fieldnames.h"
#include "editor/messages.h"
#include "handling/columns.h"
#include "handling/load.h"
#include "toolkit/toolkit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace editor {

namespace {

// The order is that of the header labels set in the constructor; columns, at the end, is their
// count and bounds the loop that fits the widths.
enum listcolumn { vehiclecolumn, fieldcolumn, herecolumn, therecolumn, basecolumn, statecolumn, columns };

// The reader wants a view to report to. Nothing is displayed while another file is read, so its
// calls do nothing and just the table gets filled.
class quietview : public handling::readerview {
public:
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};

// Reads path through the reader; the message goes to parent when it cannot be read.
bool readother(QWidget* parent, const QString& path, handling::handlingdata& into) {
    quietview view;
    handling::fileresult result;
    if (handling::loadfile(into, path, view, result))
        return true;
    toolkit::showerror(parent, readmessage(path, result));
    return false;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new toolkit::commandbutton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// doc and dialog are held as references and must outlive the window. Qt::Window gives it a frame
// of its own although it stays a child of owner, which is how compareto finds it again.
comparewindow::comparewindow(QWidget* owner, document& doc, toolkit::filedialog& dialog)
    : QWidget(owner, Qt::Window), doc(doc), dialog(dialog), later(new QTimer(this)) {
    setObjectName(QStringLiteral("comparewindow"));
    // Closing destroys the window with its tables and kept choices, so the next compareto starts
    // with a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 460);

    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("compareheading"));
    // The heading holds file paths; as plain text, a path with markup characters in it is shown as
    // it is.
    heading->setTextFormat(Qt::PlainText);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("comparestatus"));

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("comparelist"));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setHeaderLabels({QStringLiteral("Fahrzeug"), QStringLiteral("Feld"), QStringLiteral("Hier"),
                           QStringLiteral("Dort"), QStringLiteral("Gemeinsamer Stand"),
                           QStringLiteral("Wahl")});
    tree->setAccessibleName(QStringLiteral("Unterschiede"));
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &comparewindow::updatebuttons);

    takebutton = button(QStringLiteral("Übernehmen"), "comparetake", this);
    allbutton = button(QStringLiteral("Alle übernehmen"), "comparetakeall", this);
    addbutton = button(QStringLiteral("Fahrzeug hinzufügen"), "compareadd", this);
    basebutton = button(QStringLiteral("Gemeinsamer Stand…"), "comparebase", this);
    changesbutton = button(QStringLiteral("Änderungen übernehmen"), "comparechanges", this);
    QPushButton* close = button(QStringLiteral("Schließen"), "compareclose", this);
    connect(takebutton, &QPushButton::clicked, this, &comparewindow::takeclick);
    connect(allbutton, &QPushButton::clicked, this, &comparewindow::takeallclick);
    connect(addbutton, &QPushButton::clicked, this, &comparewindow::addclick);
    connect(basebutton, &QPushButton::clicked, this, &comparewindow::baseclick);
    connect(changesbutton, &QPushButton::clicked, this, &comparewindow::changesclick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {takebutton, allbutton, addbutton, basebutton, changesbutton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tree);
    layout->addWidget(status);
    layout->addLayout(buttons);

    // Many cells change at once in one step: the list is made anew once for all of them.
    later->setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop. Starting it again
    // while it waits just restarts it, so 50 changed cells lead to one refresh.
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, &comparewindow::refresh);
    const auto soon = [this] { later->start(); };
    connect(&doc, &document::cellchanged, this, soon);
    connect(&doc, &document::rowschanged, this, soon);
    connect(&doc, &document::reloaded, this, soon);
}

// The file is read before any window is touched: when that fails, an open comparison stays as it
// was and null is returned.
comparewindow* comparewindow::compareto(QWidget* owner, document& doc, toolkit::filedialog& dialog,
                                        const QString& path) {
    handling::handlingdata table;
    if (!readother(owner, path, table))
        return nullptr;
    // A window already open for this owner is used again, at the place the user gave it; a new one
    // alone is moved.
    auto* window = owner->findChild<comparewindow*>(QString(), Qt::FindDirectChildrenOnly);
    const bool made = !window;
    if (made)
        window = new comparewindow(owner, doc, dialog);
    window->setother(std::move(table), path);
    if (made) {
        // Beside the editor window, on its right.
        window->move(owner->frameGeometry().topRight() + QPoint(8, 0));
    }
    window->show();
    window->raise();
    return window;
}

// The base and the kept conflicts belonged to the comparison before and are dropped with it.
void comparewindow::setother(handling::handlingdata table, const QString& path) {
    other = std::move(table);
    otherpath = path;
    base = handling::handlingdata();
    basepath.clear();
    keep.clear();
    refresh();
}

// Reading into a local table keeps the former base when the read fails. Kept choices go, since
// another base can make other fields conflicts.
bool comparewindow::setbase(const QString& path) {
    handling::handlingdata table;
    if (!readother(this, path, table))
        return false;
    base = std::move(table);
    basepath = path;
    keep.clear();
    refresh();
    return true;
}

QString comparewindow::othername() const {
    return QFileInfo(otherpath).fileName();
}

// Builds the new entries in order, notes the selection by key, then replaces shown and the tree
// together and selects the noted entries again.
void comparewindow::refresh() {
    // A refresh still waiting would only repeat this one.
    later->stop();
    const bool three = !basepath.isEmpty();
    const handling::comparison found = handling::comparetables(doc.table(), other, three ? &base : nullptr);
    std::vector<entry> next;
    next.reserve(found.fields.size() + found.onlyhere.size() + found.onlythere.size());
    // Conflicts first; then the open file's order, a vehicle only here at its place; then the
    // vehicles only there, in that file's order.
    for (const handling::fielddiff& d : found.fields)
        if (d.state == handling::fieldstate::conflict)
            next.push_back({entry::field, d, 0});
    // Merges two runs by row, which needs both in ascending order of here's rows. With vehicles
    // alone at 3 and 9 and fields at rows 5 and 12, the list reads 3, 5, 9, 12. Conflicts are not
    // listed again here, but they still move alone forward.
    auto alone = found.onlyhere.begin();
    for (const handling::fielddiff& d : found.fields) {
        for (; alone != found.onlyhere.end() && *alone < d.here; ++alone)
            next.push_back({entry::onlyhere, {}, *alone});
        if (d.state != handling::fieldstate::conflict)
            next.push_back({entry::field, d, 0});
    }
    // What is left stands after the last differing field, or is the whole of onlyhere when no
    // field differs.
    for (; alone != found.onlyhere.end(); ++alone)
        next.push_back({entry::onlyhere, {}, *alone});
    for (int row : found.onlythere)
        next.push_back({entry::onlythere, {}, row});

    // The selection stays on the same fields and vehicles where they are still listed.
    const auto key = [](const entry& e) {
        // Row numbers alone would clash: row 7 here and row 7 there are different vehicles, so the
        // kind of entry is part of the key.
        return std::make_tuple(int(e.what), e.what == entry::field ? e.diff.here : e.row, e.diff.column);
    };
    // This must come before shown is replaced, since selected returns pointers into it.
    std::set<std::tuple<int, int, int>> chosen;
    for (const entry* e : selected())
        chosen.insert(key(*e));

    shown = std::move(next);
    tree->clear();
    tree->setColumnHidden(basecolumn, !three);
    tree->setColumnHidden(statecolumn, !three);
    // additem takes the tree's count as the entry's index, so the entries have to be added in the
    // order of shown.
    for (const entry& e : shown)
        additem(e);
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        if (chosen.count(key(shown[static_cast<std::size_t>(k)])))
            tree->topLevelItem(k)->setSelected(true);
    for (int c = 0; c < columns; ++c)
        tree->resizeColumnToContents(c);

    setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - Vergleich mit ") + othername());
    // Both paths go in with a single arg call, so a "%2" inside the first path is not taken for a
    // place to fill.
    QString title = QStringLiteral("Hier: %1 – Dort: %2")
                        .arg(doc.path().isEmpty() ? QStringLiteral("(keine Datei)") : doc.path(), otherpath);
    if (three)
        title += QStringLiteral(" – Gemeinsamer Stand: ") + basepath;
    heading->setText(title);
    status->setText(comparestatus(found));
    // Called directly too, since a list with nothing selected again may send no selection signal.
    updatebuttons();
}

// Appends the row for e, which must be the entry of shown at the tree's present count.
void comparewindow::additem(const entry& e) {
    const int index = tree->topLevelItemCount();
    auto* item = new QTreeWidgetItem(tree);
    const handling::handlingdata& here = doc.table();
    if (e.what != entry::field) {
        const bool mine = e.what == entry::onlyhere;
        // The row counts in the table that has the vehicle: here's for onlyhere, the other file's
        // for onlythere.
        item->setText(vehiclecolumn, toolkit::totext((mine ? here : other).cell(e.row, 1)));
        item->setText(fieldcolumn, QStringLiteral("Fahrzeug"));
        item->setText(herecolumn, mine ? QStringLiteral("vorhanden") : QStringLiteral("fehlt"));
        item->setText(therecolumn, mine ? QStringLiteral("fehlt") : QStringLiteral("vorhanden"));
        return;
    }
    const handling::fielddiff& d = e.diff;
    const std::string_view mine = here.cell(d.here, d.column), theirs = other.cell(d.there, d.column);
    item->setText(vehiclecolumn, toolkit::totext(here.cell(d.here, 1)));
    item->setText(fieldcolumn, diffcaption(d.column, mine, theirs));
    item->setText(herecolumn, shownvalue(d.column, mine));
    item->setText(therecolumn, shownvalue(d.column, theirs));
    if (basepath.isEmpty())
        return;
    // Base row 0 means that the base has no such vehicle.
    item->setText(basecolumn,
                  d.base != 0 ? shownvalue(d.column, base.cell(d.base, d.column)) : QStringLiteral("fehlt"));
    item->setText(statecolumn, statetext(d.state));
    if (d.state != handling::fieldstate::conflict)
        return;
    auto* choice = new QComboBox(tree);
    choice->setObjectName(QStringLiteral("choice(%1)").arg(index));
    choice->addItems({QStringLiteral("hier"), QStringLiteral("dort")});
    choice->setPlaceholderText(statetext(d.state));
    // Index -1 shows the placeholder, the conflict's text, until something is picked; a conflict
    // in keep shows "hier" again after each refresh.
    choice->setCurrentIndex(keep.count({d.here, d.column}) ? 0 : -1);
    // activated comes from the user's picks alone, not from setCurrentIndex above. The index is
    // captured, not a pointer, and holds because the box and shown are replaced together.
    connect(choice, &QComboBox::activated, this,
            [this, index](int picked) { choose(shown[static_cast<std::size_t>(index)], picked); });
    tree->setItemWidget(item, statecolumn, choice);
}

// The pointers go from top to bottom of the list and are valid until the next refresh replaces
// shown.
std::vector<const comparewindow::entry*> comparewindow::selected() const {
    std::vector<const entry*> which;
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        if (tree->topLevelItem(k)->isSelected() && static_cast<std::size_t>(k) < shown.size())
            which.push_back(&shown[static_cast<std::size_t>(k)]);
    return which;
}

// Vehicle entries are passed over, so callers may hand in a mixed selection. With no field among
// them no undo step is made.
void comparewindow::take(const std::vector<const entry*>& which) {
    std::vector<document::celledit> edits;
    for (const entry* e : which)
        if (e->what == entry::field)
            edits.push_back(
                {e->diff.here, e->diff.column, std::string(other.cell(e->diff.there, e->diff.column))});
    if (edits.empty())
        return;
    doc.setcells(edits, takename(static_cast<int>(edits.size()), othername()));
}

void comparewindow::takeclick() {
    take(selected());
    // Lists anew at once instead of on the next turn; refresh also stops the timer that the edit
    // started.
    refresh();
}

// Takes conflicts as well, whatever their choice box shows.
void comparewindow::takeallclick() {
    std::vector<const entry*> all;
    for (const entry& e : shown)
        all.push_back(&e);
    take(all);
    refresh();
}

// Takes just the fields in state take; conflicts are left for the user to choose.
void comparewindow::changesclick() {
    std::vector<const entry*> changes;
    for (const entry& e : shown)
        if (e.what == entry::field && e.diff.state == handling::fieldstate::take)
            changes.push_back(&e);
    take(changes);
    refresh();
}

// Runs inside the choice box's own signal: the list it lies in is made anew only later.
void comparewindow::choose(const entry& e, int choice) {
    // The picks follow the order of addItems: 1 is "dort", 0 is "hier". Picking "hier" edits
    // nothing and the conflict stays listed; keep merely remembers the answer.
    if (choice == 1) {
        keep.erase({e.diff.here, e.diff.column});
        take({&e});
    } else {
        keep.insert({e.diff.here, e.diff.column});
    }
}

// The rows are those of the other file, so they stay right while the document grows. Each vehicle
// goes in after the document's last one, which keeps the order of the list.
void comparewindow::addclick() {
    std::vector<int> rows;
    for (const entry* e : selected())
        if (e->what == entry::onlythere)
            rows.push_back(e->row);
    if (rows.empty())
        return;
    QUndoStack* steps = doc.undostack();
    // Several vehicles at once are one step too.
    if (rows.size() > 1)
        steps->beginMacro(addname(QString::number(rows.size()) + QStringLiteral(" Fahrzeuge"), othername()));
    for (int row : rows)
        doc.addcar(handling::addedline(other, row),
                   addname(toolkit::totext(other.cell(row, 1)), othername()));
    // The condition has to match the one at beginMacro, or the macro would stay open or be ended
    // without a start.
    if (rows.size() > 1)
        steps->endMacro();
    refresh();
}

// The dialog is shared: its path is emptied first, so that a path afterwards is a new pick, and
// set back to the document's at the end.
void comparewindow::baseclick() {
    dialog.setpath(QString());
    dialog.showopen(this);
    const QString path = dialog.path();
    dialog.setpath(doc.path());
    if (!path.isEmpty())
        setbase(path);
}

// Two buttons depend on the selection, the other two on the whole list. A mixed selection enables
// both of the first, as each click picks out its own kind of entry.
void comparewindow::updatebuttons() {
    bool fields = false, vehicles = false;
    for (const entry* e : selected()) {
        fields = fields || e->what == entry::field;
        vehicles = vehicles || e->what == entry::onlythere;
    }
    takebutton->setEnabled(fields);
    addbutton->setEnabled(vehicles);
    allbutton->setEnabled(
        std::any_of(shown.begin(), shown.end(), [](const entry& e) { return e.what == entry::field; }));
    changesbutton->setEnabled(std::any_of(shown.begin(), shown.end(), [](const entry& e) {
        return e.what == entry::field && e.diff.state == handling::fieldstate::take;
    }));
}

} // namespace editor
