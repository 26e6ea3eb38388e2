// The check against the game's reader: small files and the findings they must give.
#include "tests/handling/findings.h"
#include "tests/support/vehiclelines.h"

#include "handling/check.h"
#include "handling/load.h"
#include "handling/save.h"

#include <QtTest>

#include <random>

using handling::findingrule;

using findings::describe;
using findings::loaded;

class tst_check : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void lineends_data();
    void lineends();
    void savedlines();
    void savedasread();
    void manyfindings();
    void cutcounted();
};

// The values of a bike, boat or aircraft line: count numbers.
QByteArray markedvalues(int count) {
    QList<QByteArray> values;
    for (int k = 0; k < count; ++k)
        values << "0.5";
    return values.join(' ');
}

void tst_check::findings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("sample file") << filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))
                                 << QStringList();
    QTest::newRow("game-shaped file") << filecontent(QStringLiteral(QUORVEL_TESTDATA "/gameshaped.cfg"))
                                      << QStringList{QStringLiteral("6 H storedother STINGER 17 p>p"),
                                                     QStringLiteral("10 H storedother REEFER 16 r>r")};

    // The end: only the exact text, on a line of its own with a line end after it.
    QTest::newRow("no end") << cfglines({";", goodcar("ADMIRAL")})
                            << QStringList{QStringLiteral("2 F noend")};
    QTest::newRow("empty file") << QByteArray() << QStringList{QStringLiteral("0 F noend")};
    QTest::newRow("only the exact end line ends")
        << cfglines({goodcar("ADMIRAL"), "; the end", ";the end ", ";The End"})
        << QStringList{QStringLiteral("4 F noend")};
    QTest::newRow("a NUL after the end still ends")
        << cfglines({goodcar("ADMIRAL"), QByteArray(";the end\0 x", 11), goodcar("STINGER")})
        << QStringList{QStringLiteral("3 F behindend STINGER")};
    QTest::newRow("vehicle line without line end")
        << goodcar("ADMIRAL") << QStringList{QStringLiteral("1 F noend")};
    // The game stops at the end line: nothing after it counts but a vehicle it never sees.
    QTest::newRow("after the end") << cfglines({goodcar("ADMIRAL"), endline, "",
                                                goodcar("STINGER", {{2, "1,5"}}), ";" + QByteArray(300, 'x'),
                                                goodcar("ADMIRAL")})
                                   << QStringList{QStringLiteral("4 F behindend STINGER"),
                                                  QStringLiteral("6 F behindend ADMIRAL")};
    QByteArray large;
    for (int k = 0; k < 275; ++k)
        large += ";" + QByteArray(197, 'x') + "\r\n";
    QTest::newRow("file over the game's buffer")
        << large + cfglines({endline}) << QStringList{QStringLiteral("0 F toolarge 55010")};

    // A tab behind the identifier: a Save writes the line as read, so its length stays.
    const QByteArray longcar = goodcar("ADMIRAL", {{2, "1650." + QByteArray(70, '0')}}).replace(' ', '\t');
    QTest::newRow("lines over 200 characters")
        << cfglines({";" + QByteArray(199, 'x'), ";" + QByteArray(200, 'x'), longcar, endline})
        << QStringList{QStringLiteral("2 F longline 201"),
                       QStringLiteral("3 F longline ADMIRAL %1").arg(longcar.size())};
    // A line of blanks converts the vehicle before it again; an empty line takes the next along.
    QTest::newRow("blank and empty lines")
        << cfglines({"; head", " \t ", goodcar("ADMIRAL"), " ", goodcar("STINGER"), "", goodcar("IDAHO"), "",
                     "; note", endline})
        << QStringList{QStringLiteral("2 F blankline"), QStringLiteral("4 F blankline ADMIRAL other 3"),
                       QStringLiteral("6 F emptyline IDAHO other 7"),
                       QStringLiteral("8 F emptyline other 9")};
    QTest::newRow("an empty line hides the end")
        << cfglines({goodcar("ADMIRAL"), "", endline})
        << QStringList{QStringLiteral("2 F emptyline other 3"), QStringLiteral("3 F noend")};
    QTest::newRow("a NUL ends a line's text")
        << cfglines({goodcar("ADMIRAL", {{20, QByteArray("0\0x", 3)}}), endline})
        << QStringList{QStringLiteral("1 F fewfields ADMIRAL 20")};

    // Identifiers: exactly the game's, case and all; any other lands past its table.
    QTest::newRow("unknown identifiers")
        << cfglines({goodcar("admiral"), goodcar("ADMIRALS"), goodcar("LANDSTALLER"), "#comment",
                     "  ;comment", endline})
        << QStringList{QStringLiteral("1 F unknown admiral"),     QStringLiteral("2 F unknown ADMIRALS"),
                       QStringLiteral("3 F unknown LANDSTALLER"), QStringLiteral("4 F unknown #comment"),
                       QStringLiteral("5 F unknown ;comment"),    QStringLiteral("5 H indented ;comment")};
    QTest::newRow("byte order mark before the first identifier")
        << "\xEF\xBB\xBF" + cfglines({goodcar("ADMIRAL"), endline})
        << QStringList{QString::fromLatin1("1 F unknown \xEF\xBB\xBF"
                                           "ADMIRAL")};
    QTest::newRow("indented line read as any other")
        << cfglines({" \t" + goodcar("ADMIRAL", {{2, "1,5"}}), endline})
        << QStringList{QStringLiteral("1 H indented ADMIRAL"),
                       QStringLiteral("1 H readsother ADMIRAL 2 1,5>1")};
    QTest::newRow("repeated identifiers")
        << cfglines({goodcar("ADMIRAL"), goodcar("STINGER"), goodcar("ADMIRAL", {{2, "1700.0"}}),
                     goodcar("ADMIRAL").replace("ADMIRAL ", "ADMIRAL\t"), goodcar("admiral"), endline})
        << QStringList{QStringLiteral("1 F repeated ADMIRAL uses 4"),
                       QStringLiteral("3 F repeated ADMIRAL uses 4"), QStringLiteral("5 F unknown admiral")};
    QTest::newRow("too few fields") << cfglines({goodcar("ADMIRAL"), "ADMIRAL 1700.0", endline})
                                    << QStringList{QStringLiteral("1 F repeated ADMIRAL uses 2"),
                                                   QStringLiteral("2 F fewfields ADMIRAL 2")};

    // Bike, boat and aircraft lines: their slots, their values, the crash.
    QTest::newRow("bike, boat and aircraft lines")
        << cfglines({"! BIKE " + markedvalues(15), "! bikes", "! ADMIRAL " + markedvalues(15),
                     "% PREDATOR " + markedvalues(13) + " 1,5", "% BIKE " + markedvalues(14),
                     "$ SEAPLANE " + markedvalues(18), "$ aircraft", "!", endline})
        << QStringList{QStringLiteral("2 F outside bike bikes other 25"),
                       QStringLiteral("2 F fewfields bike bikes"),
                       QStringLiteral("3 F outside bike ADMIRAL other -31"),
                       QStringLiteral("4 H readsother boat PREDATOR 16 1,5>1"),
                       QStringLiteral("5 F outside boat BIKE"),
                       QStringLiteral("7 F outside aircraft aircraft"),
                       QStringLiteral("7 F fewfields aircraft aircraft")};
    QTest::newRow("bike line without identifier") << cfglines({"! \t", "! BIKE " + markedvalues(15), endline})
                                                  << QStringList{QStringLiteral("1 F noidentifier bike")};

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
                     goodcar("STINGER", {{7, "-0,2"}}), endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 3 2,5>2"),
                       QStringLiteral("1 H readsother ADMIRAL 4 5.0x>5"),
                       QStringLiteral("1 H readsother ADMIRAL 7 1e>1"),
                       QStringLiteral("1 H readsother ADMIRAL 8 abc>0"),
                       QStringLiteral("1 H readsother ADMIRAL 10 0x1>0"),
                       QStringLiteral("1 H readsother ADMIRAL 11 -.5e-1x>-0.05"),
                       QStringLiteral("1 H readsother ADMIRAL 12 1e+>1"),
                       QStringLiteral("2 H readsother STINGER 7 -0,2>0")};
    QTest::newRow("integers as atoi reads them")
        << cfglines({goodcar("ADMIRAL",
                             {{9, "75.5"}, {13, "5.0"}, {20, "on"}, {26, "2.6e4"}, {32, "+1"}, {33, "1x"}}),
                     endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 9 75.5>75"),
                       QStringLiteral("1 H readsother ADMIRAL 20 on>0"),
                       QStringLiteral("1 H readsother ADMIRAL 26 2.6e4>2"),
                       QStringLiteral("1 H readsother ADMIRAL 33 1x>1")};
    // What the game stores is not what the text says: 8 bits, 32 bits, 8 hex digits, no code.
    QTest::newRow("values stored otherwise")
        << cfglines(
               {goodcar("ADMIRAL", {{9, "200"}, {26, "2147483648"}, {31, "123456789"}, {32, "128"}}),
                goodcar("STINGER", {{16, "f"}, {17, "e"}, {26, "99999999999"}, {31, "-1"}, {33, "-129"}}),
                endline})
        << QStringList{QStringLiteral("1 H storedother ADMIRAL 9 200>-56"),
                       QStringLiteral("1 H storedother ADMIRAL 26 2147483648>-2147483648"),
                       QStringLiteral("1 H storedother ADMIRAL 31 123456789>23456789"),
                       QStringLiteral("1 H storedother ADMIRAL 32 128>-128"),
                       QStringLiteral("2 H storedother STINGER 16 f>f"),
                       QStringLiteral("2 H storedother STINGER 17 e>e"),
                       QStringLiteral("2 H storedother STINGER 26 99999999999>1215752191"),
                       QStringLiteral("2 H storedother STINGER 31 -1>FFFFFFFF"),
                       QStringLiteral("2 H storedother STINGER 33 -129>127")};
    // Gears past the table and a top speed the game's conversion never ends at; "inf" reads 0.
    QTest::newRow("gears and top speeds the game cannot take")
        << cfglines({goodcar("ADMIRAL", {{13, "6"}}), goodcar("STINGER", {{13, "261"}}),
                     goodcar("IDAHO", {{14, "9.4e7"}}), goodcar("PEREN", {{14, "1e999"}}),
                     goodcar("LINERUN", {{14, "inf"}}), goodcar("PATRIOT", {{14, "9.3e7"}}), endline})
        << QStringList{QStringLiteral("1 F gears ADMIRAL 13 6>6"),
                       QStringLiteral("2 H storedother STINGER 13 261>5"),
                       QStringLiteral("3 F hangs IDAHO 14 9.4e7>9.4e+07"),
                       QStringLiteral("4 F hangs PEREN 14 1e999>inf"),
                       QStringLiteral("5 H readsother LINERUN 14 inf>0"),
                       QStringLiteral("6 H outofrange PATRIOT 14 9.3e7>9.3e+07")};
    QTest::newRow("codes by their first character")
        << cfglines({goodcar("ADMIRAL", {{16, "RW"}, {17, "Diesel"}}),
                     goodcar("STINGER", {{16, "4"}, {17, "E"}}), endline})
        << QStringList{QStringLiteral("1 H readsother ADMIRAL 16 RW>R"),
                       QStringLiteral("1 H readsother ADMIRAL 17 Diesel>D")};
    QTest::newRow("flags as sscanf %x reads them")
        << cfglines({goodcar("LANDSTAL", {{31, "2a"}}), goodcar("IDAHO", {{31, "0x2A"}}),
                     goodcar("STINGER", {{31, "00004000"}}), goodcar("LINERUN", {{31, "000000001"}}),
                     goodcar("PEREN", {{31, "+1F"}}), goodcar("SENTINEL", {{31, "G1"}}),
                     goodcar("PATRIOT", {{31, "2g"}}), endline})
        << QStringList{QStringLiteral("6 H readsother SENTINEL 31 G1>"),
                       QStringLiteral("7 H readsother PATRIOT 31 2g>2")};
    // Boats and aircraft carry other values in many columns; acceleration has no range.
    QTest::newRow("ranges of land vehicles")
        << cfglines({goodcar("ADMIRAL",
                             {{2, "60000.0"}, {3, "20.0"}, {6, "-10.5"}, {9, "5"}, {15, "30.0"}, {26, "0"}}),
                     goodcar("STINGER", {{2, "0,5"}}), goodcar("BIKE    ", {{3, "25.0"}}),
                     goodcar("admiral", {{2, "0.5"}}), goodcar("SQUALO  ", {{10, "-1.5"}, {27, "1.5"}}),
                     goodcar("MAVERICK", {{9, "7"}}), endline})
        << QStringList{QStringLiteral("1 H outofrange ADMIRAL 2 60000.0>60000"),
                       QStringLiteral("1 H outofrange ADMIRAL 6 -10.5>-10.5"),
                       QStringLiteral("1 H outofrange ADMIRAL 9 5>5"),
                       QStringLiteral("1 H outofrange ADMIRAL 26 0>0"),
                       QStringLiteral("2 H readsother STINGER 2 0,5>0"),
                       QStringLiteral("3 H outofrange BIKE 3 25.0>25"),
                       QStringLiteral("4 F unknown admiral"),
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

// As read, the check reads the file's lines; as saved, the lines a Save would write: an edit
// that mends a value mends its finding only there, one that makes its line too long or sets six
// gears adds an error only there, and a long line nobody edited keeps its finding.
void tst_check::savedlines() {
    const QByteArray spaced = "STINGER " + QByteArray(150, ' ') + goodcar("").mid(1);
    handling::handlingdata data = loaded(cfglines({goodcar("ADMIRAL", {{2, "1,5"}}), spaced, endline}));
    const auto stored = handling::checkfile(data);
    QCOMPARE(describe(stored), (QStringList{QStringLiteral("1 H readsother ADMIRAL 2 1,5>1"),
                                            QStringLiteral("2 F longline STINGER %1").arg(spaced.size())}));
    const auto unedited = handling::checkfile(data, handling::checkbasis::saved);
    QCOMPARE(describe(unedited), describe(stored));
    QVERIFY(handling::newerrors(stored, unedited).empty());

    data.setcell(1, 2, "1650." + std::string(80, '0'));
    data.setcell(2, 13, "6");
    QCOMPARE(describe(handling::checkfile(data)), describe(stored));
    const auto saved = handling::checkfile(data, handling::checkbasis::saved);
    QCOMPARE(describe(handling::newerrors(stored, saved)),
             (QStringList{QStringLiteral("1 F longline ADMIRAL %1").arg(handling::savedlinesize(data, 1)),
                          QStringLiteral("2 F gears STINGER 13 6>6")}));
    QVERIFY(handling::newerrors(saved, saved).empty());
    QVERIFY(handling::haserror(saved));
}

// As saved, the check finds what it finds as read in the file a Save writes: over random edits
// of values, a line that takes them in place, one short of fields that is rebuilt, a lone CR,
// an open last line without an end line before it, and a byte order mark.
void tst_check::savedasread() {
    const QByteArray bytes =
        "\xEF\xBB\xBF" +
        cfglines({goodcar("ADMIRAL"), goodcar("STINGER").left(40), "", goodcar("KESTREL", {{14, "165.0km"}}),
                  goodcar("CR") + "\r" + goodcar("JOINED")}) +
        goodcar("OPEN");
    handling::handlingdata data = loaded(bytes);
    const char* const pool[] = {"1,5", "1650.0", "99999", "6", "1e9", "165.0km", "0x10", "2"};
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int row = 1 + int(random() % unsigned(data.carcount()));
        const int column = 2 + int(random() % 32);
        const std::string value = round % 7 == 0 ? std::string(120, '1') : pool[random() % 8];
        data.setcell(row, column, value);
        const std::string written = handling::savedbytes(data);
        const handling::handlingdata reread = loaded(QByteArray(written.data(), qsizetype(written.size())));
        QCOMPARE(describe(handling::checkfile(data, handling::checkbasis::saved)),
                 describe(handling::checkfile(reread)));
    }
}

// A file of bad values is listed up to the limit and the rest counted, an error among them too.
void tst_check::manyfindings() {
    QList<QByteArray> lines;
    const int cars = int(handling::maxfindings / 33) + 100;
    for (int i = 0; i < cars; ++i) {
        QList<QByteArray> fields = goodcar("V" + QByteArray::number(i)).split(' ');
        for (int column = 2; column <= 33; ++column)
            fields[column - 1] = "x,";
        lines << fields.join(' ');
    }
    lines << "\t" << endline;
    // Each car is unknown to the game and has 32 values it reads otherwise.
    const auto findings = handling::checkfile(loaded(lines.join("\r\n") + "\r\n"));
    QCOMPARE(findings.size(), handling::maxfindings + 2);
    QCOMPARE(findings[handling::maxfindings].rule, findingrule::toolarge);
    const handling::finding& more = findings.back();
    QCOMPARE(more.rule, findingrule::more);
    QCOMPARE(more.count, 33LL * cars + 1 - (long long)handling::maxfindings);
    QCOMPARE(more.kind, handling::findingkind::error);
    QCOMPARE(more.line, int(handling::maxfindings / 33) + 1);
}

// A file long enough for the check to run side by side, cut early: what is left out behind the
// cut is counted exactly, by the rows of its lines too, wherever the runs meet. Run a few times,
// as the runs meet differently each time.
void tst_check::cutcounted() {
    // Every vehicle is unknown to the game; every eighth has a loss out of range besides, which
    // puts the cut between a line's two findings.
    const int cars = 140'000;
    QByteArray bytes;
    for (int i = 1; i <= cars; ++i) {
        QList<QByteArray> fields = goodcar("V" + QByteArray::number(i)).split(' ');
        if (i % 8 == 1)
            fields[10] = "1.5";
        bytes += fields.join(' ') + "\r\n";
    }
    const handling::handlingdata data = loaded(bytes + endline + "\r\n");

    // What the list leaves out, counted here in the order of the lines.
    std::vector<handling::checkstate::leftrow> rows;
    long long seen = 0, leftout = 0, lefterrors = 0;
    int cutline = 0;
    for (int i = 1; i <= cars; ++i)
        for (const bool error : {true, false}) {
            if (!error && i % 8 != 1)
                continue;
            if (seen++ < (long long)handling::maxfindings)
                continue;
            cutline = cutline == 0 ? i : cutline;
            ++leftout;
            lefterrors += error;
            if (rows.empty() || rows.back().row != i)
                rows.push_back({i, 0, 0});
            ++rows.back().count;
            rows.back().errors += error;
        }
    QVERIFY(rows.front().count == 1 && rows.front().errors == 0);

    for (int round = 0; round < 3; ++round) {
        handling::checkstate state;
        const auto found =
            handling::checkfile(data, handling::checkbasis::stored, handling::checkscope::all, &state);
        QCOMPARE(found.size(), handling::maxfindings + 2);
        QCOMPARE(found[handling::maxfindings - 1].line, cutline);
        const handling::finding& more = found.back();
        QCOMPARE(more.rule, findingrule::more);
        QCOMPARE(more.count, leftout);
        QCOMPARE(more.line, cutline);
        QCOMPARE(more.kind, handling::findingkind::error);
        QCOMPARE(state.cutline, cutline);
        QCOMPARE(state.leftout, leftout);
        QCOMPARE(state.lefterrors, lefterrors);
        QVERIFY(state.bylines);
        QCOMPARE(state.leftrows.size(), rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k)
            QVERIFY2(state.leftrows[k].row == rows[k].row && state.leftrows[k].count == rows[k].count &&
                         state.leftrows[k].errors == rows[k].errors,
                     qPrintable(QStringLiteral("left-out row %1").arg(rows[k].row)));
        // Without a state the list is the same.
        QCOMPARE(describe(handling::checkfile(data)), describe(found));
    }
}

// Line ends the game reads otherwise than the window. A Save keeps every line's own end, so the
// findings of the ends stay as saved too.
void tst_check::lineends_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("last line without line end")
        << cfglines({goodcar("ADMIRAL")}) + endline << QStringList{QStringLiteral("2 F openend")};
    QTest::newRow("end line with a lone CR")
        << cfglines({goodcar("ADMIRAL")}) + endline + "\r" << QStringList{QStringLiteral("2 F openend")};
    QTest::newRow("a lone CR joins lines")
        << "; one\r" + goodcar("ADMIRAL") + "\r\n" + goodcar("STINGER") + "\r; two\r\n" + cfglines({endline})
        << QStringList{QStringLiteral("1 F lonecr other 2"), QStringLiteral("3 F lonecr STINGER other 4"),
                       QStringLiteral("3 H readsother STINGER 33 1\r;>1")};
    QTest::newRow("LF alone is a line end")
        << QByteArray(goodcar("ADMIRAL") + "\n" + endline + "\n") << QStringList();
}

void tst_check::lineends() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    const handling::handlingdata data = loaded(file);
    QCOMPARE(describe(handling::checkfile(data)), expected);
    QCOMPARE(describe(handling::checkfile(data, handling::checkbasis::saved)), expected);
    // What a Save writes reads back as foretold.
    handling::handlingdata again = loaded(QByteArray::fromStdString(handling::savedbytes(data)));
    QCOMPARE(describe(handling::checkfile(again)), expected);
}

QTEST_GUILESS_MAIN(tst_check)
#include "tst_check.moc"
