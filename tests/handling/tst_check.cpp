// The check against the game's reader: small files and the findings they must give.
#include "tests/support/recorders.h"
#include "tests/support/vehiclelines.h"

#include "handling/check.h"
#include "handling/load.h"
#include "handling/save.h"

#include <QtTest>

using handling::findingrule;

namespace {

const char* rulename(findingrule rule) {
    switch (rule) {
    case findingrule::longline:
        return "longline";
    case findingrule::noend:
        return "noend";
    case findingrule::blankline:
        return "blankline";
    case findingrule::repeated:
        return "repeated";
    case findingrule::behindend:
        return "behindend";
    case findingrule::readsother:
        return "readsother";
    case findingrule::outofrange:
        return "outofrange";
    case findingrule::more:
        return "more";
    }
    return "?";
}

// "line kind rule vehicle column text>reads", "uses <line>", or the count, each where it is set.
QString describe(const handling::finding& f) {
    QStringList parts{QString::number(f.line),
                      f.kind == handling::findingkind::error ? QStringLiteral("F") : QStringLiteral("H"),
                      QLatin1String(rulename(f.rule))};
    if (!f.vehicle.empty())
        parts << QString::fromStdString(f.vehicle);
    if (f.column != 0)
        parts << QString::number(f.column)
              << QString::fromStdString(f.text) + QLatin1Char('>') + QString::fromStdString(f.reads);
    if (f.other != 0)
        parts << QStringLiteral("uses %1").arg(f.other);
    if (f.count != 0)
        parts << QString::number(f.count);
    return parts.join(QLatin1Char(' '));
}

QStringList describe(const std::vector<handling::finding>& findings) {
    QStringList all;
    for (const handling::finding& f : findings)
        all << describe(f);
    return all;
}

handling::handlingdata loaded(const QByteArray& bytes) {
    handling::handlingdata data;
    nullview view;
    if (!handling::loadbytes(data, std::string_view(bytes.constData(), std::size_t(bytes.size())), view))
        qFatal("cannot read the test file");
    return data;
}

} // namespace

class tst_check : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void savedlines();
    void manyfindings();
};

