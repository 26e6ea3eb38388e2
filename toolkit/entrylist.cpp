#include "toolkit/entrylist.h"

#include "toolkit/toolkit.h"

#include <algorithm>
#include <array>
#include <limits>

namespace toolkit {

namespace {

using unittable = std::array<char16_t, 256>;

// QString::compare without regard to case compares the simple case folding of each code unit.
// Nearly every identifier stays within the first 256 code points, which a table folds.
const unittable& latin1folds() {
    static const unittable table = [] {
        unittable folds{};
        for (int unit = 0; unit < 256; ++unit)
            folds[unit] = QChar::toCaseFolded(static_cast<char16_t>(unit));
        return folds;
    }();
    return table;
}

// The code unit of each Windows-1252 byte.
const unittable& byteunits() {
    static const unittable table = [] {
        unittable units{};
        for (int byte = 0; byte < 256; ++byte)
            units[byte] = totext(std::string(1, static_cast<char>(byte))).at(0).unicode();
        return units;
    }();
    return table;
}

// The unit at i of text folded; a surrogate pair folds as one character.
char16_t foldedat(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    if (unit < 256)
        return latin1folds()[unit];
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
    if (QChar::isLowSurrogate(unit) && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text[i - 1].unicode(), unit)));
    return QChar::toCaseFolded(unit);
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
        return view(e).toString();
    if (role == Qt::UserRole)
        return e.data;
    return {};
}

// The first eight folded units in one number that orders as they do, a byte each: a shorter
// text is padded with 0, and a unit from 0xFF up stands as 0xFF and ends the head. The full
// comparison decides between texts whose heads are equal.
quint64 entrylist::headof(QStringView text) {
    quint64 head = 0;
    bool open = true;
    for (qsizetype i = 0; i < 8; ++i) {
        unsigned byte = 0;
        if (open && i < text.size()) {
            byte = std::min<unsigned>(foldedat(text, i), 0xFF);
            open = byte < 0xFF;
        }
        head = head << 8 | byte;
    }
    return head;
}

int entrylist::compare(quint64 headofa, QStringView a, quint64 headofb, QStringView b) {
    if (headofa != headofb)
        return headofa < headofb ? -1 : 1;
    // Where the equal heads hold a character (not padding, not a unit from 0xFF up), both
    // texts hold it folded.
    qsizetype i = 0;
    while (i < 8) {
        const auto byte = static_cast<unsigned>(headofa >> (56 - 8 * i) & 0xFF);
        if (byte == 0 || byte == 0xFF)
            break;
        ++i;
    }
    const qsizetype common = std::min(a.size(), b.size());
    for (; i < common; ++i) {
        const char16_t x = foldedat(a, i), y = foldedat(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b, Qt::CaseSensitive);
}

entrylist::entry entrylist::make(size_t at, int data) {
    // QComboBox counts rows in int; the texts of so many rows stay far below 4 G units.
    Q_ASSERT(units.size() <= std::numeric_limits<quint32>::max());
    const QStringView text(units.data() + at, static_cast<qsizetype>(units.size() - at));
    return {headof(text), static_cast<quint32>(at), static_cast<quint32>(text.size()), data, added++};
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

// Adds count entries with one reset: fill(i) appends the units of entry i and gives its data.
template <typename Fill> void entrylist::addmany(qsizetype count, size_t unitcount, Fill fill) {
    const auto old = static_cast<std::ptrdiff_t>(rows.size());
    units.reserve(units.size() + unitcount);
    rows.reserve(rows.size() + static_cast<size_t>(count));
    beginResetModel();
    for (qsizetype i = 0; i < count; ++i) {
        const size_t at = units.size();
        const int data = fill(i);
        rows.push_back(make(at, data));
    }
    if (insorted) {
        // The list is sorted already: sort the new entries alone, then merge them in after
        // their equals.
        const auto less = [this](const entry& a, const entry& b) { return sortsbefore(a, b); };
        std::sort(rows.begin() + old, rows.end(), less);
        std::inplace_merge(rows.begin(), rows.begin() + old, rows.end(), less);
    }
    endResetModel();
}

void entrylist::add(const QStringList& texts, const QList<int>& data) {
    size_t unitcount = 0;
    for (const QString& text : texts)
        unitcount += static_cast<size_t>(text.size());
    addmany(texts.size(), unitcount, [&](qsizetype i) {
        const QString& text = texts[i];
        units.insert(units.end(), text.utf16(), text.utf16() + text.size());
        return i < data.size() ? data[i] : nodata;
    });
}

void entrylist::addbytes(qsizetype count, const std::function<byteentry(qsizetype)>& entry) {
    size_t unitcount = 0;
    for (qsizetype i = 0; i < count; ++i)
        unitcount += entry(i).bytes.size();
    const unittable& table = byteunits();
    addmany(count, unitcount, [&](qsizetype i) {
        const byteentry e = entry(i);
        for (const char byte : e.bytes)
            units.push_back(table[static_cast<unsigned char>(byte)]);
        return e.data;
    });
}

void entrylist::insert(QStringView text, int data) {
    const size_t at = units.size();
    units.insert(units.end(), text.utf16(), text.utf16() + text.size());
    const entry one = make(at, data);
    auto place = rows.end();
    if (insorted)
        place = std::upper_bound(rows.begin(), rows.end(), one,
                                 [this](const entry& a, const entry& b) { return sortsbefore(a, b); });
    const int row = static_cast<int>(place - rows.begin());
    beginInsertRows({}, row, row);
    rows.insert(place, one);
    endInsertRows();
}

void entrylist::clear() {
    beginResetModel();
    // A long list is cleared before the next file's; its memory goes back now.
    std::vector<entry>().swap(rows);
    std::vector<char16_t>().swap(units);
    added = 0;
    endResetModel();
}

QStringList entrylist::texts() const {
    QStringList all;
    all.reserve(static_cast<qsizetype>(rows.size()));
    for (const entry& e : rows)
        all.append(view(e).toString());
    return all;
}

QString entrylist::text(int row) const {
    return row >= 0 && row < rowCount() ? view(rows[static_cast<size_t>(row)]).toString() : QString();
}

int entrylist::entrydata(int row) const {
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)].data : nodata;
}

