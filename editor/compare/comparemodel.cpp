/*
 * Shows the comparison's entries as a flat table and lets a conflict be decided in its last
 * column. An entry names rows and columns, and data() fetches the values from mine, theirs and
 * common whenever a view asks. A pick travels from the delegate's box through setModelData() to
 * setData(), which stores nothing but emits chosen. Whether a conflict is decided is read from the
 * kept set, so whoever receives the signal has to bring that set and the entries up to date.
 */
#include "editor/compare/comparemodel.h"

#include "editor/compare/comparetexts.h"
#include "editor/document/kindfields.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

#include <QComboBox>
#include <QFont>
#include <QKeyEvent>

namespace editor {

comparemodel::comparemodel(const handling::handlingdata& here, const handling::handlingdata& there,
                           const handling::handlingdata& base, QObject* parent)
    : QAbstractTableModel(parent), mine(here), theirs(there), common(base) {}

// keep is held as a pointer and may be null: the set must live as long as the model may read it,
// and what is added to it later counts at the next read.
void comparemodel::setentries(entrylist next, bool base, const std::set<std::pair<int, int>>* keep) {
    beginResetModel();
    list = std::move(next);
    withbase = base;
    kept = keep;
    endResetModel();
}

// For an entry that stays in its place. One whose place changes is removed and inserted, so that
// selections and indexes move along.
void comparemodel::changeentry(int at, const compareentry& e) {
    list[static_cast<std::size_t>(at)] = e;
    emit dataChanged(index(at, 0), index(at, columns - 1));
}

// at may equal the number of entries, which appends. The list changes between the begin and end
// calls, as Qt requires to keep persistent indexes right.
void comparemodel::insertentry(int at, const compareentry& e) {
    beginInsertRows({}, at, at);
    list.insert(static_cast<std::size_t>(at), e);
    endInsertRows();
}

void comparemodel::removeentry(int at) {
    beginRemoveRows({}, at, at);
    list.erase(static_cast<std::size_t>(at));
    endRemoveRows();
}

int comparemodel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list.size());
}

int comparemodel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

// Stays true for a conflict already decided, since its state is kept; the set in kept tells the
// two apart.
bool comparemodel::isconflict(int entry) const {
    const compareentry& e = list[static_cast<std::size_t>(entry)];
    return e.what == compareentry::field && e.diff.state == handling::fieldstate::conflict;
}

QVariant comparemodel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // A conflict stands out until it is decided.
    if (role == Qt::FontRole && isconflict(index.row())) {
        const compareentry& e = list[static_cast<std::size_t>(index.row())];
        if (!kept || !kept->count({e.diff.here, e.diff.column})) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    }
    // A cell is heard with its column's caption, an empty one by the caption alone.
    if (role == Qt::AccessibleTextRole) {
        // Asks data() again for the text on display, so what is heard cannot differ from what is
        // seen.
        const QString caption = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? caption : caption + QStringLiteral(": ") + shown;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const compareentry& e = list[static_cast<std::size_t>(index.row())];
    // A vehicle or line found in one file only: e.row counts in that file, so the identifier must
    // be read from the matching side.
    if (e.what != compareentry::field) {
        const bool here = e.what == compareentry::onlyhere;
        switch (index.column()) {
        case vehicle:
            return toolkit::totext(entrycell(here ? mine : theirs, e.row, entryidentifier(e.diff.column)));
        case caption:
            // A kind line is named by its kind.
            if (const auto kind = kindofcolumn(e.diff.column))
                return kindname(*kind);
            return QStringLiteral("Fahrzeug");
        case column::here:
            return here ? QStringLiteral("vorhanden") : QStringLiteral("fehlt");
        case column::there:
            return here ? QStringLiteral("fehlt") : QStringLiteral("vorhanden");
        case base:
            if (!withbase)
                return QString();
            // An added one is new since the common state and so missing there.
            return e.added ? QStringLiteral("fehlt") : QStringLiteral("vorhanden");
        case choice:
            if (!withbase)
                return QString();
            // Found here only, it was either added here or, if the common state had it, removed
            // there; the same holds the other way round.
            if (here)
                return e.added ? QStringLiteral("hier neu") : QStringLiteral("dort entfernt");
            return e.added ? QStringLiteral("dort neu") : QStringLiteral("hier entfernt");
        default:
            return QString();
        }
    }
    const handling::fielddiff& d = e.diff;
    const std::string_view value = entrycell(mine, d.here, d.column),
                           other = entrycell(theirs, d.there, d.column);
    switch (index.column()) {
    case vehicle:
        return toolkit::totext(entrycell(mine, d.here, entryidentifier(d.column)));
    case caption:
        return diffcaption(d.column, value, other);
    case column::here:
        return shownvalue(d.column, value);
    case column::there:
        return shownvalue(d.column, other);
    case base:
        if (!withbase)
            return QString();
        // Row 0 means that the common state has no such vehicle or line.
        return d.base != 0 ? shownvalue(d.column, entrycell(common, d.base, d.column))
                           : QStringLiteral("fehlt");
    case choice:
        // The number the box starts with: 0 for a conflict kept as here, -1 for no choice made.
        if (role == Qt::EditRole)
            return kept && kept->count({d.here, d.column}) ? 0 : -1;
        if (d.state == handling::fieldstate::conflict && kept && kept->count({d.here, d.column}))
            return QStringLiteral("Konflikt: hier");
        return statetext(d.state);
    default:
        return {};
    }
}

