/*
 * Checks the conversions between the text of a field and its meaning: hexadecimal flag sets, the
 * one-character codes with their German display texts, and the ABS field. The tests are tables of
 * input and expected result, with refused input beside accepted, plus a round trip over many flag
 * sets. The reading functions return an optional, empty for text they refuse, while the writing
 * ones give a single canonical spelling. No state is shared, so the tests can run in any order.
 */
#include "handling/fieldcodes.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace handling;

namespace {
// Flags count from 1, so flag 1 is the lowest bit and flag 28 is 0x8000000. k must be at least 1,
// as a shift by a negative count is undefined.
flagset flag(int k) {
    return flagset(1) << (k - 1);
}
} // namespace

class tst_fieldcodes : public QObject {
    Q_OBJECT

private slots:
    void hextoflags_data();
    void hextoflags();
    void flagstohex_data();
    void flagstohex();
    void flagsroundtrip();
    void codes_data();
    void codes();
    void absstate_data();
    void absstate();
};

void tst_fieldcodes::hextoflags_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<uint>("flags");
    QTest::newRow("empty") << QByteArray("") << true << 0u;
    QTest::newRow("seven zeros") << QByteArray("0000000") << true << 0u;
    // The limit of seven digits counts leading zeros too, so eight zeros are refused although
    // their value would fit.
    QTest::newRow("eight zeros") << QByteArray("00000000") << false << 0u;
    QTest::newRow("1") << QByteArray("1") << true << flag(1);
    QTest::newRow("8") << QByteArray("8") << true << flag(4);
    QTest::newRow("10") << QByteArray("10") << true << flag(5);
    QTest::newRow("8000000") << QByteArray("8000000") << true << flag(28);
    QTest::newRow("FFFFFFF") << QByteArray("FFFFFFF") << true << 0x0FFFFFFFu;
    // C is binary 1100 in the second digit from the right, which covers flags 5 to 8, so flags 7
    // and 8 are set.
    QTest::newRow("C0") << QByteArray("C0") << true << (flag(7) | flag(8));
    QTest::newRow("0C0") << QByteArray("0C0") << true << (flag(7) | flag(8));
    for (const char* bad : {"a", "c0", "G", " 1", "1 ", "-1", "1.0", "0x1", "12345678", "\t"})
        QTest::newRow(bad) << QByteArray(bad) << false << 0u;
    // The literal is split because \0 followed directly by 2 would be read as one octal escape.
    // The length 3 is given since the nul would otherwise end the text after the 1.
    QTest::newRow("embedded nul") << QByteArray("1\0"
                                                "2",
                                                3)
                                  << false << 0u;
}

void tst_fieldcodes::hextoflags() {
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(uint, flags);
    // The qualification is needed: inside the class the bare name finds the test slot, which takes
    // no arguments. Passing the size keeps an embedded nul in the view.
    const auto result = handling::hextoflags(std::string_view(text.constData(), text.size()));
    QCOMPARE(result.has_value(), accepted);
    // A refused text has no value to read, so the flags column of those rows is only a filler.
    if (accepted)
        QCOMPARE(*result, flags);
}

void tst_fieldcodes::flagstohex_data() {
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("none") << 0u << QByteArray("0");
    QTest::newRow("flag 5") << flag(5) << QByteArray("10");
    // The seventh digit covers flags 25 to 28. Flag 26 counts 2 in it and flag 28 counts 8,
    // together A.
    QTest::newRow("flags 26 and 28") << (flag(26) | flag(28)) << QByteArray("A000000");
    QTest::newRow("all") << 0x0FFFFFFFu << QByteArray("FFFFFFF");
    QTest::newRow("flags 1 and 28") << (flag(1) | flag(28)) << QByteArray("8000001");
    QTest::newRow("inner zeros stay") << flag(11) << QByteArray("400");
}

void tst_fieldcodes::flagstohex() {
    QFETCH(uint, flags);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(handling::flagstohex(flags)), text);
}

