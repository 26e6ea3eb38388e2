#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string_view>
#include <vector>

namespace toolkit {

// The entries of a combobox: a text and an int each (the item data, Qt::UserRole). A sorted
// list orders them as QString::compare without regard to case would, then by character code,
// equal texts in the order they were added; each text's sort key is folded once, when it is
// added, so that sorting and looking up compare plain code units.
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
    void add(QStringList texts, QList<int> data);
    // Adds one entry with one inserted row: at the end, or after the equal texts of a sorted list.
    void insert(const QString& text, int data);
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

private:
    // Plain data, so that sorting moves little: the text stays where it was added.
    struct entry {
        quint64 head;  // the key's first eight code units, for a quick first comparison
        qsizetype key; // where the folded key starts in keys; as long as the text
        int text;      // the text's place in added
        int data;
    };
    // What the order compares: the folded key, then the text itself.
    struct sortkey {
        quint64 head;
        std::u16string_view folded;
        QStringView text;
    };

    entry make(int text, int data);
    const QString& textof(const entry& e) const { return added.at(e.text); }
    sortkey keyof(const entry& e) const;
    // Less than, equal to or greater than 0 as a sorts before, with or after b.
    static int compare(const sortkey& a, const sortkey& b);
    // Most entries differ in their first eight characters: the heads alone decide.
    int compare(const entry& a, const entry& b) const {
        return a.head != b.head ? (a.head < b.head ? -1 : 1) : compare(keyof(a), keyof(b));
    }
    // The order of the list. Equal texts stand in the order they were added, so that no sort
    // needs to be stable.
    bool sortsbefore(const entry& a, const entry& b) const {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : a.text < b.text;
    }

    std::vector<entry> rows;
    QStringList added;          // the texts in the order they were added
    std::vector<char16_t> keys; // the folded keys of all texts, each where its row says
    bool insorted = false;
};

} // namespace toolkit
