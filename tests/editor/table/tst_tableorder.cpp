// The table's order and filter against a plain model of them: std::stable_sort over the cells,
// over random files with many equal values, blanks, unreadable numbers and namesakes, in both
// directions and through filters; and the same order kept through edits and undo, the views'
// indexes staying on their vehicles.
#include "editor/document/document.h"
#include "editor/table/tablesort.h"
#include "editor/table/vehicletable.h"
#include "fixture.h"
#include "handling/columns.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <map>
#include <memory>
#include <variant>

using editor::document;
using editor::tablesort;
using editor::vehicletable;
namespace col = handling::col;

namespace {

const char* const identifiers[] = {"ADMIRAL", "admiral", "BIKE", "Bike", "Bagger",
                                   "BANSHEE", "PCJ600",  "ab",   "AB"};
// Few values, so that many are equal: -0 and 0, 12.5 and +12.50 too; texts that read as none.
const char* const values[] = {"1650.0", "1650",  "0500.0", "-0",        "0",          "0.0",        "+12.50",
                              "12.5",   "-3.25", ".5",     "0.5",       "abc",        "ABC",        "1.2.3",
                              "-",      "x9",    "",       "0.1234567", "-0.1234567", "98765.4321", "7."};
// What an edit types: no blank.
const char* const typed[] = {"1650", "0500.0", "-0", "0.0",       "12.5", "+12.50",
                             "abc",  "ABC",    "-",  "0.1234567", "7."};

// What the table sorts by, as plainly as it can be said: a number where the text is one, else
// the text in lower case (the files here are ASCII); numbers before texts.
using plainkey = std::variant<double, std::string>;

plainkey plain(std::string_view cell, bool numeric) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString text = QString::fromLatin1(cell.data(), qsizetype(cell.size()));
    if (numeric && decimal.match(text).hasMatch())
        return text.toDouble() + 0.0; // -0 is 0
    return text.toLower().toStdString();
}

struct filter {
    QString part; // of the identifier
    QString code; // the class
};

// The document's rows as the table should show them: filtered, then sorted stably.
QList<int> reference(const document& doc, int column, int order, const filter& f) {
    QList<int> rows;
    for (int row = 1; row <= doc.carcount(); ++row) {
        const std::string_view id = doc.cell(row, col::identifier);
        if (!QString::fromLatin1(id.data(), qsizetype(id.size())).contains(f.part, Qt::CaseInsensitive))
            continue;
        if (!f.code.isEmpty() && doc.cell(row, col::vehicleclass) != f.code.toStdString())
            continue;
        rows << row;
    }
    if (column == 0)
        return rows;
    const bool numeric = column != col::identifier;
    std::map<int, plainkey> keys;
    for (const int row : rows)
        keys.emplace(row, plain(doc.cell(row, column), numeric));
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? keys.at(a) < keys.at(b) : keys.at(b) < keys.at(a);
    });
    return rows;
}

std::string randomfile(QRandomGenerator& random, int count) {
    std::string bytes = "; random vehicles\r\n";
    for (int r = 0; r < count; ++r) {
        const auto pick = [&](const auto& pool) { return pool[random.bounded(int(std::size(pool)))]; };
        std::string mass = pick(values), gears = pick(values);
        std::string line =
            fixture::vehicle(pick(identifiers), {{col::mass, mass.empty() ? "1" : mass},
                                                 {col::tractionbias, gears.empty() ? "2" : gears}});
        // Some lines end early: their cells behind are blank.
        if (mass.empty() || gears.empty()) {
            std::size_t cut = 0;
            for (int tokens = mass.empty() ? 1 : col::tractionbias - 1; tokens > 0; --tokens)
                cut = line.find(' ', line.find_first_not_of(' ', cut));
            line.resize(cut);
        }
        bytes += line + "\r\n";
    }
    return bytes;
}

