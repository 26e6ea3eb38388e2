// Showing a vehicle and taking the shown values over: every column reaches its control and
// comes back, codes through their tables, and a code or a text the tables do not know leaves
// its target as it was.
#include "fixture.h"

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

class tst_showing : public QObject {
    Q_OBJECT

private slots:
    void everycolumnroundtrips();
    void caption_data();
    void caption();
    void unknowncodeleavesthecontrol();
    void unknowncodeafterreadstaysincell();
    void absunknownkeepsthebox();
    void typedgearistakenover();
    void typedwordmustmatchexactly();
    void scratchrowwhennonecurrent();
    void everybytesurvives();
};

// Distinct values in every column, codes given as codes, come back through the controls.
void tst_showing::everycolumnroundtrips() {
    std::map<int, std::string> values;
    for (int c = 2; c <= 33; ++c)
        values[c] = "v" + std::to_string(c);
    values[16] = "4";
    values[17] = "E";
    values[20] = "1";
    values[31] = "8000001";
    values[32] = "3";
    values[33] = "2";
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", values)}));
    QCOMPARE(w.window->currentcarnr(), 1);
    for (int c : {2, 3, 9, 12, 14, 15, 18, 19, 21, 26, 30})
        QCOMPARE(w.text(c)->text(), QStringLiteral("v%1").arg(c));
    QCOMPARE(w.combo(13)->text(), QStringLiteral("v13"));
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Allrad"));
    QCOMPARE(w.combo(17)->text(), QStringLiteral("Elektro"));
    QVERIFY(w.abs()->isChecked());
    QCOMPARE(w.checkedflags(), (QList<int>{1, 28}));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("schmal/hoch"));
    QCOMPARE(w.combo(33)->text(), QStringLiteral("breit/hoch"));

    // Clear the row, take the controls over: every cell is back.
    for (int c = 2; c <= 33; ++c)
        if (c != 31)
            w.data.setcell(1, c, "");
    w.window->edited();
    for (int c = 2; c <= 33; ++c)
        QCOMPARE(w.data.cell(1, c), values[c]);
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_showing::caption_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("car") << QString::fromStdString(vehicle("ADMIRAL")) << "ADMIRAL";
    QTest::newRow("aircraft") << QString::fromStdString(vehicle("MAVERICK")) << "MAVERICK (FLY)";
    QTest::newRow("bike") << QString::fromStdString(vehicle("MOPED")) << "MOPED (BIKE)";
    QTest::newRow("no class") << QString::fromStdString(vehicle("rio")) << "rio ()";
}

void tst_showing::caption() {
    QFETCH(QString, line);
    QFETCH(QString, caption);
    editorwindow w;
    w.openbytes(lines({line.toStdString()}));
    w.window->update(1);
    QCOMPARE(w.titlelabel()->text(), caption);
}

void tst_showing::unknowncodeleavesthecontrol() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "R"}, {32, "1"}}), vehicle("BOXVAN", {{16, "f"}, {32, "9"}}),
                       vehicle("CABBIE")}));
    w.choose(QStringLiteral("BOXVAN"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Hinten"));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("schmal/flach"));
    // Choosing another vehicle takes the shown words over into BOXVAN's row.
    w.choose(QStringLiteral("CABBIE"));
    QCOMPARE(w.data.cell(2, 16), "R");
    QCOMPARE(w.data.cell(2, 32), "1");
}

void tst_showing::unknowncodeafterreadstaysincell() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "X"}, {17, "p"}})}));
    QCOMPARE(w.combo(16)->text(), QString());
    QCOMPARE(w.combo(17)->text(), QString());
    w.window->edited();
    QCOMPARE(w.data.cell(1, 16), "X");
    QCOMPARE(w.data.cell(1, 17), "p");
}

void tst_showing::absunknownkeepsthebox() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{20, "1"}}), vehicle("BRAKELESS", {{20, "2"}})}));
    QVERIFY(w.abs()->isChecked());
    w.choose(QStringLiteral("BRAKELESS"));
    QVERIFY(w.abs()->isChecked());
    w.window->edited();
    QCOMPARE(w.data.cell(2, 20), "1");
    w.abs()->setChecked(false);
    w.window->edited();
    QCOMPARE(w.data.cell(2, 20), "0");
}

void tst_showing::typedgearistakenover() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    w.combo(13)->edit()->selectAll();
    QTest::keyClicks(w.combo(13)->edit(), QStringLiteral("7"));
    QCOMPARE(w.combo(13)->text(), QStringLiteral("7"));
    w.window->edited();
    QCOMPARE(w.data.cell(1, 13), "7");
}

void tst_showing::typedwordmustmatchexactly() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "F"}})}));
    w.combo(16)->setFocus();
    w.combo(16)->edit()->selectAll();
    QTest::keyClicks(w.combo(16)->edit(), QStringLiteral("allrad"));
    QTest::keyClick(w.combo(16)->edit(), Qt::Key_Return);
    QCOMPARE(w.combo(16)->text(), QStringLiteral("allrad"));
    w.window->edited();
    QCOMPARE(w.data.cell(1, 16), "F");
}

void tst_showing::scratchrowwhennonecurrent() {
    editorwindow w;
    w.openbytes(lines({vehicle("KESTREL")})); // no ADMIRAL: nothing current
    QCOMPARE(w.window->currentcarnr(), 0);
    QTest::keyClicks(w.text(2), QStringLiteral("999.0"));
    w.window->edited();
    QCOMPARE(w.data.cell(0, 2), "999.0");
    QCOMPARE(w.data.cell(1, 2), "1650.0");
}

// Every byte a value may hold comes back through its text box unchanged.
void tst_showing::everybytesurvives() {
    std::string odd;
    for (int b = 0x21; b < 0x100; ++b)
        odd += static_cast<char>(b);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{26, odd}})}));
    w.window->edited();
    QCOMPARE(w.data.cell(1, 26), odd);
}

QTEST_MAIN(tst_showing)
#include "tst_showing.moc"