void tst_check::findings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("sample file") << filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))
                                 << QStringList();
    QTest::newRow("game-shaped file")
        << filecontent(QStringLiteral(QUORVEL_TESTDATA "/gameshaped.cfg")) << QStringList();
    QTest::newRow("no end") << cfglines({";", goodcar("ADMIRAL")})
                            << QStringList{QStringLiteral("2 F noend")};
    QTest::newRow("empty file") << QByteArray() << QStringList{QStringLiteral("0 F noend")};
    QTest::newRow("only the exact end line ends")
        << cfglines({goodcar("ADMIRAL"), "; the end", ";the end ", ";The End"})
        << QStringList{QStringLiteral("4 F noend")};
    // The game stops at the end line: nothing after it counts but a vehicle it never sees.
    QTest::newRow("after the end") << cfglines({goodcar("ADMIRAL"), endline, "",
                                                goodcar("KESTREL", {{2, "1,5"}}), ";" + QByteArray(300, 'x'),
                                                goodcar("ADMIRAL")})
                                   << QStringList{QStringLiteral("4 F behindend KESTREL"),
                                                  QStringLiteral("6 F behindend ADMIRAL")};

    // A tab behind the identifier: a Save writes the line as read, so its length stays.
    const QByteArray longcar = goodcar("ADMIRAL", {{2, "1650." + QByteArray(70, '0')}}).replace(' ', '\t');
    QTest::newRow("lines over 200 characters")
        << cfglines({";" + QByteArray(199, 'x'), ";" + QByteArray(200, 'x'), longcar, endline})
        << QStringList{QStringLiteral("2 F longline 201"),
                       QStringLiteral("3 F longline ADMIRAL %1").arg(longcar.size())};
    QTest::newRow("blank lines") << cfglines({"; head", "", goodcar("ADMIRAL"), " \t ", "! bikes",
                                              goodcar("KESTREL"), "", endline, ""})
                                 << QStringList{QStringLiteral("2 F blankline"),
                                                QStringLiteral("4 F blankline ADMIRAL"),
                                                QStringLiteral("7 F blankline KESTREL")};
    QTest::newRow("repeated identifiers")
        << cfglines({goodcar("ADMIRAL"), goodcar("KESTREL"), goodcar("ADMIRAL", {{2, "1700.0"}}),
                     goodcar("ADMIRAL").replace("ADMIRAL ", "ADMIRAL\t"), goodcar("admiral"), endline})
        << QStringList{QStringLiteral("1 F repeated ADMIRAL uses 4"),
                       QStringLiteral("3 F repeated ADMIRAL uses 4")};

    QTest::newRow("numbers as atof reads them")
        << cfglines({goodcar("ADMIRAL", {{2, "1e3"},
                                         {3, "2,5"},
                                         {4, "5.0x"},
                                         {5, ".5"},
                                         {6, "+1."},
                                         {7, "1e"},
                                         {8, "abc"},
                                         {10, "0x1"},
                                         {11, "-.5e-1x"},
                                         {12, "1e+"}}),
                     goodcar("KESTREL", {{7, "-0,2"}}), endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 3 2,5>2"),
                       QStringLiteral("1 H readsother ADMIRAL 4 5.0x>5"),
                       QStringLiteral("1 H readsother ADMIRAL 7 1e>1"),
                       QStringLiteral("1 H readsother ADMIRAL 8 abc>0"),
                       QStringLiteral("1 H readsother ADMIRAL 10 0x1>0"),
                       QStringLiteral("1 H readsother ADMIRAL 11 -.5e-1x>-0.05"),
                       QStringLiteral("1 H readsother ADMIRAL 12 1e+>1"),
                       QStringLiteral("2 H readsother KESTREL 7 -0,2>0")};
    QTest::newRow("integers as atoi reads them")
        << cfglines({goodcar("ADMIRAL",
                             {{9, "75.5"}, {13, "5.0"}, {20, "on"}, {26, "2.6e4"}, {32, "+1"}, {33, "1x"}}),
                     goodcar("KESTREL", {{9, "99999999999"}}), endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 9 75.5>75"),
                       QStringLiteral("1 H readsother ADMIRAL 20 on>0"),
                       QStringLiteral("1 H readsother ADMIRAL 26 2.6e4>2"),
                       QStringLiteral("1 H readsother ADMIRAL 33 1x>1"),
                       QStringLiteral("2 H readsother KESTREL 9 99999999999>2147483647")};
    QTest::newRow("codes by their first character")
        << cfglines({goodcar("ADMIRAL", {{16, "RW"}, {17, "Diesel"}}),
                     goodcar("KESTREL", {{16, "f"}, {17, "p"}}), endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 16 RW>R"),
                       QStringLiteral("1 H readsother ADMIRAL 17 Diesel>D")};
    QTest::newRow("flags as sscanf %x reads them")
        << cfglines({goodcar("A", {{31, "2a"}}), goodcar("B", {{31, "0x2A"}}),
                     goodcar("C", {{31, "00004000"}}), goodcar("D", {{31, "000000001"}}),
                     goodcar("E", {{31, "+1F"}}), goodcar("F", {{31, "G1"}}), goodcar("G", {{31, "2g"}}),
                     goodcar("H", {{31, "123456789"}}), goodcar("I", {{31, "-1"}}), endline})
        << QStringList{QStringLiteral("6 H readsother F 31 G1>"), QStringLiteral("7 H readsother G 31 2g>2"),
                       QStringLiteral("8 H readsother H 31 123456789>23456789"),
                       QStringLiteral("9 H readsother I 31 -1>FFFFFFFF")};
    // Boats and aircraft carry other values in many columns; acceleration's hint fits no vehicle.
    QTest::newRow("ranges of land vehicles")
        << cfglines({goodcar("ADMIRAL",
                             {{2, "60000.0"}, {3, "20.0"}, {6, "-10.5"}, {9, "5"}, {15, "30.0"}, {26, "0"}}),
                     goodcar("KESTREL", {{2, "0,5"}}), goodcar("BIKE    ", {{3, "25.0"}}),
                     goodcar("admiral", {{2, "0.5"}}), goodcar("SQUALO  ", {{10, "-1.5"}, {27, "1.5"}}),
                     goodcar("MAVERICK", {{9, "7"}}), endline})
        << QStringList{QStringLiteral("1 H outofrange ADMIRAL 2 60000.0>60000"),
                       QStringLiteral("1 H outofrange ADMIRAL 6 -10.5>-10.5"),
                       QStringLiteral("1 H outofrange ADMIRAL 9 5>5"),
                       QStringLiteral("1 H outofrange ADMIRAL 26 0>0"),
                       QStringLiteral("2 H readsother KESTREL 2 0,5>0"),
                       QStringLiteral("3 H outofrange BIKE 3 25.0>25"),
                       QStringLiteral("4 H outofrange admiral 2 0.5>0.5")};
}

void tst_check::findings() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    const handling::handlingdata data = loaded(file);
    QCOMPARE(describe(handling::checkfile(data)), expected);
    // Read and saved alike while nothing is edited.
    QCOMPARE(describe(handling::checkfile(data, handling::checkbasis::saved)), expected);
    // Looking for errors alone finds the same errors.
    QStringList errors;
    for (const handling::finding& f : handling::checkfile(data))
        if (f.kind == handling::findingkind::error)
            errors << describe(f);
    QCOMPARE(describe(handling::checkfile(data, handling::checkbasis::stored, handling::checkscope::errors)),
             errors);
}

// Values come from the rows, lines from the store or from what a Save would write: an edit that
// mends a value mends its finding at once, one that makes its line too long adds an error only
// to the lines a Save would write, and a long line nobody edited keeps its finding.
void tst_check::savedlines() {
    const QByteArray spaced = "KESTREL " + QByteArray(150, ' ') + goodcar("").mid(1);
    handling::handlingdata data = loaded(cfglines({goodcar("ADMIRAL", {{2, "1,5"}}), spaced, endline}));
    const auto stored = handling::checkfile(data);
    QCOMPARE(describe(stored), (QStringList{QStringLiteral("1 H readsother ADMIRAL 2 1,5>1"),
                                            QStringLiteral("2 F longline KESTREL %1").arg(spaced.size())}));
    const auto unedited = handling::checkfile(data, handling::checkbasis::saved);
    QCOMPARE(describe(unedited), describe(stored));
    QVERIFY(handling::newerrors(stored, unedited).empty());

    data.setcell(1, 2, "1650." + std::string(80, '0'));
    QCOMPARE(describe(handling::checkfile(data)), QStringList{describe(stored[1])});
    const auto saved = handling::checkfile(data, handling::checkbasis::saved);
    QCOMPARE(describe(handling::newerrors(stored, saved)),
             QStringList{QStringLiteral("1 F longline ADMIRAL %1").arg(handling::savedlinesize(data, 1))});
    QVERIFY(handling::newerrors(saved, saved).empty());
    QVERIFY(handling::haserror(saved));
}

// A file of bad values is listed up to the limit and the rest counted, an error among them too.
void tst_check::manyfindings() {
    QList<QByteArray> lines;
    const int cars = int(handling::maxfindings / 32) + 100;
    for (int i = 0; i < cars; ++i) {
        QList<QByteArray> fields = goodcar("V" + QByteArray::number(i)).split(' ');
        for (int column = 2; column <= 33; ++column)
            fields[column - 1] = "x,";
        lines << fields.join(' ');
    }
    lines << "" << endline;
    const auto findings = handling::checkfile(loaded(lines.join("\r\n") + "\r\n"));
    QCOMPARE(findings.size(), handling::maxfindings + 1);
    const handling::finding& more = findings.back();
    QCOMPARE(more.rule, findingrule::more);
    QCOMPARE(more.count, 32LL * cars + 1 - (long long)handling::maxfindings);
    QCOMPARE(more.kind, handling::findingkind::error);
    QCOMPARE(more.line, int(handling::maxfindings / 32) + 1);
}

QTEST_GUILESS_MAIN(tst_check)
#include "tst_check.moc"
