#include "editor/check/checkwindow.h"

#include "editor/check/checkwords.h"
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/document/layout.h"
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "toolkit/pacer.h"
#include "toolkit/toolkit.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <new>
#include <optional>
#include <tuple>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace editor {

namespace {

using handling::finding;
using handling::findingrule;

auto fieldsof(const finding& f) {
    return std::tie(f.line, f.row, f.column, f.rule, f.kind, f.vehicle, f.text, f.reads, f.other, f.count);
}

// A finding's place across refreshes: an edit of another line leaves it where it was.
auto placeof(const finding& f) {
    return std::make_tuple(f.line, f.column, f.rule);
}

// Whether the Zeile column shows the line: the finding of the whole file has none.
bool placed(const finding& f) {
    return f.line > 0 && f.rule != findingrule::more;
}

struct columnrow {
    const char* caption;
    int width; // pixels; the Text column takes what is left
};
constexpr columnrow columntable[findingmodel::columns] = {
    {"Zeile", 50}, {"Fahrzeug", 100}, {"Feld", 160}, {"Text", 400}, {"Das Spiel liest", 200}, {"Art", 70},
};

} // namespace

findingmodel::findingmodel(QObject* parent) : QAbstractTableModel(parent) {}

bool findingmodel::setfindings(std::vector<handling::finding> found) {
    const bool same =
        std::equal(found.begin(), found.end(), list.begin(), list.end(),
                   [](const finding& a, const finding& b) { return fieldsof(a) == fieldsof(b); });
    if (same)
        return false;
    beginResetModel();
    list = std::move(found);
    counts = {};
    for (const finding& f : list)
        count(f, 1);
    endResetModel();
    return true;
}

void findingmodel::count(const handling::finding& f, int by) {
    if (f.rule != findingrule::more)
        (f.kind == handling::findingkind::error ? counts.first : counts.second) += by;
}

void findingmodel::replacefindings(int first, int last, std::vector<handling::finding> with) {
    // The order of a line's findings: its own (a long line, an unknown or repeated identifier,
    // too few fields, an indent) before its values' by column.
    const auto key = [](const finding& f) {
        int rank = 5;
        switch (f.rule) {
        case findingrule::longline:
            rank = 0;
            break;
        case findingrule::unknown:
            rank = 1;
            break;
        case findingrule::repeated:
            rank = 2;
            break;
        case findingrule::fewfields:
            rank = 3;
            break;
        case findingrule::indented:
            rank = 4;
            break;
        // The file's own, behind its lines'.
        case findingrule::openend:
        case findingrule::noend:
            rank = 6;
            break;
        case findingrule::toolarge:
            rank = 7;
            break;
        case findingrule::more:
            rank = 8;
            break;
        default:
            break;
        }
        return std::make_pair(f.column, rank);
    };
    int at = first;
    auto next = with.begin();
    while (at < last || next != with.end()) {
        finding* old = at < last ? &list[static_cast<std::size_t>(at)] : nullptr;
        if (old && next != with.end() && key(*old) == key(*next)) {
            if (fieldsof(*old) != fieldsof(*next)) {
                count(*old, -1);
                count(*next, 1);
                *old = std::move(*next);
                emit dataChanged(index(at, 0), index(at, columns - 1));
            }
            ++at;
            ++next;
        } else if (old && (next == with.end() || key(*old) < key(*next))) {
            count(*old, -1);
            beginRemoveRows({}, at, at);
            list.erase(list.begin() + at);
            endRemoveRows();
            --last;
        } else {
            // A long list grows by a little: doubling it for one finding would hold two at once.
            if (list.size() == list.capacity())
                list.reserve(list.size() + list.size() / 64 + 16);
            count(*next, 1);
            beginInsertRows({}, at, at);
            list.insert(list.begin() + at, std::move(*next));
            endInsertRows();
            ++at;
            ++last;
            ++next;
        }
    }
}

const handling::finding* findingmodel::findingat(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<std::size_t>(index.row())];
}

int findingmodel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list.size());
}

int findingmodel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant findingmodel::data(const QModelIndex& index, int role) const {
    const finding* f = findingat(index);
    if (!f)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == line)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The Text column of a line's finding holds a sentence the column may cut.
    if (role == Qt::ToolTipRole)
        return findingtext(*f);
    // A cell is heard with its column's caption, an empty one by the caption alone.
    if (role == Qt::AccessibleTextRole) {
        const QString caption = QString::fromUtf8(columntable[index.column()].caption);
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? caption : caption + QStringLiteral(": ") + shown;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == line)
        return placed(*f) ? QString::number(f->line) : QString();
    if (index.column() == kind)
        return kindtext(f->kind);
    const findingwords words = findingparts(*f);
    switch (index.column()) {
    case vehicle:
        return words.vehicle;
    case field:
        return words.field;
    case text:
        return words.text;
    case reads:
        return words.reads;
    }
    return {};
}

QVariant findingmodel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(columntable[section].caption);
}