int entrylist::find(QStringView text) const {
    if (!insorted) {
        const auto at =
            std::find_if(rows.begin(), rows.end(), [this, text](const entry& e) { return view(e) == text; });
        return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    }
    const quint64 head = headof(text);
    const auto at =
        std::lower_bound(rows.begin(), rows.end(), text, [this, head](const entry& e, QStringView t) {
            return compare(e.head, view(e), head, t) < 0;
        });
    return at != rows.end() && view(*at) == text ? static_cast<int>(at - rows.begin()) : -1;
}

int entrylist::find(QStringView text, int data) const {
    // Namesakes stand together in a sorted list; an unsorted one is scanned to its end.
    for (int row = find(text); row >= 0 && row < rowCount(); ++row) {
        const entry& e = rows[static_cast<size_t>(row)];
        if (view(e) == text && e.data == data)
            return row;
        if (insorted && view(e) != text)
            break;
    }
    return -1;
}

int entrylist::findfolded(QStringView text, bool whole) const {
    const auto startswith = [text](QStringView v) {
        if (v.size() < text.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (foldedat(v, i) != foldedat(text, i))
                return false;
        return true;
    };
    const auto fits = [&](const entry& e) {
        return (!whole || view(e).size() == text.size()) && startswith(view(e));
    };
    if (!insorted) {
        const auto at = std::find_if(rows.begin(), rows.end(), fits);
        return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    }
    // The texts that start with text, folded, stand together from the first that does not sort
    // before it; the shortest, the one equal to it, first.
    const auto first =
        std::lower_bound(rows.begin(), rows.end(), text, [this](const entry& e, QStringView t) {
            const QStringView v = view(e);
            const qsizetype common = std::min(v.size(), t.size());
            for (qsizetype i = 0; i < common; ++i)
                if (const char16_t x = foldedat(v, i), y = foldedat(t, i); x != y)
                    return x < y;
            return v.size() < t.size();
        });
    for (auto at = first; at != rows.end() && startswith(view(*at)); ++at)
        if (fits(*at))
            return static_cast<int>(at - rows.begin());
    return -1;
}

} // namespace toolkit
