#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <string_view>
#include <vector>

namespace toolkit {

// An entry given as the file's bytes, with its item data.
struct byteentry {
    std::string_view bytes;
    int data;
};

// The entries of a combobox: a text and an int each (the item data, Qt::UserRole). A sorted
// list orders them as QString::compare without regard to case would, then by character code,
// equal texts in the order they were added. The texts stand in one buffer of code units, not
// as a QString each, which for a long vehicle list takes far less memory; each entry keeps
// its first eight characters folded in one number, which decides most comparisons.
class entrylist : public QAbstractListModel {
public:
    // The data of an entry that was given none.
    static constexpr int nodata = -1;

    explicit entrylist(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Sorting an unsorted list keeps the order of equal texts.
    void setsorted(bool sorted);
    // Adds the texts with one model reset; data[i] belongs to texts[i], nodata where data is
    // shorter. Into a sorted list the new entries are merged, after the equal texts it holds.
    void add(const QStringList& texts, const QList<int>& data);
    // The same for count entries given by entry(0) ... entry(count - 1), as Windows-1252 bytes.
    void addbytes(qsizetype count, const std::function<byteentry(qsizetype)>& entry);
    // Adds one entry with one inserted row: at the end, or after the equal texts of a sorted list.
    void insert(QStringView text, int data);
    void clear();

    QStringList texts() const;
    // The text and the data of row; an empty text and nodata outside the list.
    QString text(int row) const;
    int entrydata(int row) const;

    // The first row whose text equals text exactly (case-sensitive), or -1: a binary search in a
    // sorted list, a scan in an unsorted one.
    int find(QStringView text) const;
    // The row of text that carries data, or -1: among namesakes, which stand together.
    int find(QStringView text, int data) const;
    // The first row whose text equals text (whole) or starts with it, without regard to case,
    // in the list's order; -1 for none.
    int findfolded(QStringView text, bool whole) const;

private:
    // Plain data, so that sorting moves little.
    struct entry {
        quint64 head;   // the first eight characters folded, for a quick first comparison
        quint32 at;     // where the text starts in units
        quint32 length; // its code units
        int data;
        quint32 order; // the how-many-th entry added, which orders equal texts
    };

    template <typename Fill> void addmany(qsizetype count, size_t units, Fill fill);
    entry make(size_t at, int data);
    QStringView view(const entry& e) const {
        return QStringView(units.data() + e.at, static_cast<qsizetype>(e.length));
    }
    static quint64 headof(QStringView text);
    // Less than, equal to or greater than 0 as a sorts before, with or after b; equal texts
    // compare equal.
    static int compare(quint64 headofa, QStringView a, quint64 headofb, QStringView b);
    bool sortsbefore(const entry& a, const entry& b) const {
        if (a.head != b.head)
            return a.head < b.head;
        const int c = compare(a.head, view(a), b.head, view(b));
        return c != 0 ? c < 0 : a.order < b.order;
    }

    std::vector<entry> rows;
    std::vector<char16_t> units; // the texts of all entries, each where its row says
    quint32 added = 0;
    bool insorted = false;
};

} // namespace toolkit