checkwindow::checkwindow(QWidget* editor, const document& doc)
    : QDialog(editor), doc(doc), pace(new toolkit::pacer(
                                     toolkit::followgap,
                                     [this] {
                                         if (stale && isVisible())
                                             catchup();
                                     },
                                     this)) {
    setObjectName(QStringLiteral("checkwindow"));
    const auto title = [this] {
        setWindowTitle(toolkit::satellitetitle(QStringLiteral("Prüfen"), this->doc.path()));
    };
    title();
    connect(&doc, &document::statechanged, this, title);
    // Narrow enough to stand beside the editor on a common screen, not over it.
    resize(760, 360);

    findings = new findingmodel(this);
    list = new QTableView(this);
    list->setObjectName(QStringLiteral("checklist"));
    list->setModel(findings);
    list->setAccessibleName(QStringLiteral("Befunde"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setAlternatingRowColors(true);
    list->verticalHeader()->hide();
    // Fixed widths and rows: sizing to contents would measure every one of many findings.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    for (int c = 0; c < findingmodel::columns; ++c)
        list->setColumnWidth(c, columntable[c].width);
    list->horizontalHeader()->setSectionResizeMode(findingmodel::text, QHeaderView::Stretch);
    list->horizontalHeader()->setHighlightSections(false);
    // Double-click, or Enter on the current finding.
    connect(list, &QTableView::activated, this, &checkwindow::openfinding);

    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("checksummary"));
    summary->setTextFormat(Qt::PlainText);
    // The summary labels the list, and is its description: "Keine Befunde." is heard with it.
    summary->setBuddy(list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("checkclose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(summary);
    layout->addWidget(buttons);

    toolkit::makesatellite(this, editor, list);
    connect(&doc, &document::cellschanged, this, &checkwindow::note);
    const auto wholly = [this] {
        whole = true;
        changedrows.clear();
        schedule();
    };
    connect(&doc, &document::reloaded, this, wholly);
    connect(&doc, &document::rowschanged, this, wholly);
    // Lines put anew (aligned) are what a Save writes: their sizes and texts change.
    connect(&doc, &document::linesput, this, wholly);
    refresh();
}

void checkwindow::schedule() {
    stale = true;
    if (isVisible())
        pace->ask();
}

bool checkwindow::behind() const {
    return stale && pace->due();
}

void checkwindow::refresh() {
    stale = false;
    whole = false;
    changedrows.clear();
    std::vector<handling::finding> found;
    // Before the first Open there is no file to check.
    try {
        if (!doc.path().isEmpty())
            found = handling::checkfile(doc.table(), handling::checkbasis::saved, handling::checkscope::all,
                                        &state);
#if defined(__GLIBC__)
        // The runs' pieces were freed in the heaps of the pool's threads: they go back to the
        // system instead of staying with the process while the user types on.
        malloc_trim(0);
#endif
    } catch (const std::bad_alloc&) {
        // What it listed may be stale: it empties and says why; the next change tries again.
        findings->setfindings({});
        whole = true;
        summary->setText(
            QStringLiteral("Die Datei kann nicht geprüft werden. Der Arbeitsspeicher reicht nicht aus."));
        list->setAccessibleDescription(summary->text());
        return;
    }

    std::optional<decltype(placeof(finding{}))> wasat;
    if (const finding* current = findings->findingat(list->currentIndex()))
        wasat = placeof(*current);
    const int wascolumn = list->currentIndex().column();
    if (findings->setfindings(std::move(found)) && wasat) {
        // The finding the user was on stays the current one while it is there.
        const std::vector<handling::finding>& now = findings->findings();
        const auto at =
            std::find_if(now.begin(), now.end(), [&](const finding& f) { return placeof(f) == *wasat; });
        if (at != now.end()) {
            const QModelIndex index = findings->index(static_cast<int>(at - now.begin()), wascolumn);
            list->setCurrentIndex(index);
            list->scrollTo(index);
        }
    }
    showsummary();
    list->setAccessibleDescription(summary->text());
}

void checkwindow::showsummary() {
    if (doc.path().isEmpty()) {
        summary->setText(QString::fromUtf8(layout::titlelabeltext) + QLatin1Char('.'));
        return;
    }
    const std::vector<handling::finding>& all = findings->findings();
    if (all.empty()) {
        summary->setText(QStringLiteral("Keine Befunde."));
        return;
    }
    const int errors = findings->errors(), hints = findings->hints();
    QStringList counts;
    if (errors > 0)
        counts << counted(errors, "Fehler", "Fehler");
    if (hints > 0)
        counts << counted(hints, "Hinweis", "Hinweise");
    summary->setText(counts.join(QStringLiteral(", ")) +
                     QStringLiteral(". Ein Doppelklick zeigt das Fahrzeug und sein Feld."));
}

void checkwindow::openfinding(const QModelIndex& chosen) {
    // The list first follows what was typed since; the current finding stays current.
    QModelIndex index = chosen;
    if (stale) {
        catchup();
        index = list->currentIndex();
    }
    const finding* f = findings->findingat(index);
    if (f && f->lines != handling::linekind::vehicle) {
        // A value of a bike, boat or aircraft line is a cell of its kind's rows; a finding of
        // the whole line names its identifier.
        const int row = doc.kindrowofslot(f->lines, f->line);
        if (row != 0)
            emit findingopened(row, kindcolumn(f->lines, f->column >= 3 ? f->column - 2 : 0));
        return;
    }
    if (!f || f->row < 1 || f->row > doc.carcount())
        return;
    emit findingopened(f->row, f->column);
}

void checkwindow::showEvent(QShowEvent* e) {
    if (stale)
        catchup();
    QDialog::showEvent(e);
}

} // namespace editor
