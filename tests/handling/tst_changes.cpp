// What a Save would change, for a file where every line differs: at most so many lines kept
// whole and the rest counted, and a comparison that can be cancelled part-way.
#include "handling/changes.h"
#include "tests/support/recorders.h"

#include <QTest>

#include <string>

namespace {

// A file of count vehicle lines, each with the mass given.
std::string vehicles(int count, const char* mass) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "V" + std::to_string(i) + " " + mass + " 2.2 5.0\r\n";
    return bytes;
}

} // namespace

class tst_changes : public QObject {
    Q_OBJECT

private slots:
    void limited_data();
    void limited();
    void cancelled();
};

void tst_changes::limited_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("limit");
    QTest::newRow("under the limit") << 50 << 100;
    QTest::newRow("at the limit") << 100 << 100;
    QTest::newRow("over the limit") << 10000 << 100;
}

void tst_changes::limited() {
    QFETCH(int, lines);
    QFETCH(int, limit);
    handling::handlingdata data;
    loadtext(data, vehicles(lines, "1.0"));
    handling::changelimits limits;
    limits.limit = std::size_t(limit);
    const handling::savechanges changes = handling::changesonsave(data, vehicles(lines, "2.0"), limits);
    QCOMPARE(int(changes.lines.size()), std::min(lines, limit));
    QCOMPARE(changes.more, std::max(0, lines - limit));
    QVERIFY(!changes.cancelled);
    // The lines kept are the first ones, in order.
    QCOMPARE(changes.lines.back().slot, std::min(lines, limit));
}

void tst_changes::cancelled() {
    handling::handlingdata data;
    loadtext(data, vehicles(20000, "1.0"));
    int calls = 0;
    handling::changelimits limits;
    limits.progress = [&](int done, int total) {
        ++calls;
        return done < total / 2;
    };
    const handling::savechanges changes = handling::changesonsave(data, vehicles(20000, "2.0"), limits);
    QVERIFY(changes.cancelled);
    QVERIFY(calls >= 2);
    QVERIFY(changes.lines.size() < 20000);
}

QTEST_GUILESS_MAIN(tst_changes)
#include "tst_changes.moc"
