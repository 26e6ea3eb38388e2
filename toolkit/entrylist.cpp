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

// The first four units in one number that orders as they do; a shorter key is padded with 0,
// and the full comparison decides between keys whose heads are equal.
quint64 headof(const char16_t* units, qsizetype size) {
    quint64 head = 0;
    for (qsizetype i = 0; i < 4; ++i)
        head = head << 16 | (i < size ? units[i] : 0u);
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
        return e.text;
    if (role == Qt::UserRole)
        return e.data;
    return {};
}

entrylist::entry entrylist::make(QString text, int data) {
    const qsizetype key = static_cast<qsizetype>(keys.size());
    fold(text, keys);
    return {std::move(text), data, headof(keys.data() + key, static_cast<qsizetype>(keys.size()) - key), key};
}

entrylist::sortkey entrylist::keyof(const entry& e) const {
    return {e.head, std::u16string_view(keys.data() + e.key, static_cast<size_t>(e.text.size())), e.text};
}

bool entrylist::before(const sortkey& a, const sortkey& b) {
    if (a.head != b.head)
        return a.head < b.head;
    const size_t start = std::min({size_t(4), a.folded.size(), b.folded.size()});
    const int folded = a.folded.substr(start).compare(b.folded.substr(start));
    if (folded != 0)
        return folded < 0;
    return a.text.compare(b.text, Qt::CaseSensitive) < 0;
}

void entrylist::setsorted(bool sorted) {
    if (sorted && !insorted) {
        beginResetModel();
        std::stable_sort(rows.begin(), rows.end(),
                         [this](const entry& a, const entry& b) { return entrybefore(a, b); });
        endResetModel();
    }
    insorted = sorted;
}

void entrylist::add(QStringList texts, QList<int> data) {
    const auto old = static_cast<std::ptrdiff_t>(rows.size());
    size_t units = 0;
    for (const QString& text : texts)
        units += static_cast<size_t>(text.size());
    keys.reserve(keys.size() + units);
    rows.reserve(rows.size() + static_cast<size_t>(texts.size()));
    beginResetModel();
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows.push_back(make(std::move(texts[i]), i < data.size() ? data[i] : nodata));
    if (insorted) {
        // The list is sorted already: sort the new entries alone, then merge them in after
        // their equals.
        const auto less = [this](const entry& a, const entry& b) { return entrybefore(a, b); };
        std::stable_sort(rows.begin() + old, rows.end(), less);
        std::inplace_merge(rows.begin(), rows.begin() + old, rows.end(), less);
    }
    endResetModel();
}

void entrylist::insert(const QString& text, int data) {
    entry added = make(text, data);
    auto at = rows.end();
    if (insorted)
        at = std::upper_bound(rows.begin(), rows.end(), added,
                              [this](const entry& a, const entry& b) { return entrybefore(a, b); });
    const int row = static_cast<int>(at - rows.begin());
    beginInsertRows({}, row, row);
    rows.insert(at, std::move(added));
    endInsertRows();
}

void entrylist::clear() {
    beginResetModel();
    // A long list is cleared before the next file's; its memory goes back now.
    std::vector<entry>().swap(rows);
    std::vector<char16_t>().swap(keys);
    endResetModel();
}

QStringList entrylist::texts() const {
    QStringList all;
    all.reserve(static_cast<qsizetype>(rows.size()));
    for (const entry& e : rows)
        all.append(e.text);
    return all;
}

QString entrylist::text(int row) const {
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)].text : QString();
}

int entrylist::entrydata(int row) const {
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)].data : nodata;
}

int entrylist::find(QStringView text) const {
    if (!insorted) {
        const auto at =
            std::find_if(rows.begin(), rows.end(), [text](const entry& e) { return e.text == text; });
        return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    }
    std::vector<char16_t> folded;
    folded.reserve(static_cast<size_t>(text.size()));
    fold(text, folded);
    const sortkey probe{headof(folded.data(), static_cast<qsizetype>(folded.size())),
                        std::u16string_view(folded.data(), folded.size()), text};
    const auto at =
        std::lower_bound(rows.begin(), rows.end(), probe,
                         [this](const entry& e, const sortkey& k) { return before(keyof(e), k); });
    return at != rows.end() && at->text == text ? static_cast<int>(at - rows.begin()) : -1;
}

int entrylist::find(QStringView text, int data) const {
    // Namesakes stand together in a sorted list; an unsorted one is scanned to its end.
    for (int row = find(text); row >= 0 && row < rowCount(); ++row) {
        const entry& e = rows[static_cast<size_t>(row)];
        if (e.text == text && e.data == data)
            return row;
        if (insorted && e.text != text)
            break;
    }
    return -1;
}

} // namespace toolkit
