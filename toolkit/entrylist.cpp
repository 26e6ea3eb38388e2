#include "toolkit/entrylist.h"

#include <algorithm>
#include <array>

namespace toolkit {

namespace {

// QString::compare without regard to case compares the simple case folding of each code unit;
// folding once gives the same order with a plain comparison. Nearly every identifier stays
// within the first 256 code points, which a table folds.
const std::array<char16_t, 256>& latin1folds() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folds{};
        for (int unit = 0; unit < 256; ++unit)
            folds[unit] = QChar::toCaseFolded(static_cast<char16_t>(unit));
        return folds;
    }();
    return table;
}

// Appends text folded, unit for unit; a surrogate pair folds as one character.
void fold(QStringView text, std::vector<char16_t>& out) {
    const auto& table = latin1folds();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 256) {
            out.push_back(table[unit]);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            out.push_back(QChar::highSurrogate(folded));
            out.push_back(QChar::lowSurrogate(folded));
            ++i;
        } else {
            out.push_back(QChar::toCaseFolded(unit));
        }
    }
}

// The first eight units in one number that orders as they do, a byte each: a shorter key is
// padded with 0, and a unit from 0xFF up stands as 0xFF and ends the head. The full comparison
// decides between keys whose heads are equal.
quint64 headof(const char16_t* units, qsizetype size) {
    quint64 head = 0;
    bool open = true;
    for (qsizetype i = 0; i < 8; ++i) {
        unsigned byte = 0;
        if (open && i < size) {
            byte = std::min<unsigned>(units[i], 0xFF);
            open = byte < 0xFF;
        }
        head = head << 8 | byte;
    }
    return head;
}

} // namespace

entrylist::entrylist(QObject* parent) : QAbstractListModel(parent) {}

int entrylist::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant entrylist::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const entry& e = rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return textof(e);
    if (role == Qt::UserRole)
        return e.data;
    return {};
}

entrylist::entry entrylist::make(int text, int data) {
    const qsizetype key = static_cast<qsizetype>(keys.size());
    fold(added.at(text), keys);
    return {headof(keys.data() + key, static_cast<qsizetype>(keys.size()) - key), key, text, data};
}

entrylist::sortkey entrylist::keyof(const entry& e) const {
    const QString& text = textof(e);
    return {e.head, std::u16string_view(keys.data() + e.key, static_cast<size_t>(text.size())), text};
}

int entrylist::compare(const sortkey& a, const sortkey& b) {
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (const int folded = a.folded.compare(b.folded))
        return folded;
    return a.text.compare(b.text, Qt::CaseSensitive);
}

void entrylist::setsorted(bool sorted) {
    if (sorted && !insorted) {
        beginResetModel();
        std::sort(rows.begin(), rows.end(),
                  [this](const entry& a, const entry& b) { return sortsbefore(a, b); });
        endResetModel();
    }
    insorted = sorted;
}

void entrylist::add(QStringList texts, QList<int> data) {
    const auto old = static_cast<std::ptrdiff_t>(rows.size());
    const int first = static_cast<int>(added.size());
    size_t units = 0;
    for (const QString& text : texts)
        units += static_cast<size_t>(text.size());
    keys.reserve(keys.size() + units);
    rows.reserve(rows.size() + static_cast<size_t>(texts.size()));
    // The caller's list is shared, not copied.
    if (added.isEmpty())
        added = std::move(texts);
    else
        added.append(texts);
    beginResetModel();
    for (int i = first; i < added.size(); ++i)
        rows.push_back(make(i, i - first < data.size() ? data[i - first] : nodata));
    if (insorted) {
        // The list is sorted already: sort the new entries alone, then merge them in after
        // their equals.
        const auto less = [this](const entry& a, const entry& b) { return sortsbefore(a, b); };
        std::sort(rows.begin() + old, rows.end(), less);
        std::inplace_merge(rows.begin(), rows.begin() + old, rows.end(), less);
    }
    endResetModel();
}

void entrylist::insert(const QString& text, int data) {
    added.append(text);
    const entry one = make(static_cast<int>(added.size()) - 1, data);
    auto at = rows.end();
    if (insorted)
        at = std::upper_bound(rows.begin(), rows.end(), one,
                              [this](const entry& a, const entry& b) { return sortsbefore(a, b); });
    const int row = static_cast<int>(at - rows.begin());
    beginInsertRows({}, row, row);
    rows.insert(at, one);
    endInsertRows();
}

void entrylist::clear() {
    beginResetModel();
    // A long list is cleared before the next file's; its memory goes back now.
    std::vector<entry>().swap(rows);
    added = QStringList();
    std::vector<char16_t>().swap(keys);
    endResetModel();
}

QStringList entrylist::texts() const {
    QStringList all;
    all.reserve(static_cast<qsizetype>(rows.size()));
    for (const entry& e : rows)
        all.append(textof(e));
    return all;
}

QString entrylist::text(int row) const {
    return row >= 0 && row < rowCount() ? textof(rows[static_cast<size_t>(row)]) : QString();
}

int entrylist::entrydata(int row) const {
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)].data : nodata;
}

int entrylist::find(QStringView text) const {
    if (!insorted) {
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [this, text](const entry& e) { return textof(e) == text; });
        return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    }
    std::vector<char16_t> folded;
    folded.reserve(static_cast<size_t>(text.size()));
    fold(text, folded);
    const sortkey probe{headof(folded.data(), static_cast<qsizetype>(folded.size())),
                        std::u16string_view(folded.data(), folded.size()), text};
    const auto at =
        std::lower_bound(rows.begin(), rows.end(), probe,
                         [this](const entry& e, const sortkey& k) { return compare(keyof(e), k) < 0; });
    return at != rows.end() && textof(*at) == text ? static_cast<int>(at - rows.begin()) : -1;
}

int entrylist::find(QStringView text, int data) const {
    // Namesakes stand together in a sorted list; an unsorted one is scanned to its end.
    for (int row = find(text); row >= 0 && row < rowCount(); ++row) {
        const entry& e = rows[static_cast<size_t>(row)];
        if (textof(e) == text && e.data == data)
            return row;
        if (insorted && textof(e) != text)
            break;
    }
    return -1;
}

} // namespace toolkit