QVariant comparemodel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the order must match the columns' numbers.
    static const char* const titles[columns] = {"Fahrzeug",          "Feld", "Hier", "Dort",
                                                "Gemeinsamer Stand", "Stand"};
    return section >= 0 && section < columns ? QString::fromUtf8(titles[section]) : QVariant();
}

Qt::ItemFlags comparemodel::flags(const QModelIndex& index) const {
    // The tree asks every row's flags whenever it lays its rows out: the index is one of ours.
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // A decided conflict stays editable, so the choice can be changed. The window's key handling
    // asks for this flag before it opens the box.
    if (index.column() == choice && isconflict(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool comparemodel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != choice || !isconflict(index.row()))
        return false;
    const int picked = value.toInt();
    if (picked != 0 && picked != 1)
        return false;
    // No dataChanged is sent here, as the entry is still the same.
    emit chosen(index.row(), picked);
    return true;
}

QWidget* choicedelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("choice"));
    // Named as its conflict: "Stand: ADMIRAL, Gewicht".
    box->setAccessibleName(QStringLiteral("Stand: %1, %2")
                               .arg(index.siblingAtColumn(comparemodel::vehicle).data().toString(),
                                    index.siblingAtColumn(comparemodel::caption).data().toString()));
    box->setAccessibleDescription(QStringLiteral("Links: hier, rechts: dort"));
    // Left and right pick as up and down do, each a choice at once.
    box->installEventFilter(const_cast<choicedelegate*>(this));
    // The order is the meaning of the pick: index 0 is here and 1 is there, as setData() checks
    // them.
    box->addItems({QStringLiteral("hier"), QStringLiteral("dort")});
    box->setPlaceholderText(QStringLiteral("Konflikt"));
    // A pick is the choice: no Enter needed, no click elsewhere. The signals are the delegate's,
    // which Qt declares non-const while it makes editors in a const call.
    auto* self = const_cast<choicedelegate*>(this);
    // activated comes from the user's picks and not from setCurrentIndex(), so filling the box in
    // setEditorData() commits nothing.
    connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void choicedelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // With -1 no item is current and the placeholder shows.
    static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

void choicedelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const int picked = static_cast<QComboBox*>(editor)->currentIndex();
    // A box closed without a pick leaves the conflict undecided.
    if (picked >= 0)
        model->setData(index, picked, Qt::EditRole);
}

// Setting the index from code does not emit activated, so the choice is committed and the box
// closed by hand. Returning true keeps the box from handling the arrow a second time. Arrows with
// a modifier and other keys go on to Qt's delegate.
bool choicedelegate::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const int to = key->key() == Qt::Key_Left ? 0 : key->key() == Qt::Key_Right ? 1 : -1;
        if (to >= 0 && key->modifiers() == Qt::NoModifier) {
            box->setCurrentIndex(to);
            emit commitData(box);
            emit closeEditor(box);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, e);
}

} // namespace editor