void tst_fieldcodes::flagsroundtrip() {
    // Every single flag, then a random sample of sets: text -> flags -> the same text, and any
    // accepted spelling of a set comes back in canonical form.
    std::vector<flagset> sets;
    for (int k = 1; k <= flagcount; ++k)
        sets.push_back(flag(k));
    // The fixed seed gives the same sample on each run, so a failure can be repeated. The mask
    // keeps the 28 bits that seven digits can hold.
    QRandomGenerator random(20261231);
    for (int i = 0; i < 5000; ++i)
        sets.push_back(random.generate() & 0x0FFFFFFFu);
    for (flagset set : sets) {
        const std::string text = handling::flagstohex(set);
        // The upper limit also guards the padding below, where 7 - text.size() is unsigned and
        // would wrap for a longer text.
        QVERIFY(!text.empty() && text.size() <= 7);
        QVERIFY(text == "0" || text[0] != '0');
        const auto back = handling::hextoflags(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, set);
        // Flag 5 gives 10, padded to 0000010, which must be accepted and written as 10 again.
        const std::string padded = std::string(7 - text.size(), '0') + text;
        QCOMPARE(handling::flagstohex(*handling::hextoflags(padded)), text);
    }
}

void tst_fieldcodes::codes_data() {
    QTest::addColumn<int>("table"); // 0 drive, 1 engine, 2 lights
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("F") << 0 << QByteArray("F") << QByteArray("Vorne");
    QTest::newRow("R") << 0 << QByteArray("R") << QByteArray("Hinten");
    QTest::newRow("4") << 0 << QByteArray("4") << QByteArray("Allrad");
    QTest::newRow("P") << 1 << QByteArray("P") << QByteArray("Benzin");
    QTest::newRow("D") << 1 << QByteArray("D") << QByteArray("Diesel");
    QTest::newRow("E") << 1 << QByteArray("E") << QByteArray("Elektro");
    QTest::newRow("0") << 2 << QByteArray("0") << QByteArray("breit/flach");
    QTest::newRow("1") << 2 << QByteArray("1") << QByteArray("schmal/flach");
    QTest::newRow("2") << 2 << QByteArray("2") << QByteArray("breit/hoch");
    QTest::newRow("3") << 2 << QByteArray("3") << QByteArray("schmal/hoch");
}

void tst_fieldcodes::codes() {
    QFETCH(int, table);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, text);
    // The order must match the numbers in codes_data's table column, which index this array.
    const codetable* tables[] = {&drivecodes, &enginecodes, &lightcodes};
    const codetable& t = *tables[table];
    QCOMPARE(codetext(t, code.toStdString()), std::optional<std::string_view>(text.constData()));
    QCOMPARE(textcode(t, text.toStdString()), std::optional<std::string_view>(code.constData()));
    // Exact comparison: case, blanks and near misses find nothing.
    QVERIFY(!codetext(t, code.toLower().toStdString() + "x"));
    // Each display text has a lower-case letter, so the upper-case form always differs from it.
    QVERIFY(!textcode(t, text.toUpper().toStdString()));
    QVERIFY(!textcode(t, text.toStdString() + " "));
    QVERIFY(!codetext(t, ""));
    QVERIFY(!textcode(t, ""));
}

void tst_fieldcodes::absstate_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("state"); // 1 checked, 0 unchecked, -1 none
    // Accepted is an optional sign, digits, and optionally a point with digits on both sides, as
    // long as the value is exactly 0 or 1. So 01 and -0 pass, while 1. and .0 fail for their form
    // and 10 for its value.
    const std::pair<const char*, int> cases[] = {
        {"1", 1},   {"0", 0},   {"2", -1},  {"01", 1},   {"1.0", 1},  {"+0", 0}, {"-0", 0},
        {"+1", 1},  {"-1", -1}, {"10", -1}, {"0.00", 0}, {"1.5", -1}, {"", -1},  {" 1", -1},
        {"1 ", -1}, {"1.", -1}, {".0", -1}, {"1e0", -1}, {"x", -1},   {"+", -1}, {"0x1", -1},
    };
    for (const auto& [text, state] : cases)
        QTest::newRow(*text ? text : "empty") << QByteArray(text) << state;
}

void tst_fieldcodes::absstate() {
    QFETCH(QByteArray, text);
    QFETCH(int, state);
    const auto result = handling::absstate(text.toStdString());
    // The bool becomes 1 or 0, which leaves -1 free for no result.
    QCOMPARE(result.has_value() ? int(*result) : -1, state);
    QCOMPARE(abscode(true), "1");
    QCOMPARE(abscode(false), "0");
}

QTEST_GUILESS_MAIN(tst_fieldcodes)
#include "tst_fieldcodes.moc"