// A document of a random file, the table over it and its order, and Qt's checks of the order's
// model running through every change.
struct ordered {
    QTemporaryDir dir;
    document doc;
    std::unique_ptr<vehicletable> table;
    std::unique_ptr<tablesort> rows;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit ordered(const std::string& bytes) {
        const QString path = dir.filePath(QStringLiteral("handling.cfg"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        if (!doc.open(path).ok)
            return;
        table = std::make_unique<vehicletable>(doc);
        rows = std::make_unique<tablesort>(*table);
        tester = std::make_unique<QAbstractItemModelTester>(
            rows.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    QList<int> order() const {
        QList<int> all;
        for (int r = 0; r < rows->rowCount(); ++r)
            all << rows->rowof(rows->index(r, 0));
        return all;
    }
    void set(const filter& f) {
        rows->setidentifierfilter(f.part);
        rows->setclassfilter(f.code);
    }
};

const filter filters[] = {{},
                          {QStringLiteral("a"), {}},
                          {QStringLiteral("Ad"), {}},
                          {{}, QStringLiteral("BIKE")},
                          {QStringLiteral("b"), QStringLiteral("CAR")},
                          {QStringLiteral("none"), {}}};
const int columns[] = {0, col::identifier, col::mass, col::tractionbias};

} // namespace

class tst_tableorder : public QObject {
    Q_OBJECT
private slots:
    void sorts();
    void followsedits();
};

void tst_tableorder::sorts() {
    QRandomGenerator random(2027);
    for (int round = 0; round < 40; ++round) {
        ordered t(randomfile(random, 1 + random.bounded(round < 20 ? 12 : 120)));
        QVERIFY(t.rows);
        for (const filter& f : filters)
            for (const int column : columns)
                for (const int order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    // A filter before the sort and one after it.
                    const bool first = random.bounded(2) == 0;
                    if (first)
                        t.set(f);
                    t.rows->sort(column == 0 ? -1 : t.table->tablecolumnof(column), Qt::SortOrder(order));
                    t.set(f);
                    QCOMPARE(t.order(), reference(t.doc, column, order, f));
                    if (!first)
                        t.set({});
                }
    }
}

void tst_tableorder::followsedits() {
    QRandomGenerator random(28);
    for (int round = 0; round < 30; ++round) {
        ordered t(randomfile(random, 2 + random.bounded(60)));
        QVERIFY(t.rows);
        const int column = columns[random.bounded(int(std::size(columns)))];
        const int order = random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
        const filter f = filters[random.bounded(int(std::size(filters)) - 1)];
        t.rows->sort(column == 0 ? -1 : t.table->tablecolumnof(column), Qt::SortOrder(order));
        t.set(f);
        for (int step = 0; step < 30; ++step) {
            // An index held on a vehicle, as the view holds its current cell.
            const int held = 1 + random.bounded(t.doc.carcount());
            const QPersistentModelIndex at = t.rows->indexof(held, col::mass);
            const bool seen = at.isValid();
            const int row = 1 + random.bounded(t.doc.carcount());
            switch (random.bounded(4)) {
            case 0: { // a paste: several cells in one step
                std::vector<document::celledit> edits;
                for (int n = 1 + random.bounded(5); n > 0; --n)
                    edits.push_back({1 + random.bounded(t.doc.carcount()),
                                     random.bounded(2) ? col::mass : col::tractionbias,
                                     typed[random.bounded(int(std::size(typed)))]});
                t.doc.setcells(edits, QStringLiteral("Einfügen"));
                break;
            }
            case 1: // a new identifier, which may change the class too
                t.doc.setcell(row, col::identifier, identifiers[random.bounded(int(std::size(identifiers)))]);
                break;
            case 2:
                if (t.doc.undostack()->canUndo())
                    t.doc.undo();
                break;
            default:
                t.doc.setcell(row, col::mass, typed[random.bounded(int(std::size(typed)))]);
            }
            QCOMPARE(t.order(), reference(t.doc, column, order, f));
            if (at.isValid())
                QCOMPARE(t.rows->rowof(at), held);
            else if (seen)
                QVERIFY(!reference(t.doc, 0, order, f).contains(held));
        }
    }
}

QTEST_MAIN(tst_tableorder)
#include "tst_tableorder.moc"
